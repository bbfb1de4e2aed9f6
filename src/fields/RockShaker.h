#pragma once
#include <glm/glm.hpp>

#include "fields/BuildingMaterialSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"

namespace hw {

// Shakes a rock's visuals while it is cut and shrinks them as it breaks: every frame with
// w = sin(game time x speed), while `rockData` is cut, the holder stands w x amount / 10 above
// its own object's position at creation, its up turned about the world z axis by w x amount
// degrees, and every kShrinkStep seconds of cutting it shrinks by kShrinkFactor, at most
// maxScaleCount - 1 times; once the cut stops it stands at that position again, upright,
// keeping its scale (nothing else moves the holder, so a rock at rest costs no write). A
// completed cut restores the holder's scale and shows `cuttingEndParticle` (hidden again when
// the next cut starts).
class RockShaker : public Component {
  HW_COMPONENT(RockShaker)
 public:
  static constexpr float kShrinkStep = 0.1f;     // seconds of cutting per shrink
  static constexpr float kShrinkFactor = 0.97f;  // on all three axes

  void Reflect(Fields& fields) override;
  void Awake() override;
  void Update() override;

  void OnCutFinishied(CarriageData& carriage);

  // designer-set
  Ref<GameObject> rockSkinManager;  // the holder of the visuals
  Ref<GameObject> cuttingEndParticle;
  Ref<BuildingMaterialSource> rockData;
  float amount = 0.0f;
  float speed = 0.0f;  // radians per second
  // captured when created
  glm::vec3 startingPos{0.0f};
  glm::vec3 startingUp{0.0f, 1.0f, 0.0f};
  glm::vec3 scale{1.0f};
  glm::vec3 s{1.0f};
  bool isShaking = false;
  float dt = 0.0f;  // seconds of cutting since the last shrink
  int scaleCount = 0;
  int maxScaleCount = 20;
};

}  // namespace hw
