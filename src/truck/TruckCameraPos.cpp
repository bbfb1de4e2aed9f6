/*
 * Eases the camera's anchor towards `target`, which Start and the two input callbacks set and
 * Update follows. The target is a fixed world point between callbacks, so the truck's movement
 * reaches it when the next callback reads the body's position. Start subscribes those callbacks;
 * without an InputManager it logs that none was found.
 */
#include "truck/TruckCameraPos.h"

#include <algorithm>

#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "truck/GroundMath.h"
#include "truck/InputManager.h"

namespace hw {

HW_DEFINE_COMPONENT(TruckCameraPos)

void TruckCameraPos::Reflect(Fields& fields) {
  fields("truckBody", truckBody);
  fields("amount1", amount1);
  fields("target", target);
  fields("isb", isb);
}

// Without a body the anchor's own position stands in.
glm::vec3 TruckCameraPos::BodyPosition() const {
  return truckBody ? truckBody->transform().Position() : transform().Position();
}

void TruckCameraPos::Start() {
  if (transform().Parent()) transform().SetParent(nullptr, true);
  // Only the position follows the truck: the view keeps its own facing, whichever way the
  // truck stands at the start of the level.
  transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  target = BodyPosition();
  if (InputManager* input = InputManager::Instance()) {
    input->DragAction += Bind(this, &TruckCameraPos::OnDrag);
    input->OnDrag += Bind(this, &TruckCameraPos::SwitchDrag);
  } else {
    game().GetLog().Line(gameObject().Path() + ": TruckCameraPos: no InputManager in the scene");
  }
}

void TruckCameraPos::SwitchDrag(bool drag) {
  isb = drag;
  if (!drag) target = BodyPosition();
}

void TruckCameraPos::OnDrag(glm::vec3 direction, float amount) {
  (void)amount;
  target = BodyPosition() + SafeNormalize(direction, glm::vec3(0.0f)) * amount1;
}

void TruckCameraPos::Update() {
  Transform& t = transform();
  const glm::vec3 p = t.Position();
  // The cap at 1 stops a frame longer than a second from overshooting; at 0.02 s a gap of 100
  // closes by 2.
  t.SetPosition(p + (target - p) * std::clamp(game().DeltaTime(), 0.0f, 1.0f));
}

}  // namespace hw
