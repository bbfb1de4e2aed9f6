#pragma once
#include <glm/glm.hpp>

#include "fields/BuildingMaterialSource.h"
#include "fields/TreeSkinManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

// Rocks a tree's visuals while it is cut: every frame the holder's up direction is its own
// object's up at creation, turned about the world z axis by sin(game time x speed) x amount
// degrees while `treeData` is cut, and that up again once it is not (nothing else turns the
// holder, so a tree at rest costs no write).
class TreeShaker : public Component {
  HW_COMPONENT(TreeShaker)
 public:
  void Reflect(Fields& fields) override;
  void Awake() override;
  void Update() override;

  // designer-set
  Ref<TreeSkinManager> treeSkinManager;  // the holder of the visuals
  Ref<BuildingMaterialSource> treeData;
  float amount = 0.0f;  // degrees
  float speed = 0.0f;   // radians per second
  glm::vec3 startingUp{0.0f, 1.0f, 0.0f};
  bool isShaking = false;
};

}  // namespace hw
