#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

class AnimatorController;
class HandlerTable;
class PlaybackGraph;
namespace detail {
struct AnimatorPlan;
struct GraphData;
}  // namespace detail

// An animation state machine as plain state: the front end draws the current state, logic and
// tests read it. Parameters (trigger, bool, integer, float) drive transitions between the
// states of its controller (an AnimatorController asset); each state advances with game time,
// fires its clip's events on this object's components and runs its behaviours.
//
// Each Update: first the transitions of the current state (any-state transitions first; at
// most one per frame), then the state's time advances by dt x speed x the state's speed, its
// clip events fire, its clip's tracks place the objects they key (AnimationClip::Sample), its
// behaviours' OnStateUpdate runs, and last the timeline output played on this Animator, if
// any, advances (PlaybackGraph). A disabled Animator keeps its state and parameters and does
// not advance. Parameters may be set before the Animator wakes; a name
// the controller does not declare is kept too (and reads back), so logic never loses a value.
class Animator : public Component {
  HW_COMPONENT(Animator)
 public:
  Animator();
  ~Animator() override;
  void Reflect(Fields& fields) override;
  static void RegisterHandlers(HandlerTable& table);

  // parameters
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool GetTrigger(const std::string& name) const;   // set and not yet consumed
  int TriggerCount(const std::string& name) const;  // SetTrigger calls so far
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  bool HasParameter(const std::string& name) const;

  // states
  const std::string& CurrentState() const;  // "" before the Animator wakes or without states
  bool IsInState(const std::string& name) const { return CurrentState() == name; }
  bool PlaysTimeline() const;  // a playback graph's output plays on this Animator now
  AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
  float StateTime() const { return cursor_.time; }
  float NormalizedTime() const;
  int StatesEntered() const { return statesEntered_; }  // every entry so far, the first included
  void Play(const std::string& state);                  // enters `state` now, from its start

  // set-up
  AnimatorController* Controller() const { return controller; }
  void SetController(AnimatorController* c);  // re-enters the default state when awake
  float Speed() const { return speed; }
  void SetSpeed(float s) { speed = s; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  // A parameter's slot. The bound controller's names come first, in its plan's order, so its
  // transitions read them by index; a slot made only because the controller names it reads 0
  // and is not a parameter until something sets it.
  struct Param {
    std::string name;
    char type = 'T';  // 'T' trigger, 'B' bool, 'I' int, 'F' float
    bool present = false;
    float value = 0.0f;
    int triggers = 0;
  };
  int Find(const std::string& name) const;  // slot, -1 when there is none
  Param& At(const std::string& name, char type);
  const Param* Get(const std::string& name) const;
  void Build();
  void Arrange();
  void UpdateState();
  void AdvanceGraph();
  friend class PlaybackGraph;
  void AttachGraph(const std::shared_ptr<detail::GraphData>& graph, size_t output);
  void Enter(int state);
  void Leave();
  bool Ready(uint32_t transition) const;  // of the plan
  void Take(uint32_t transition);

  AnimatorController* controller = nullptr;
  float speed = 1.0f;

  std::vector<Param> params_;
  std::shared_ptr<const detail::AnimatorPlan> plan_;  // of the bound controller
  std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;  // per state
  int state_ = -1;
  AnimationClip::Cursor cursor_;
  std::vector<ClipBinding> bindings_;       // per state: what its clip's tracks drive
  std::weak_ptr<detail::GraphData> graph_;  // the output played on this Animator
  size_t graphOutput_ = 0;
  uint32_t graphSerial_ = 0;  // the state entry it plays for
  uint32_t serial_ = 0;       // grows at every state change
  int statesEntered_ = 0;
  bool awake_ = false;
};

}  // namespace hw
