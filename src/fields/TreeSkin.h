#pragma once
#include "fields/BuildingMaterialSourceSkin.h"

namespace hw {

// A tree's skin: after a cut a falling tree (a copy of `treeCutPrefab`) tips over away from the
// truck for kFallSeconds, a stump (`treeBasePrefab`) stands while the tree waits to regrow, and
// a growing tree (`treeGrowPrefab`) plays for growDuration before the grown tree shows again.
// The copies are children of the skin's object.
//
// The fall faces from the truck to the skin on the ground plane; when the two stand at one
// point the copy keeps its template's rotation.
class TreeSkin : public BuildingMaterialSourceSkin {
 public:
  static constexpr float kFallSeconds = 2.5f;

  void Reflect(Fields& fields) override;

  // designer-set templates, and the stump shown now
  Ref<GameObject> treeBasePrefab;
  Ref<GameObject> treeGrowPrefab;
  Ref<GameObject> treeCutPrefab;
  Ref<GameObject> treeBase;

 protected:
  Sequence OnGrowingStart() override;
  Sequence OnGrowingEnd() override;
  Sequence OnCuttingEnd() override;

 private:
  GameObject* Copy(GameObject* prefab);  // null without a template
};

class TreeSkinNormal : public TreeSkin {
  HW_COMPONENT(TreeSkinNormal)
 protected:
  float speedDropCoef() const override { return 10.0f; }
};

}  // namespace hw
