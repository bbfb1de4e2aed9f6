#pragma once
#include "platform/engine/ComponentType.h"

namespace hw {

// Marks what moves (the truck): the colliders on this object and its descendants belong to it
// while it is active and enabled (a collider under two bodies belongs to the nearer one). The
// game moves it through its Transform; the physics reads the placement of its colliders every
// step and tests them against the static world and other bodies. It applies no forces and
// resolves no contacts.
class KinematicBody : public Component {
  HW_COMPONENT(KinematicBody)
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hw
