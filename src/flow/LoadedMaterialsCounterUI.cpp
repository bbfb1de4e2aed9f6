/*
 * Fills the count into the label's template text and passes it to the text component, if one is
 * set.
 */
#include "flow/LoadedMaterialsCounterUI.h"

#include "platform/content/Reflect.h"
#include "platform/render/WorldText.h"

namespace hw {

HW_DEFINE_COMPONENT(LoadedMaterialsCounterUI)

void LoadedMaterialsCounterUI::Reflect(Fields& fields) {
  fields("counterTxt", counterTxt);
}

std::string LoadedMaterialsCounterUI::Format(int count) {
  std::string text = kFormat;
  // The three characters of "{0}" are replaced, so 3 gives "+3".
  return text.replace(text.find("{0}"), 3, std::to_string(count));
}

void LoadedMaterialsCounterUI::SetCount(int count) {
  if (counterTxt) counterTxt->SetText(Format(count));
}

}  // namespace hw
