#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Reflect.h"

namespace hw {

// A pressable interface element: its RectTransform is the pressable area. RouteUiInput gives
// it the pointer before any input surface when it is the topmost active button under the
// pointer. Handlers run in list order: `onPointerDown` at the press, `onPointerUp` at the
// release wherever it happens, then `onClick` when the release is still over the button and
// the button is active and interactable. While pressed it is drawn smaller and darker. Every
// click is answered with the clip asset kClickClip, after the handlers (so the mute button is
// heard when it turns sound on, not when it turns it off); nothing plays while the audio
// output is muted, or without that asset.
//
// A handler that fails (throws: a content fault, a reference to a destroyed object) is logged
// with the button's path, the list and the handler's text, and the next handler runs: a tap
// never takes the game down.
class UiButton : public Component {
  HW_COMPONENT(UiButton)
 public:
  static constexpr const char* kClickClip = "Click";

  void Reflect(Fields& fields) override;
  void OnDisable() override;  // a button that goes away mid-press forgets the press

  // state
  bool Interactable() const { return interactable; }
  void SetInteractable(bool on) { interactable = on; }
  bool Pressed() const { return pressed_; }

  // delivery (RouteUiInput)
  void PointerDown();
  void PointerUp(bool over);

  std::vector<HandlerRef> onPointerDown;
  std::vector<HandlerRef> onPointerUp;
  std::vector<HandlerRef> onClick;
  bool interactable = true;
  float pressedScale = 0.93f;
  float pressedTint = 0.82f;  // colour multiplier while pressed

 private:
  bool pressed_ = false;
};

// Runs `handlers` in order for `owner`'s list `list` ("onClick"), each contained: a failure is
// logged as "PATH: Type.list 'TARGET': what" and the next one runs. A copy of the list as it was
// is run, so a handler may rewire the list or destroy its owner.
void RunUiHandlers(const Component& owner, const char* list,
                   const std::vector<HandlerRef>& handlers);

}  // namespace hw
