/*
 * Describes an animator controller's fields for loading, checks that they agree with each other,
 * and turns their names into the index tables of an AnimatorPlan. Loading makes the plan through
 * OnLoaded; later calls to Plan return the cached one as long as the parameters, states and
 * any-state transitions still equal the copies stored in it. Name lookups take the first match,
 * and both the plan and the content check build on that. A name that does not resolve stays in the
 * plan as a target of -1 or a test of Never, while CheckContent reports it as a problem.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorPlan.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/engine/Reflect.h"

namespace hw {

HW_DEFINE_ASSET(AnimatorController)

void AnimatorParameter::Reflect(Fields& f) {
  f("name", name);
  f("type", type);
  f("defaultBool", defaultBool);
  f("defaultInt", defaultInt);
  f("defaultFloat", defaultFloat);
}

void AnimatorCondition::Reflect(Fields& f) {
  f("parameter", parameter);
  f("mode", mode);
  f("threshold", threshold);
}

void AnimatorTransition::Reflect(Fields& f) {
  f("to", to);
  f("conditions", conditions);
  f("hasExitTime", hasExitTime);
  f("exitTime", exitTime);
}

void AnimatorState::Reflect(Fields& f) {
  f("name", name);
  f("clip", clip);
  f("length", length);
  f("speed", speed);
  f("speedParameter", speedParameter);
  f("behaviours", behaviours);
  f("transitions", transitions);
}

// A clip wins over the length field, which counts only for a state without a clip.
float AnimatorState::Length() const {
  return clip ? clip->Length() : length;
}

void AnimatorController::Reflect(Fields& f) {
  f("parameters", parameters);
  f("states", states);
  f("anyState", anyState);
  f("defaultState", defaultState);
}

// With a name used twice the lower index wins, so a later state of that name cannot be reached by
// name.
int AnimatorController::FindState(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Also gives -1 when defaultState is set but names no state, so a caller must handle -1 even when
// states exist.
int AnimatorController::DefaultState() const {
  if (states.empty()) return -1;
  if (defaultState.empty()) return 0;
  return FindState(defaultState);
}

// The pointer goes into the parameters vector and is valid only until that vector changes.
const AnimatorParameter* AnimatorController::FindParameter(const std::string& name) const {
  for (const AnimatorParameter& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

namespace {

using Plan = detail::AnimatorPlan;

// Returns the index of the name and appends it when it is new, so a repeated name shares one slot
// and indices already handed out never move.
uint32_t NameIndex(Plan& plan, const std::string& name) {
  for (size_t i = 0; i < plan.names.size(); ++i)
    if (plan.names[i] == name) return static_cast<uint32_t>(i);
  plan.names.push_back(name);
  return static_cast<uint32_t>(plan.names.size() - 1);
}

// The match is exact, including case; any other text becomes Never.
Plan::Test TestOf(const std::string& mode) {
  static const std::pair<const char*, Plan::Test> kTests[] = {
      {"If", Plan::Test::If},           {"IfNot", Plan::Test::IfNot},
      {"Greater", Plan::Test::Greater}, {"Less", Plan::Test::Less},
      {"Equals", Plan::Test::Equals},   {"NotEqual", Plan::Test::NotEqual}};
  for (const auto& [name, test] : kTests)
    if (mode == name) return test;
  return Plan::Test::Never;
}

// Appends the list to the plan as one unbroken run, which lets the caller describe it by a start
// and a count.
void AddTransitions(const AnimatorController& c, const std::vector<AnimatorTransition>& list,
                    Plan& plan) {
  for (const AnimatorTransition& t : list) {
    Plan::Transition r;
    r.target = c.FindState(t.to);
    // Must be read before the conditions are appended. With 5 conditions already in the plan and 2
    // here, first is 5 and count is 2, covering entries 5 and 6.
    r.first = static_cast<uint32_t>(plan.conditions.size());
    r.count = static_cast<uint32_t>(t.conditions.size());
    r.hasExitTime = t.hasExitTime;
    r.exitTime = t.exitTime;
    for (const AnimatorCondition& cond : t.conditions)
      plan.conditions.push_back(
          {NameIndex(plan, cond.parameter), TestOf(cond.mode), cond.threshold});
    plan.transitions.push_back(r);
  }
}

}  // namespace

void AnimatorController::OnLoaded() {
  Plan();
}

std::shared_ptr<const detail::AnimatorPlan> AnimatorController::Plan() const {
  // Compares whole contents, so an edit to a public field is noticed without any dirty flag.
  // defaultState is left out because the plan holds nothing made from it.
  if (plan_ && plan_->parameters == parameters && plan_->sourceStates == states &&
      plan_->sourceAnyState == anyState)
    return plan_;
  auto plan = std::make_shared<detail::AnimatorPlan>();
  // Declared names go in before any transition is added, so names used only by conditions or speed
  // parameters land behind them.
  for (const AnimatorParameter& p : parameters) NameIndex(*plan, p.name);
  AddTransitions(*this, anyState, *plan);
  // Nothing but the any-state transitions is in the list yet, so its size is their count and the
  // index where the first state's run starts.
  plan->anyState = static_cast<uint32_t>(plan->transitions.size());
  plan->states.resize(states.size());
  for (size_t i = 0; i < states.size(); ++i) {
    // The full type name is needed here: inside a member function, Plan means the method and hides
    // the alias above.
    detail::AnimatorPlan::State& s = plan->states[i];
    s.first = static_cast<uint32_t>(plan->transitions.size());
    AddTransitions(*this, states[i].transitions, *plan);
    s.count = static_cast<uint32_t>(plan->transitions.size()) - s.first;
    // For states named Idle, Run, Idle this gives 0, 1, 0, so entries that share a name can be
    // recognised as the same target.
    s.sameName = FindState(states[i].name);
    if (!states[i].speedParameter.empty())
      s.speedParam = static_cast<int>(NameIndex(*plan, states[i].speedParameter));
  }
  // These copies are what the next call compares with; a field that newly shapes the plan needs a
  // copy here and a test at the top.
  plan->parameters = parameters;
  plan->sourceStates = states;
  plan->sourceAnyState = anyState;
  // Only the cache is replaced. Whoever holds the former plan keeps it alive and unchanged through
  // its shared pointer.
  plan_ = std::move(plan);
  return plan_;
}

void AnimatorController::CheckContent(std::vector<std::string>& problems) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    const AnimatorParameter& p = parameters[i];
    std::string at = "parameters[" + std::to_string(i) + "]";
    if (p.name.empty()) problems.push_back(at + ".name: a parameter needs a name");
    if (p.type != "Trigger" && p.type != "Bool" && p.type != "Int" && p.type != "Float")
      problems.push_back(at + ".type: '" + p.type + "' is not Trigger, Bool, Int or Float");
    // Looks only at earlier entries, so the later one is blamed. A third use of a name is reported
    // twice, once for each earlier one.
    for (size_t k = 0; k < i; ++k)
      if (parameters[k].name == p.name && !p.name.empty())
        problems.push_back(at + ".name: '" + p.name + "' is declared twice");
  }
  auto checkTransitions = [&](const std::vector<AnimatorTransition>& list,
                              const std::string& base) {
    for (size_t t = 0; t < list.size(); ++t) {
      const AnimatorTransition& tr = list[t];
      std::string at = base + "[" + std::to_string(t) + "]";
      if (FindState(tr.to) < 0) problems.push_back(at + ".to: no state named '" + tr.to + "'");
      // Without either, nothing would hold the transition back and it could be taken at once.
      if (tr.conditions.empty() && !tr.hasExitTime)
        problems.push_back(at + ": a transition needs a condition or an exit time");
      for (size_t c = 0; c < tr.conditions.size(); ++c) {
        const AnimatorCondition& cond = tr.conditions[c];
        std::string cat = at + ".conditions[" + std::to_string(c) + "]";
        const AnimatorParameter* p = FindParameter(cond.parameter);
        if (!p) {
          problems.push_back(cat + ".parameter: no parameter named '" + cond.parameter + "'");
          // The mode check below reads the parameter's type, so an undeclared one ends here.
          continue;
        }
        // Triggers accept only If, bools If or IfNot, and numbers only the four comparisons.
        bool flag = p->type == "Trigger" || p->type == "Bool";
        bool ok = flag ? (cond.mode == "If" || (cond.mode == "IfNot" && p->type == "Bool"))
                       : (cond.mode == "Greater" || cond.mode == "Less" || cond.mode == "Equals" ||
                          cond.mode == "NotEqual");
        if (!ok)
          problems.push_back(cat + ".mode: '" + cond.mode + "' does not fit " + p->type +
                             " parameter '" + p->name + "'");
      }
    }
  };
  for (size_t i = 0; i < states.size(); ++i) {
    const AnimatorState& s = states[i];
    std::string at = "states[" + std::to_string(i) + "]";
    if (s.name.empty()) problems.push_back(at + ".name: a state needs a name");
    // FindState gives the first holder of the name, so any other index means an earlier state
    // already has it.
    if (FindState(s.name) != static_cast<int>(i))
      problems.push_back(at + ".name: '" + s.name + "' is used by two states");
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(s.length >= 0.0f)) problems.push_back(at + ".length: must not be negative");
    if (!s.speedParameter.empty()) {
      const AnimatorParameter* p = FindParameter(s.speedParameter);
      if (!p || p->type != "Float")
        problems.push_back(at + ".speedParameter: no Float parameter named '" + s.speedParameter +
                           "'");
    }
    for (size_t b = 0; b < s.behaviours.size(); ++b)
      if (!s.behaviours[b])
        problems.push_back(at + ".behaviours[" + std::to_string(b) + "]: names no behaviour");
    checkTransitions(s.transitions, at + ".transitions");
  }
  checkTransitions(anyState, "anyState");
  // An empty defaultState is valid and means the first state.
  if (!defaultState.empty() && FindState(defaultState) < 0)
    problems.push_back("defaultState: no state named '" + defaultState + "'");
}

}  // namespace hw
