/*
 * Runs a controller's state machine on one object. Build takes the controller's plan, lines the
 * parameters up with it, copies the behaviours and enters the default state; each update then
 * takes at most one ready transition, advances the current state's clip, samples its tracks and
 * calls its behaviours. Hooks and event handlers may change state or controller in the middle of
 * this, so Build and Enter raise serial_, and loops that call out compare it afterwards and stop
 * when it moved. An attached playback graph is dropped by the same test.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorPlan.h"
#include "platform/animation/PlaybackGraphData.h"
#include "platform/content/HandlerTable.h"
#include "platform/engine/FieldCopy.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"

namespace hw {

HW_DEFINE_COMPONENT(Animator)

namespace {
const std::string kNoState;
}

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Reflect(Fields& f) {
  f("controller", controller);
  f("speed", speed);
}

void Animator::RegisterHandlers(HandlerTable& table) {
  table.Add<Animator>("SetTrigger", &Animator::SetTrigger);
  table.Add<Animator>("ResetTrigger", &Animator::ResetTrigger);
  table.Add<Animator>("Play", &Animator::Play);
}

// --- parameters ----------------------------------------------------------------------------

int Animator::Find(const std::string& name) const {
  for (size_t i = 0; i < params_.size(); ++i)
    if (params_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Finds or appends the slot and marks it present. The first setter or declaration fixes the type:
// SetFloat on a slot already typed 'T' changes its value, but Take still clears it as a trigger.
// The reference is good only until params_ grows.
Animator::Param& Animator::At(const std::string& name, char type) {
  int i = Find(name);
  if (i < 0) {
    i = static_cast<int>(params_.size());
    params_.push_back(Param{name});
  }
  Param& p = params_[i];
  if (!p.present) {
    p.present = true;
    p.type = type;
  }
  return p;
}

const Animator::Param* Animator::Get(const std::string& name) const {
  int i = Find(name);
  return i >= 0 && params_[i].present ? &params_[i] : nullptr;
}

void Animator::SetTrigger(const std::string& name) {
  Param& p = At(name, 'T');
  p.value = 1.0f;
  // Counts the times the trigger was set; neither ResetTrigger nor a transition that consumes it
  // lowers the count.
  ++p.triggers;
}
void Animator::ResetTrigger(const std::string& name) {
  At(name, 'T').value = 0.0f;
}
bool Animator::GetTrigger(const std::string& name) const {
  const Param* p = Get(name);
  return p && p->value != 0.0f;
}
int Animator::TriggerCount(const std::string& name) const {
  const Param* p = Get(name);
  return p ? p->triggers : 0;
}
void Animator::SetBool(const std::string& name, bool value) {
  At(name, 'B').value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
  const Param* p = Get(name);
  return p && p->value != 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
  // All parameters share one float value, so integers beyond 2^24 lose precision: 16777217 is
  // stored as 16777216.
  At(name, 'I').value = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
  const Param* p = Get(name);
  // Rounds rather than truncates, so a value of 2.6 set through SetFloat reads as 3.
  return p ? static_cast<int>(std::lround(p->value)) : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
  At(name, 'F').value = value;
}
float Animator::GetFloat(const std::string& name) const {
  const Param* p = Get(name);
  return p ? p->value : 0.0f;
}
bool Animator::HasParameter(const std::string& name) const {
  return Get(name) != nullptr;
}

// --- states --------------------------------------------------------------------------------

const std::string& Animator::CurrentState() const {
  if (!controller || state_ < 0 || state_ >= static_cast<int>(controller->states.size()))
    return kNoState;
  return controller->states[state_].name;
}

float Animator::NormalizedTime() const {
  if (!controller || state_ < 0) return 0.0f;
  float length = controller->states[state_].Length();
  // A state without length counts as finished, which also avoids dividing by zero; an exit time of
  // 1 or less is met at once.
  if (length <= 0.0f) return 1.0f;
  // Whole passes plus the fraction of the current one: 2 loops and 0.1 s into a 0.4 s clip give
  // 2.25.
  return static_cast<float>(cursor_.loops) + cursor_.time / length;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
  AnimatorStateInfo info;
  info.name = CurrentState();
  if (controller && state_ >= 0) info.length = controller->states[state_].Length();
  info.time = cursor_.time;
  info.normalizedTime = NormalizedTime();
  return info;
}

void Animator::Awake() {
  if (awake_) return;  // Play before waking built it already
  // Set before Build, whose enter hooks may call Play; that call would otherwise build a second
  // time.
  awake_ = true;
  Build();
}

void Animator::SetController(AnimatorController* c) {
  // The exit hooks run while the old controller is still set, because their state info is read
  // from it.
  if (awake_ && state_ >= 0) Leave();
  controller = c;
  if (awake_) Build();
}

namespace {

char TypeLetter(const std::string& type) {
  return type.empty() ? 'T' : type[0];
}

}  // namespace

void Animator::Build() {
  ++serial_;  // what played for the old controller's state stops
  behaviours_.clear();
  bindings_.clear();
  plan_.reset();
  state_ = -1;
  if (!controller) return;
  plan_ = controller->Plan();
  // Must come before conditions are tested: the plan refers to parameters by index into params_.
  Arrange();
  for (const AnimatorParameter& p : controller->parameters) {
    // Values also carry over from a previous controller, and of two declarations with one name the
    // first wins.
    if (Get(p.name)) continue;  // set before waking: kept
    Param& q = At(p.name, TypeLetter(p.type));
    if (p.type == "Bool") q.value = p.defaultBool ? 1.0f : 0.0f;
    if (p.type == "Int") q.value = static_cast<float>(p.defaultInt);
    if (p.type == "Float") q.value = p.defaultFloat;
  }
  const std::vector<AnimatorState>& states = controller->states;
  behaviours_.resize(states.size());
  bindings_.resize(states.size());
  for (size_t i = 0; i < states.size(); ++i) {
    if (const AnimationClip* clip = states[i].clip; clip && clip->HasTracks())
      clip->Bind(gameObject(), bindings_[i]);
    for (StateMachineBehaviour* b : states[i].behaviours) {
      if (!b || !b->Type().create) continue;
      // Each animator gets its own copies, so what a behaviour stores in its fields while running
      // is not shared through the controller asset.
      std::unique_ptr<Asset> copy = b->Type().create();
      FieldCopy::Copy(*b, *copy);
      copy->SetName(b->Name());
      behaviours_[i].emplace_back(static_cast<StateMachineBehaviour*>(copy.release()));
    }
  }
  int first = controller->DefaultState();
  if (first >= 0) Enter(first);
}

// Makes params_[i] the slot of the plan's i-th name. With slots Speed, Hit and plan names Hit,
// Jump the result is Hit, Jump, Speed, where Jump is not yet present. Later additions go to the
// end, so these indices hold until the next Build.
void Animator::Arrange() {
  const std::vector<std::string>& names = plan_->names;
  bool arranged = params_.size() >= names.size();
  for (size_t i = 0; arranged && i < names.size(); ++i) arranged = params_[i].name == names[i];
  if (arranged) return;
  // The plan's names first, each with what it held; the others after them, in their order.
  std::vector<Param> slots;
  slots.reserve(std::max(params_.size(), names.size()));
  std::vector<bool> taken(params_.size(), false);
  for (const std::string& name : names) {
    int i = Find(name);
    if (i < 0) {
      slots.push_back(Param{name});
      continue;
    }
    slots.push_back(std::move(params_[i]));
    taken[i] = true;
  }
  // Slots marked as taken have been moved from and must not be added again.
  for (size_t i = 0; i < params_.size(); ++i)
    if (!taken[i]) slots.push_back(std::move(params_[i]));
  params_ = std::move(slots);
}

void Animator::Enter(int state) {
  state_ = state;
  cursor_ = AnimationClip::Cursor{};
  // Raised before the hooks run, so loops further up the call stack that still work for the
  // previous state stop on return.
  ++serial_;
  ++statesEntered_;
  if (behaviours_[state].empty()) return;  // no state info to make
  const uint32_t serial = serial_;
  AnimatorStateInfo info = GetCurrentAnimatorStateInfo();
  for (auto& b : behaviours_[state]) {
    b->OnStateEnter(*this, info);
    if (serial_ != serial) return;  // the behaviour moved on
  }
}

// Does not touch serial_ or state_ itself, so a changed serial afterwards means that a hook
// entered another state or rebuilt the animator.
void Animator::Leave() {
  if (state_ < 0 || behaviours_[state_].empty()) return;
  const uint32_t serial = serial_;
  AnimatorStateInfo info = GetCurrentAnimatorStateInfo();
  for (auto& b : behaviours_[state_]) {
    b->OnStateExit(*this, info);
    if (serial_ != serial) return;
  }
}

void Animator::Play(const std::string& state) {
  if (!controller) return;
  int target = controller->FindState(state);
  if (target < 0) {
    game().GetLog().Line("Animator on " + gameObject().Path() + ": no state '" + state + "'");
    return;
  }
  // Build enters the default state, so that state's enter and exit hooks run before the target is
  // entered.
  if (!awake_) {  // before waking: build first, then jump
    awake_ = true;
    Build();
  }
  Leave();
  Enter(target);
}

// All conditions must hold; with none, the exit time alone decides. Nothing is consumed here, so a
// transition can be tested without using up its triggers. An exit time of 0.9 on a 0.4 s state is
// reached at 0.36 s.
bool Animator::Ready(uint32_t transition) const {
  using Test = detail::AnimatorPlan::Test;
  const detail::AnimatorPlan::Transition& t = plan_->transitions[transition];
  if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
  for (uint32_t i = t.first; i < t.first + t.count; ++i) {
    const detail::AnimatorPlan::Condition& c = plan_->conditions[i];
    const float v = params_[c.param].value;  // 0 for a slot nothing has set
    bool ok = false;
    switch (c.test) {
      case Test::If:
        ok = v != 0.0f;
        break;
      case Test::IfNot:
        ok = v == 0.0f;
        break;
      case Test::Greater:
        ok = v > c.threshold;
        break;
      case Test::Less:
        ok = v < c.threshold;
        break;
      case Test::Equals:
        ok = v == c.threshold;
        break;
      case Test::NotEqual:
        ok = v != c.threshold;
        break;
      case Test::Never:
        break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::Take(uint32_t transition) {
  const detail::AnimatorPlan::Transition t = plan_->transitions[transition];  // hooks may rebind
  if (t.target < 0) return;
  // Only triggers this transition tests are cleared; others stay pending. Clearing comes before
  // the hooks, so a trigger that a hook sets again survives for a later transition.
  for (uint32_t i = t.first; i < t.first + t.count; ++i)
    if (Param& p = params_[plan_->conditions[i].param]; p.present && p.type == 'T') p.value = 0.0f;
  const uint32_t serial = serial_;
  Leave();
  // If an exit hook already moved the animator on, its choice stands and this target is dropped.
  if (serial_ == serial) Enter(t.target);
}

void Animator::Update() {
  // The state runs first, so a transition taken now already detaches the graph in AdvanceGraph
  // below.
  if (controller && state_ >= 0) UpdateState();
  if (!graph_.expired()) AdvanceGraph();
}

void Animator::AttachGraph(const std::shared_ptr<detail::GraphData>& graph, size_t output) {
  graph_ = graph;
  graphOutput_ = output;
  // Ties the graph to the present state: the next Enter or Build makes the serials differ and ends
  // its hold on this animator.
  graphSerial_ = serial_;
}

bool Animator::PlaysTimeline() const {
  std::shared_ptr<detail::GraphData> graph = graph_.lock();
  return graph && graph->playing && !graph->destroyed && graphSerial_ == serial_;
}

void Animator::AdvanceGraph() {
  std::shared_ptr<detail::GraphData> graph = graph_.lock();  // alive while it plays
  if (!graph) return;
  if (graphSerial_ != serial_ || graph->destroyed) {
    graph_.reset();
    return;
  }
  const uint32_t serial = serial_;
  detail::AdvanceOutput(*graph, graphOutput_, game().DeltaTime(),
                        [this, serial] { return serial_ == serial; });
}

void Animator::UpdateState() {
  // Transitions: the any-state ones first (not into the state it is in), at most one taken.
  const AnimatorController* c = controller;
  const detail::AnimatorPlan& plan = *plan_;
  const detail::AnimatorPlan::State& links = plan.states[state_];
  int take = -1;
  // The plan keeps the any-state transitions at the front, below index anyState. Skipping those
  // into the current state stops a condition that stays true from restarting it at every update.
  for (uint32_t i = 0; i < plan.anyState && take < 0; ++i)
    if (plan.transitions[i].target != links.sameName && Ready(i)) take = static_cast<int>(i);
  for (uint32_t i = links.first; i < links.first + links.count && take < 0; ++i)
    if (Ready(i)) take = static_cast<int>(i);
  if (take >= 0) Take(static_cast<uint32_t>(take));  // its hooks may bind another plan
  // A state entered just now goes on below and receives this frame's time as well.
  if (controller != c || state_ < 0) return;

  // Time, events, behaviours.
  const AnimatorState& s = c->states[state_];
  const int speedParam = plan_->states[state_].speedParam;
  // The factors multiply: speed 2, state speed 0.5 and a parameter of 3 give 3. A speed parameter
  // at 0 freezes the state.
  float scale = speed * s.speed * (speedParam < 0 ? 1.0f : params_[speedParam].value);
  float delta = game().DeltaTime() * scale;
  const uint32_t serial = serial_;
  if (s.clip) {
    s.clip->Advance(cursor_, delta, gameObject(),
                    [this, serial, c] { return serial_ == serial && controller == c; });
  } else if (delta > 0.0f) {
    // Without a clip, time only runs forward and stops at the state's length: 0.45 plus 0.1 with
    // length 0.5 gives 0.5, and no loops are counted.
    cursor_.time = std::min(cursor_.time + delta, s.length);
    cursor_.fresh = false;
  }
  // An event handler may have changed the state or controller, so cursor_ and bindings_ may no
  // longer belong to `s`.
  if (serial_ != serial || controller != c) return;
  if (s.clip && s.clip->HasTracks()) {
    s.clip->Sample(cursor_.time, gameObject(), bindings_[state_]);
    // Sampling can show or hide objects, whose hooks may change the state too.
    if (serial_ != serial || controller != c) return;
  }
  if (behaviours_[state_].empty()) return;  // most states have none: no state info to make
  AnimatorStateInfo info = GetCurrentAnimatorStateInfo();
  for (auto& b : behaviours_[state_]) {
    b->OnStateUpdate(*this, info);
    if (serial_ != serial || controller != c) return;
  }
}

}  // namespace hw
