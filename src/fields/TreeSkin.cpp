/*
 * Shows temporary tree copies around a cut and the regrowth, as sequences that create a copy, wait
 * and destroy it. The stump is the exception: OnGrowingStart creates it and OnGrowingEnd removes
 * it, so it is kept in the treeBase member between the two.
 */
#include "fields/TreeSkin.h"

#include "platform/content/Reflect.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "truck/GroundMath.h"

namespace hw {

HW_DEFINE_COMPONENT(TreeSkinNormal)

void TreeSkin::Reflect(Fields& fields) {
  BuildingMaterialSourceSkin::Reflect(fields);
  fields("treeBasePrefab", treeBasePrefab);
  fields("treeGrowPrefab", treeGrowPrefab);
  fields("treeCutPrefab", treeCutPrefab);
  fields("treeBase", treeBase);
}

GameObject* TreeSkin::Copy(GameObject* prefab) {
  if (!prefab) return nullptr;
  return &scene().Instantiate(*prefab, &transform());
}

Sequence TreeSkin::OnCuttingEnd() {
  // Held in a Ref and read again after the wait, instead of keeping a raw pointer across it.
  Ref<GameObject> falling = Copy(treeCutPrefab);
  if (GameObject* copy = falling) {
    const CarriageData* truck = carriage;
    if (truck) {
      const glm::vec3 away = transform().Position() - truck->transform().Position();
      const glm::vec3 facing = GroundMath::OnGround(away, glm::vec3(0.0f));
      // A zero vector means there is no direction to face, so the rotation is left alone.
      if (facing != glm::vec3(0.0f)) copy->transform().SetForward(facing);
    }
  }
  co_await Seconds{kFallSeconds};
  if (GameObject* copy = falling) scene().Destroy(*copy);
}

Sequence TreeSkin::OnGrowingStart() {
  treeBase = Copy(treeBasePrefab);
  co_await NextFrame{};
}

Sequence TreeSkin::OnGrowingEnd() {
  // The stump goes before the growing copy is made, so the two are not shown together.
  if (GameObject* stump = treeBase) scene().Destroy(*stump);
  treeBase = nullptr;
  Ref<GameObject> growing = Copy(treeGrowPrefab);
  co_await Seconds{growDuration};
  if (GameObject* copy = growing) scene().Destroy(*copy);
}

}  // namespace hw
