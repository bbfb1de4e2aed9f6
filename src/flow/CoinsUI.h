#pragma once
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/ui/UiText.h"

namespace hw {

// The money badge: shows the money as a decimal integer and bounces ("Bounce") at every change.
class CoinsUI : public Component {
  HW_COMPONENT(CoinsUI)
 public:
  void Reflect(Fields& fields) override;
  void Start() override;

  void OnMaterialChanged(int amount);  // writes the current money; `amount` is not read

  // designer-set
  Ref<Animator> anim;
  Ref<UiText> amountTxt;
};

// A plain money text: the amount at start and at every change, no animation.
class CashUIManager : public Component {
  HW_COMPONENT(CashUIManager)
 public:
  void Reflect(Fields& fields) override;
  void Start() override;

  void OnCashChanged(int amount);

  // designer-set
  Ref<UiText> amountTxt;
};

}  // namespace hw
