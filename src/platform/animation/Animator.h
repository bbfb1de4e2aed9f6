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
struct AnimatorTransition;
namespace detail {
struct GraphData;
}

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
  // A parameter's slot. Slots are never removed or reordered, so the indices the transitions
  // were resolved to stay valid; a slot made only because a condition names it reads 0 and is
  // not a parameter until something sets it.
  struct Param {
    std::string name;
    char type = 'T';  // 'T' trigger, 'B' bool, 'I' int, 'F' float
    bool present = false;
    float value = 0.0f;
    int triggers = 0;
  };
  enum class Test : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual, Never };
  struct Condition {
    uint32_t param = 0;  // slot
    Test test = Test::Never;
    float threshold = 0.0f;
  };
  // A controller's transition with its names resolved when the controller is bound.
  struct Transition {
    int target = -1;                // state; -1 when no state has the name
    uint32_t first = 0, count = 0;  // its conditions in conditions_
    bool hasExitTime = false;
    float exitTime = 1.0f;
  };
  struct StateLinks {
    uint32_t first = 0, count = 0;  // its transitions in transitions_
    int sameName = -1;              // the first state of its name (what "to" names it by)
    int speedParam = -1;            // slot of its speed parameter, -1 without one
  };
  int Find(const std::string& name) const;  // slot, -1 when there is none
  uint32_t Slot(const std::string& name);   // found, or made (not present)
  Param& At(const std::string& name, char type);
  const Param* Get(const std::string& name) const;
  void Build();
  void Resolve(const std::vector<AnimatorTransition>& list);
  void UpdateState();
  void AdvanceGraph();
  friend class PlaybackGraph;
  void AttachGraph(const std::shared_ptr<detail::GraphData>& graph, size_t output);
  void Enter(int state);
  void Leave();
  bool Ready(const Transition& t) const;
  void Take(Transition t);

  AnimatorController* controller = nullptr;
  float speed = 1.0f;

  std::vector<Param> params_;
  std::vector<Condition> conditions_;    // of the bound controller's transitions
  std::vector<Transition> transitions_;  // the any-state ones first, then each state's
  std::vector<StateLinks> links_;        // per state
  uint32_t anyStateCount_ = 0;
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
