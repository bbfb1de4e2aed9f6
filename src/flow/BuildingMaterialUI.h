#pragma once
#include "buildings/BuildingMaterial.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/UiText.h"

namespace hw {

// One HUD badge: the number of pieces of one material kind on the truck (the stock counter of
// `buildingMaterial`'s kind). Hidden while the count is 0, out of the HUD row so the other
// badges close the gap; shown with a bounce ("Bounce") at the first piece, bouncing at every
// later change.
//
// `content` may be the badge's own object (the row then skips it while hidden) or a block
// inside it; either way this component keeps hearing the counter while `content` is hidden.
class BuildingMaterialUI : public Component {
  HW_COMPONENT(BuildingMaterialUI)
 public:
  void Reflect(Fields& fields) override;
  void Start() override;

  void OnMaterialChanged(int amount);

  // designer-set
  Ref<GameObject> content;
  Ref<BuildingMaterial> buildingMaterial;  // a template piece of the kind counted
  Ref<Animator> anim;
  Ref<UiText> amountTxt;
  Ref<LayoutElement> layoutElement;  // the badge's entry in the HUD row
};

}  // namespace hw
