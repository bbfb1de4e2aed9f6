/*
 * Mirrors a material's stock counter into a HUD badge. Start hides the content and subscribes;
 * from then on each counter notification rewrites the text and either shows and bounces the badge
 * or hides it and takes it out of the layout.
 */
#include "flow/BuildingMaterialUI.h"

#include <string>

#include "platform/content/Reflect.h"
#include "platform/engine/GameObject.h"

namespace hw {

HW_DEFINE_COMPONENT(BuildingMaterialUI)

void BuildingMaterialUI::Reflect(Fields& fields) {
  fields("content", content);
  fields("buildingMaterial", buildingMaterial);
  fields("anim", anim);
  fields("amountTxt", amountTxt);
  fields("layoutElement", layoutElement);
}

void BuildingMaterialUI::Start() {
  if (content) content->SetActive(false);
  if (buildingMaterial)
    buildingMaterial->StockCounter().RegisterListener(
        Bind(this, &BuildingMaterialUI::OnMaterialChanged));
  if (layoutElement) layoutElement->SetIgnoreLayout(false);
}

void BuildingMaterialUI::OnMaterialChanged(int amount) {
  // The text comes from the counter itself; the argument only decides between showing and hiding.
  if (amountTxt && buildingMaterial)
    amountTxt->SetText(std::to_string(buildingMaterial->StockCounter().value()));
  if (amount != 0) {
    if (content && !content->ActiveSelf()) {
      // Rejoins the row before the content becomes active.
      if (layoutElement) layoutElement->SetIgnoreLayout(false);
      content->SetActive(true);
    }
    if (anim) anim->SetTrigger("Bounce");
    return;
  }
  if (content) content->SetActive(false);
  if (layoutElement) layoutElement->SetIgnoreLayout(true);
}

}  // namespace hw
