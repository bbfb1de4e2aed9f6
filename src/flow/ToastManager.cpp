#include "flow/ToastManager.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/content/HandlerTable.h"
#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"
#include "platform/ui/UiText.h"

namespace hw {

HW_DEFINE_COMPONENT(ToastManager)

ToastManager* ToastManager::instance = nullptr;

void ToastManager::Reflect(Fields& fields) {
  fields("toastTxt", toastTxt);
  fields("anim", anim);
}

void ToastManager::RegisterHandlers(HandlerTable& table) {
  table.Add<ToastManager>("OnAnimationEnd", &ToastManager::OnAnimationEnd);
}

void ToastManager::Awake() {
  instance = this;
}

void ToastManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ToastManager::Show(const std::string& text) {
  if (instance) instance->texts.push_back(text);
}

void ToastManager::OnAnimationEnd() {
  isActive = false;
}

float ToastManager::FallbackDuration() const {
  return kDefaultToastLength + kFallbackMargin;
}

void ToastManager::Update() {
  if (isActive && game().TimeExact() >= activeUntil) isActive = false;
  if (texts.empty()) {
    if (anim) anim->SetBool("Show", false);
    return;
  }
  if (anim) anim->SetBool("Show", true);
  if (isActive) return;
  if (toastTxt) toastTxt->SetText(texts.front());
  texts.pop_front();
  isActive = true;
  activeUntil = game().TimeExact() + FallbackDuration();
}

}  // namespace hw
