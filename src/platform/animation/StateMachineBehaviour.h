#pragma once
#include <string>

#include "platform/engine/Asset.h"

namespace hw {

class Animator;

// What a behaviour learns about the state it is attached to.
struct AnimatorStateInfo {
  std::string name;
  float length = 0.0f;          // seconds
  float time = 0.0f;            // seconds into the current pass
  float normalizedTime = 0.0f;  // passes completed plus the fraction of this one
};

// Logic attached to a state of an animator controller. A behaviour is an asset (declared in the
// assets with its fields, listed in a state's "behaviours"); every Animator works on its own
// copy of it (made with the asset's fields when the Animator wakes), so a behaviour may keep
// per-animator state in its members.
//
// Hook order: OnStateEnter when the state is entered (the default state when the Animator
// wakes), OnStateUpdate every frame the state is current (after its time has advanced),
// OnStateExit when a transition or Play leaves it. A hook may set parameters or call Play.
class StateMachineBehaviour : public Asset {
 public:
  virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state);
  virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state);
  virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state);
};

}  // namespace hw
