/*
 * Moves, tilts and shrinks a rock's holder according to the source's IsCutting flag, which Update
 * polls each frame. Awake captures the rest pose and full scale that the later steps work from,
 * and subscribes to the end of the cut, where the full scale comes back and the shrink count
 * restarts.
 */
#include "fields/RockShaker.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"

namespace hw {

HW_DEFINE_COMPONENT(RockShaker)

void RockShaker::Reflect(Fields& fields) {
  fields("rockSkinManager", rockSkinManager);
  fields("cuttingEndParticle", cuttingEndParticle);
  fields("rockData", rockData);
  fields("amount", amount);
  fields("speed", speed);
  fields("startingPos", startingPos);
  fields("startingUp", startingUp);
  fields("scale", scale);
  fields("s", s);
  fields("isShaking", isShaking);
  fields("dt", dt);
  fields("scaleCount", scaleCount);
  fields("maxScaleCount", maxScaleCount);
}

void RockShaker::Awake() {
  startingPos = transform().Position();
  startingUp = transform().Up();
  if (BuildingMaterialSource* source = rockData)
    source->OnCutFinished += Bind(this, &RockShaker::OnCutFinishied);
  // Both start at the full size: s shrinks during the cut, while scale stays as the value to
  // restore.
  if (GameObject* holder = rockSkinManager) scale = s = holder->transform().LocalScale();
  if (GameObject* effect = cuttingEndParticle) effect->SetActive(false);
}

void RockShaker::Update() {
  const BuildingMaterialSource* source = rockData;
  // Read before isShaking is overwritten, so the change from cutting to resting is seen for one
  // frame and the rest pose is written once.
  const bool wasShaking = isShaking;
  isShaking = source && source->IsCutting;
  GameObject* holder = rockSkinManager;
  if (!holder) return;
  Transform& t = holder->transform();
  if (!isShaking) {
    if (wasShaking) {  // nothing else moves the holder: at rest it stays put
      t.SetPosition(startingPos);
      t.SetUp(startingUp);
    }
    // An interrupted cut loses its partial time towards the next shrink, but s and scaleCount
    // stay, so a resumed cut shrinks on from there.
    dt = 0.0f;
    return;
  }
  if (GameObject* effect = cuttingEndParticle)
    if (effect->ActiveSelf()) effect->SetActive(false);
  const float w = std::sin(game().Time() * speed);
  // Computed from startingPos, so offsets do not add up. With amount 5 and w = 1 the holder is 0.5
  // higher and turned by 5 degrees.
  t.SetPosition(startingPos + glm::vec3(0.0f, w * amount / 10.0f, 0.0f));
  const glm::quat turn = glm::angleAxis(glm::radians(w * amount), glm::vec3(0, 0, 1));
  t.SetUp(turn * startingUp);
  dt += game().DeltaTime();
  if (dt > kShrinkStep) {
    // The excess is dropped, not carried over: frames of 0.04 s reach 0.12 before passing 0.1, so
    // a shrink then comes every 0.12 s.
    dt = 0.0f;
    ++scaleCount;
    // The count is raised before the test, so a maximum of 20 allows 19 shrinks, down to about
    // 0.56 of the full size.
    if (scaleCount < maxScaleCount) {
      s *= kShrinkFactor;
      t.SetLocalScale(s);
    }
  }
}

void RockShaker::OnCutFinishied(CarriageData& carriage) {
  (void)carriage;
  if (GameObject* holder = rockSkinManager) holder->transform().SetLocalScale(scale);
  if (GameObject* effect = cuttingEndParticle) effect->SetActive(true);
  scaleCount = 0;
  s = scale;
}

}  // namespace hw
