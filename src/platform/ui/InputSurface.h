#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Reflect.h"

namespace hw {

// The play area that hears the pointer when no button takes it: the whole screen
// (`fullScreen`) or its RectTransform. The pointer-up of a press always reaches the surface
// that heard its pointer-down, wherever the pointer is then, even if the surface was switched
// off in between, so a held touch is never left open. Pointer-downs go to the topmost surface
// under the pointer that no raycast-target image covers. Its handlers run contained, as a
// button's do (RunUiHandlers).
class InputSurface : public Component {
  HW_COMPONENT(InputSurface)
 public:
  void Reflect(Fields& fields) override;

  bool Pressed() const { return pressed_; }

  // delivery (RouteUiInput)
  void PointerDown();
  void PointerUp();

  std::vector<HandlerRef> onPointerDown;
  std::vector<HandlerRef> onPointerUp;
  bool fullScreen = true;

 private:
  bool pressed_ = false;
};

}  // namespace hw
