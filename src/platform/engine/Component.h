#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"

namespace hw {

class Collider;
class ComponentType;
class Fields;
class Game;
class GameObject;
class Scene;
class Transform;
namespace detail {
struct EngineAccess;
}

// Behaviour attached to a scene object. The engine calls the hooks in this order:
//
//   Awake        creation step: once, when the object is first active in the hierarchy (for a
//                scene load, every Awake of the load wave runs before any Start)
//   OnEnable     each time the component becomes active and enabled (right after Awake the
//                first time)
//   Start        first-frame step: once, after every Awake of its load wave and before the
//                component's first FixedUpdate, trigger report, Update or LateUpdate (frame
//                step 3, or later in the frame for a component enabled after that step)
//   FixedUpdate  every physics step, while active and enabled
//   OnTrigger*   enter once / stay every physics step / exit once, with the other collider,
//                after the step's FixedUpdates
//   Update       every frame, while active and enabled, after the physics steps and input
//   LateUpdate   every frame after Update and the sequences (late camera updates)
//   OnDisable    each time it stops being active and enabled (also before OnDestroy)
//   OnDestroy    once, when the object or the component is destroyed; for a subtree, every
//                OnDisable runs first, then OnDestroy parents before children (see Scene)
//
// A failure (an exception) escaping a hook is logged with the object's path (Contain.h) and
// that call is skipped; the engine carries on with the component's lifecycle as if the hook had
// returned (a component whose Awake threw still gets OnEnable, Start and its per-frame steps),
// and one failing component does not keep the rest of its batch from running.
//
// An inactive object runs no per-frame step and no physics step and reports no trigger. Update,
// FixedUpdate and LateUpdate are opt-in: the engine only dispatches to types that declare them
// (see ComponentType), so idle components cost nothing per frame.
//
// References cannot dangle: every cross-object reference (a designer-set reference field, a list
// of them, a handler target, a listener bound to a component) is a Ref<T> (Ref.h), which reads
// null once its target is destroyed, and events skip listeners whose component is gone. Whoever
// registers a listener still relies on the owner (the value manager, the event collector) to
// drop it at scene end, as the game rules say; the engine only makes a call into a destroyed
// component impossible. A raw Component* or GameObject* is for the length of one call only.
//
// Concrete component classes put HW_COMPONENT(ClassName) in their body and
// HW_DEFINE_COMPONENT(ClassName) in their .cpp, and list their designer-set fields in Reflect.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  virtual const ComponentType& Type() const = 0;
  // Lists the designer-set fields; one description loads, clones, resolves and dumps.
  virtual void Reflect(Fields& fields);

  // lifecycle hooks (see above)
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // placement
  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Scene& scene() const;
  Game& game() const { return *game_; }  // the object's scene's game, read every frame

  // enabled flag: a disabled component keeps its state but runs no hook but OnDestroy
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return engine_.enabledInHierarchy; }
  // Destroyed: its OnDestroy has run (or is running); it is in no list of the engine.
  bool IsDestroyed() const { return engine_.destroyed; }

  // sequences: runs `sequence` at once up to its first wait; it ends when it returns, at
  // StopAllSequences, or when this component is destroyed
  SequenceHandle StartSequence(Sequence sequence);
  void StopSequence(SequenceHandle handle);
  void StopAllSequences();
  bool HasSequences() const { return !sequences_.empty(); }  // started here and not ended

  // delayed call of a method of this component after `seconds` of game time (none when below 0
  // or not a number: at the next delayed-call step); dropped when the component is destroyed
  void Invoke(std::function<void()> call, float seconds);
  template <class T>
  void Invoke(void (T::*method)(), float seconds) {
    T* self = static_cast<T*>(this);
    Invoke([self, method] { (self->*method)(); }, seconds);
  }

  Lifetime& Life() { return life_; }  // what a Ref to this component watches

 private:
  // engine bookkeeping, private to the engine
  struct EngineState {
    bool awoken = false;
    bool started = false;
    bool enabledInHierarchy = false;  // OnEnable ran and OnDisable has not
    bool destroyed = false;
    bool hearsTriggers = true;            // from the type, cached here for the physics' report loop
    const ComponentType* type = nullptr;  // Type(), cached here for the finders
    int updateSlot = -1, fixedSlot = -1, lateSlot = -1, startSlot = -1;
  };
  EngineState& Engine() { return engine_; }
  const EngineState& Engine() const { return engine_; }
  void ForgetSequence(SequenceRoot* root);  // the sequence ended

  friend class GameObject;
  friend class Scene;
  friend class Game;
  friend struct detail::EngineAccess;
  friend void detail::SequenceVisit(Component& guest, SequenceRoot* root);
  friend void detail::SequenceLeave(Component& guest, SequenceRoot* root);
  GameObject* gameObject_ = nullptr;
  Game* game_ = nullptr;  // set with gameObject_: an object never changes scene
  bool enabled_ = true;
  EngineState engine_;
  std::vector<SequenceRoot*> sequences_;  // started here
  std::vector<SequenceRoot*> visits_;     // chains that run a nested sequence on it
  Lifetime life_;
};

}  // namespace hw
