#pragma once
#include <deque>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/ui/UiText.h"

namespace hw {

// The queue of short messages ("Truck is full!"): one per level scene, published as
// `Instance`. Messages play one at a time in the order they were queued.
//
// Every frame: with the queue empty the bool "Show" of `anim` falls to false; otherwise it is
// true, and when no message is on screen the oldest one goes into `toastTxt` and becomes active.
// A message stays active until the toast animation calls `OnAnimationEnd`, or at the latest
// `FallbackDuration()` seconds after it was taken (the animation may have been left early, or
// there may be no animator at all), so the queue never stalls. An end event counts only when
// the animator has entered a state since the message was taken: the end of an animation that
// was already playing then (started for an earlier message) does not cut the new one short.
class ToastManager : public Component {
  HW_COMPONENT(ToastManager)
 public:
  static constexpr float kFallbackMargin = 0.25f;     // seconds after the clip's length
  static constexpr float kDefaultToastLength = 2.0f;  // seconds, when no clip length is known

  void Reflect(Fields& fields) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  static void RegisterHandlers(class HandlerTable& table);

  // class-level; without a manager in the scene it does nothing
  static ToastManager* Instance() { return instance; }
  static void Show(const std::string& text);

  // the toast animation's end event
  void OnAnimationEnd();

  // queries
  bool IsActive() const { return isActive; }
  size_t Waiting() const { return texts.size(); }
  // The longest a message stays active: the length of the toast clip (the longest state whose
  // clip calls OnAnimationEnd, at the animator's speed; kDefaultToastLength without one) plus
  // kFallbackMargin.
  float FallbackDuration() const;

  // designer-set
  Ref<UiText> toastTxt;
  Ref<Animator> anim;

 private:
  static ToastManager* instance;
  std::deque<std::string> texts;
  bool isActive = false;
  double activeUntil = 0.0;  // game time at which an active message is dropped at the latest
  int statesAtTake = -1;     // anim's state entries when the active message was taken
};

}  // namespace hw
