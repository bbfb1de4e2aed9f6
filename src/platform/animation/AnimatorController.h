#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentCheck.h"
#include "platform/engine/Asset.h"

namespace hw {

class AnimationClip;
class Fields;
class StateMachineBehaviour;
namespace detail {
struct AnimatorPlan;
}

// A parameter the controller declares, with its starting value. Type: "Trigger", "Bool", "Int"
// or "Float".
struct AnimatorParameter {
  std::string name;
  std::string type = "Trigger";
  bool defaultBool = false;
  int defaultInt = 0;
  float defaultFloat = 0.0f;

  void Reflect(Fields& fields);
  bool operator==(const AnimatorParameter&) const = default;
};

// Mode: "If" (trigger set / bool true), "IfNot" (bool false), "Greater", "Less", "Equals",
// "NotEqual" (int or float against `threshold`).
struct AnimatorCondition {
  std::string parameter;
  std::string mode = "If";
  float threshold = 0.0f;

  void Reflect(Fields& fields);
  bool operator==(const AnimatorCondition&) const = default;
};

// Taken when every condition holds and, with `hasExitTime`, once the state's normalized time
// has reached `exitTime` (1 = the end of the first pass). Triggers it tests are consumed.
struct AnimatorTransition {
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;

  void Reflect(Fields& fields);
  bool operator==(const AnimatorTransition&) const = default;
};

// A state: its length is its clip's (or `length` when it has none); `speed` scales its time,
// times the float parameter `speedParameter` when one is named.
struct AnimatorState {
  std::string name;
  AnimationClip* clip = nullptr;
  float length = 0.0f;
  float speed = 1.0f;
  std::string speedParameter;
  std::vector<StateMachineBehaviour*> behaviours;
  std::vector<AnimatorTransition> transitions;

  void Reflect(Fields& fields);
  bool operator==(const AnimatorState&) const = default;
  float Length() const;
};

// The state machine of an Animator, as content: parameters, states with their transitions,
// transitions from any state, and the state entered first (default: the first one).
class AnimatorController : public Asset, public ContentCheck {
  HW_ASSET(AnimatorController)
 public:
  void Reflect(Fields& fields) override;
  void CheckContent(std::vector<std::string>& problems) const override;
  void OnLoaded() override;  // makes the plan, so no frame pays for it

  int FindState(const std::string& name) const;  // -1 when there is none
  int DefaultState() const;                      // -1 when there are no states
  const AnimatorParameter* FindParameter(const std::string& name) const;
  // The names resolved, for the Animators that bind it: made when one binds it first and again
  // when one binds it after it was edited (an Animator keeps the plan it bound).
  std::shared_ptr<const detail::AnimatorPlan> Plan() const;

  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyState;
  std::string defaultState;

 private:
  mutable std::shared_ptr<const detail::AnimatorPlan> plan_;
};

}  // namespace hw
