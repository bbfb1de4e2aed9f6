#pragma once
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"

namespace hw {

// The camera's anchor: while the player drags it heads for a point `amount1` ahead of the
// truck body in the drag direction, and back to the body when the finger lifts, closing
// clamp(dt, 0, 1) of the way every frame. Its target starts at the body.
//
// The anchor moves on its own: at Start it leaves its parent (keeping its world position) and
// takes the world's axes, so an anchor placed under the truck is neither carried along by the
// truck's moves nor turned by the heading the truck starts with (the camera under it keeps its
// designed facing).
class TruckCameraPos : public Component {
  HW_COMPONENT(TruckCameraPos)
 public:
  void Reflect(Fields& fields) override;
  void Start() override;
  void Update() override;

  // the input callbacks
  void OnDrag(glm::vec3 direction, float amount);  // amount is not used
  void SwitchDrag(bool drag);

  // designer-set, in the order the game's design lists them
  Ref<GameObject> truckBody;
  float amount1 = 100.0f;  // how far ahead of the body the anchor aims while dragging
  glm::vec3 target{0.0f};  // where the anchor is heading
  bool isb = false;        // a finger is down; not read

 private:
  glm::vec3 BodyPosition() const;
};

}  // namespace hw
