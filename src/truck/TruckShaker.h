#pragma once
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"

namespace hw {

// The idling bob of the truck's visible model: every frame `truckSkinHolder` stands at its
// local position when created, raised by sin(game time x speed) x amount.
class TruckShaker : public Component {
  HW_COMPONENT(TruckShaker)
 public:
  void Reflect(Fields& fields) override;
  void Awake() override;
  void Update() override;

  // designer-set
  Ref<GameObject> truckSkinHolder;
  float amount = 0.0f;         // bob height
  float speed = 0.0f;          // radians per second
  glm::vec3 startingUp{0.0f};  // the holder's rest position, taken when created
  bool isShaking = false;      // not read
};

}  // namespace hw
