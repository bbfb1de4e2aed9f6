#include "app/DrivingControls.h"

#include <string>

#include "flow/Screens.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/services/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiButton.h"
#include "truck/Input.h"

namespace hw {

namespace {

// The centre of the button under `panel`'s content whose click goes to `handler`, while the
// panel shows and the button takes taps.
bool ButtonOf(const GameUIPanel& panel, const char* handler, glm::vec2& at) {
  const GameObject* content = panel.content.get();
  if (!content || !content->ActiveInHierarchy()) return false;
  const std::string suffix = std::string(".") + handler;
  for (UiButton* b : content->GetComponentsInChildren<UiButton>(false)) {
    if (!b->Interactable()) continue;
    for (const HandlerRef& h : b->onClick) {
      const std::string& t = h.target;
      if (t.size() < suffix.size() || t.compare(t.size() - suffix.size(), suffix.size(), suffix))
        continue;
      const RectTransform* rect = b->gameObject().GetComponent<RectTransform>();
      if (!rect) return false;
      const RectTransform::Frame& f = rect->GetFrame();
      at = glm::vec2(f.toCanvas * glm::vec3(f.rect.Center(), 1.0f)) * f.scale;
      return true;
    }
  }
  return false;
}

template <class Panel>
bool ShownButton(const Scene& scene, const char* handler, glm::vec2& at) {
  for (Panel* p : scene.FindObjectsOfType<Panel>(true))
    if (ButtonOf(*p, handler, at)) return true;
  return false;
}

const JoyPad* ScenePad() {
  const InputManager* manager = InputManager::Instance();
  return manager ? manager->Pad.get() : nullptr;
}

}  // namespace

glm::vec2 DrivingControls::Direction(const InputState& in) {
  const glm::vec2 keys(float(in.KeyDown(Key::D)) - float(in.KeyDown(Key::A)),
                       float(in.KeyDown(Key::W)) - float(in.KeyDown(Key::S)));
  return keys != glm::vec2(0.0f) ? keys : in.stick;
}

bool DrivingControls::MainButton(const Scene& scene, glm::vec2& at) {
  return ShownButton<StartPanel>(scene, "TapToStart", at) ||
         ShownButton<VictoryPanel>(scene, "NextLevel", at) ||
         ShownButton<GameOverPanel>(scene, "Retry", at);
}

void DrivingControls::Frame(Game& game, FunctionRef<void(InputState&)> source) {
  InputState& in = game.Input();
  // the source's own pointer, as it left it (a script keeps it from frame to frame)
  in.pointerPosition = source_.position;
  in.pointerDown = source_.down;
  source(in);
  source_ = {in.pointerPosition, in.pointerDown};

  const bool tapPressed = in.tapButton && !tapHeld_;
  tapHeld_ = in.tapButton;
  if (in.pointerDown || in.pointerPressed || in.pointerReleased) {  // the device's pointer rules
    finger_ = AutopilotFinger();
    tapping_ = false;
    return;
  }
  if (!tapping_ && tapPressed) {
    const Scene* scene = game.ActiveScene();
    tapping_ = scene && MainButton(*scene, tapAt_);
  }
  const glm::vec2 direction = Direction(in);
  if (!finger_.Down() && !tapping_ && direction == glm::vec2(0.0f)) return;  // nothing held

  // the finger where it was left: the source wrote its own idle pointer over it
  in.pointerDown = finger_.Down();
  if (finger_.Down()) in.pointerPosition = fingerAt_;
  finger_.BeginFrame(in);
  if (tapping_)
    tapping_ = !finger_.Tap(in, tapAt_);
  else if (direction != glm::vec2(0.0f))
    finger_.Drag(in, ScenePad(), direction);
  else
    finger_.Lift(in);
  fingerAt_ = in.pointerPosition;
}

}  // namespace hw
