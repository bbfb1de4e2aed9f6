#include "platform/animation/Animator.h"

#include <cmath>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/PlaybackGraphData.h"
#include "platform/content/ContentCopy.h"
#include "platform/content/HandlerTable.h"
#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"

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

Animator::Param& Animator::At(const std::string& name, char type) {
  auto [it, added] = params_.try_emplace(name);
  if (added) it->second.type = type;
  return it->second;
}

const Animator::Param* Animator::Get(const std::string& name) const {
  auto it = params_.find(name);
  return it == params_.end() ? nullptr : &it->second;
}

void Animator::SetTrigger(const std::string& name) {
  Param& p = At(name, 'T');
  p.value = 1.0f;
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
  At(name, 'I').value = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
  const Param* p = Get(name);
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
  if (length <= 0.0f) return 1.0f;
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
  awake_ = true;
  Build();
}

void Animator::SetController(AnimatorController* c) {
  if (awake_ && state_ >= 0) Leave();
  controller = c;
  if (awake_) Build();
}

void Animator::Build() {
  ++serial_;  // what played for the old controller's state stops
  behaviours_.clear();
  bindings_.clear();
  state_ = -1;
  if (!controller) return;
  for (const AnimatorParameter& p : controller->parameters) {
    if (params_.count(p.name)) continue;  // set before waking: kept
    Param& q = At(p.name, p.type.empty() ? 'T' : p.type[0]);
    if (p.type == "Bool") q.value = p.defaultBool ? 1.0f : 0.0f;
    if (p.type == "Int") q.value = static_cast<float>(p.defaultInt);
    if (p.type == "Float") q.value = p.defaultFloat;
  }
  behaviours_.resize(controller->states.size());
  bindings_.resize(controller->states.size());
  for (size_t i = 0; i < controller->states.size(); ++i) {
    if (const AnimationClip* clip = controller->states[i].clip; clip && clip->HasTracks())
      clip->Bind(gameObject(), bindings_[i]);
    for (StateMachineBehaviour* b : controller->states[i].behaviours) {
      if (!b || !b->Type().create) continue;
      std::unique_ptr<Asset> copy = b->Type().create();
      ContentCopy::Copy(*b, *copy);
      copy->SetName(b->Name());
      behaviours_[i].emplace_back(static_cast<StateMachineBehaviour*>(copy.release()));
    }
  }
  int first = controller->DefaultState();
  if (first >= 0) Enter(first);
}

void Animator::Enter(int state) {
  state_ = state;
  cursor_ = AnimationClip::Cursor{};
  ++serial_;
  ++statesEntered_;
  const uint32_t serial = serial_;
  AnimatorStateInfo info = GetCurrentAnimatorStateInfo();
  for (auto& b : behaviours_[state]) {
    b->OnStateEnter(*this, info);
    if (serial_ != serial) return;  // the behaviour moved on
  }
}

void Animator::Leave() {
  if (state_ < 0) return;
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
  if (!awake_) {  // before waking: build first, then jump
    awake_ = true;
    Build();
  }
  Leave();
  Enter(target);
}

bool Animator::Ready(const AnimatorTransition& t) const {
  if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
  for (const AnimatorCondition& c : t.conditions) {
    const Param* p = Get(c.parameter);
    float v = p ? p->value : 0.0f;
    bool ok = false;
    if (c.mode == "If")
      ok = v != 0.0f;
    else if (c.mode == "IfNot")
      ok = v == 0.0f;
    else if (c.mode == "Greater")
      ok = v > c.threshold;
    else if (c.mode == "Less")
      ok = v < c.threshold;
    else if (c.mode == "Equals")
      ok = v == c.threshold;
    else if (c.mode == "NotEqual")
      ok = v != c.threshold;
    if (!ok) return false;
  }
  return true;
}

void Animator::Take(const AnimatorTransition& t) {
  int target = controller->FindState(t.to);
  if (target < 0) return;
  for (const AnimatorCondition& c : t.conditions)
    if (auto it = params_.find(c.parameter); it != params_.end() && it->second.type == 'T')
      it->second.value = 0.0f;
  const uint32_t serial = serial_;
  Leave();
  if (serial_ == serial) Enter(target);
}

void Animator::Update() {
  if (controller && state_ >= 0) UpdateState();
  AdvanceGraph();
}

void Animator::AttachGraph(const std::shared_ptr<detail::GraphData>& graph, size_t output) {
  graph_ = graph;
  graphOutput_ = output;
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
  // Transitions (copies: a behaviour may swap the controller).
  const AnimatorController* c = controller;
  const AnimatorState& current = c->states[state_];
  const AnimatorTransition* take = nullptr;
  for (const AnimatorTransition& t : c->anyState)
    if (t.to != current.name && Ready(t)) {
      take = &t;
      break;
    }
  if (!take)
    for (const AnimatorTransition& t : current.transitions)
      if (Ready(t)) {
        take = &t;
        break;
      }
  if (take) Take(*take);
  if (controller != c || state_ < 0) return;

  // Time, events, behaviours.
  const AnimatorState& s = c->states[state_];
  float scale = speed * s.speed * (s.speedParameter.empty() ? 1.0f : GetFloat(s.speedParameter));
  float delta = game().DeltaTime() * scale;
  const uint32_t serial = serial_;
  if (s.clip) {
    s.clip->Advance(cursor_, delta, gameObject(),
                    [this, serial, c] { return serial_ == serial && controller == c; });
  } else if (delta > 0.0f) {
    cursor_.time = std::min(cursor_.time + delta, s.length);
    cursor_.fresh = false;
  }
  if (serial_ != serial || controller != c) return;
  if (s.clip && s.clip->HasTracks()) {
    s.clip->Sample(cursor_.time, gameObject(), bindings_[state_]);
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
