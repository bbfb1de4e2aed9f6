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
  // The end of an animation that was already playing when the message was taken (its state was
  // entered before) belongs to an earlier message.
  if (anim && anim->StatesEntered() == statesAtTake) return;
  isActive = false;
}

float ToastManager::FallbackDuration() const {
  // The longest state whose clip reports the end of a toast; the default without one.
  float length = 0.0f;
  if (anim && anim->Controller()) {
    for (const AnimatorState& state : anim->Controller()->states) {
      if (!state.clip) continue;
      for (const AnimationEvent& event : state.clip->Events()) {
        if (event.function != "OnAnimationEnd") continue;
        const float speed = std::fabs(state.speed * anim->Speed());
        if (speed > 0.0f) length = std::max(length, state.Length() / speed);
      }
    }
  }
  return (length > 0.0f ? length : kDefaultToastLength) + kFallbackMargin;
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
  statesAtTake = anim ? anim->StatesEntered() : -1;
  activeUntil = game().TimeExact() + FallbackDuration();
}

}  // namespace hw
