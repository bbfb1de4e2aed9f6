#pragma once
#include <string>
#include <vector>

#include "platform/content/ContentCheck.h"
#include "platform/engine/Asset.h"

namespace hw {

class AnimationClip;
class Fields;
class StateMachineBehaviour;

// A parameter the controller declares, with its starting value. Type: "Trigger", "Bool", "Int"
// or "Float".
struct AnimatorParameter {
  std::string name;
  std::string type = "Trigger";
  bool defaultBool = false;
  int defaultInt = 0;
  float defaultFloat = 0.0f;

  void Reflect(Fields& fields);
};

// Mode: "If" (trigger set / bool true), "IfNot" (bool false), "Greater", "Less", "Equals",
// "NotEqual" (int or float against `threshold`).
struct AnimatorCondition {
  std::string parameter;
  std::string mode = "If";
  float threshold = 0.0f;

  void Reflect(Fields& fields);
};

// Taken when every condition holds and, with `hasExitTime`, once the state's normalized time
// has reached `exitTime` (1 = the end of the first pass). Triggers it tests are consumed.
struct AnimatorTransition {
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;

  void Reflect(Fields& fields);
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
  float Length() const;
};

// The state machine of an Animator, as content: parameters, states with their transitions,
// transitions from any state, and the state entered first (default: the first one).
class AnimatorController : public Asset, public ContentCheck {
  HW_ASSET(AnimatorController)
 public:
  void Reflect(Fields& fields) override;
  void CheckContent(std::vector<std::string>& problems) const override;

  int FindState(const std::string& name) const;  // -1 when there is none
  int DefaultState() const;                      // -1 when there are no states
  const AnimatorParameter* FindParameter(const std::string& name) const;

  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyState;
  std::string defaultState;
};

}  // namespace hw
