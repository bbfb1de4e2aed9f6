/*
 * Swings a tree's holder while its source is being cut. Awake records the upright direction, and
 * Update polls IsCutting and writes the tilt, or the upright direction once when cutting stops.
 */
#include "fields/TreeShaker.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"

namespace hw {

HW_DEFINE_COMPONENT(TreeShaker)

void TreeShaker::Reflect(Fields& fields) {
  fields("treeSkinManager", treeSkinManager);
  fields("treeData", treeData);
  fields("amount", amount);
  fields("speed", speed);
  fields("startingUp", startingUp);
  fields("isShaking", isShaking);
}

void TreeShaker::Awake() {
  startingUp = transform().Up();
}

void TreeShaker::Update() {
  const BuildingMaterialSource* source = treeData;
  const bool wasShaking = isShaking;
  isShaking = source && source->IsCutting;
  TreeSkinManager* holder = treeSkinManager;
  if (!holder) return;
  if (!isShaking) {
    if (wasShaking) holder->transform().SetUp(startingUp);  // nothing else turns the holder
    return;
  }
  // The sine runs from -1 to 1, so an amount of 3 swings the tree between -3 and 3 degrees.
  const float degrees = std::sin(game().Time() * speed) * amount;
  const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
  // Turning startingUp and not the current up keeps the tilts from adding up.
  holder->transform().SetUp(turn * startingUp);
}

}  // namespace hw
