/*
 * Two text displays of the same Cash value. Each writes the current value once in Start, so the
 * text is right before any change, and registers with Cash to be called for later ones.
 */
#include "flow/CoinsUI.h"

#include <string>

#include "core/Cash.h"
#include "platform/content/Reflect.h"

namespace hw {

HW_DEFINE_COMPONENT(CoinsUI)
HW_DEFINE_COMPONENT(CashUIManager)

void CoinsUI::Reflect(Fields& fields) {
  fields("anim", anim);
  fields("amountTxt", amountTxt);
}

void CoinsUI::Start() {
  Cash::Register(Bind(this, &CoinsUI::OnMaterialChanged));
  if (amountTxt) amountTxt->SetText(std::to_string(Cash::Value()));
}

void CoinsUI::OnMaterialChanged(int) {
  // Reads Cash again instead of using the argument, unlike CashUIManager, which prints the amount
  // it is passed.
  if (amountTxt) amountTxt->SetText(std::to_string(Cash::Value()));
  if (anim) anim->SetTrigger("Bounce");
}

void CashUIManager::Reflect(Fields& fields) {
  fields("amountTxt", amountTxt);
}

void CashUIManager::Start() {
  if (amountTxt) amountTxt->SetText(std::to_string(Cash::Value()));
  Cash::Register(Bind(this, &CashUIManager::OnCashChanged));
}

void CashUIManager::OnCashChanged(int amount) {
  if (amountTxt) amountTxt->SetText(std::to_string(amount));
}

}  // namespace hw
