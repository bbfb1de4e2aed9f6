#pragma once
// An AnimatorController with its names resolved to indices, as the Animators bound to it read it
// every frame. Shared by Animator.cpp and AnimatorController.cpp; not for game code.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation/AnimatorController.h"

namespace hw::detail {

struct AnimatorPlan {
  enum class Test : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual, Never };
  struct Condition {
    uint32_t param = 0;  // index in `names`
    Test test = Test::Never;
    float threshold = 0.0f;
  };
  struct Transition {
    int target = -1;                // state; -1 when no state has the name
    uint32_t first = 0, count = 0;  // its conditions
    bool hasExitTime = false;
    float exitTime = 1.0f;
  };
  struct State {
    uint32_t first = 0, count = 0;  // its transitions
    int sameName = -1;              // the first state of its name: the one "to" names
    int speedParam = -1;            // index in `names`; -1 without a speed parameter
  };

  // The parameters an Animator keeps in this order, first: those the controller declares, then
  // the names only its conditions or speed parameters use.
  std::vector<std::string> names;
  std::vector<Condition> conditions;
  std::vector<Transition> transitions;  // the any-state ones first, then each state's in order
  std::vector<State> states;
  uint32_t anyState = 0;  // how many of `transitions` are any-state ones

  // What the plan was made from: a controller that differs from it gets a new plan.
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> sourceStates;
  std::vector<AnimatorTransition> sourceAnyState;
};

}  // namespace hw::detail
