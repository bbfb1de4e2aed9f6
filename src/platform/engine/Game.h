#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ComponentType.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Transform.h"
#include "platform/services/Input.h"
#include "platform/services/Services.h"

namespace hw {

class AssetStore;
class Component;
class ComponentType;
class Physics;
class Scene;
class Transform;
namespace detail {
struct EngineAccess;
int NewSlotId();
// A small index per class, for the Game's per-class slots (managers, scene state).
template <class T>
int SlotId() {
  static const int id = NewSlotId();
  return id;
}
struct HeldState {
  virtual ~HeldState() = default;
};
template <class T>
struct HeldStateOf final : HeldState {
  T value{};
};
}  // namespace detail

// A part of the engine that a module above it supplies (the physics, platform/physics/
// Physics.h): the Game makes it on first use, steps it after the FixedUpdate of every fixed
// step, and destroys it after the scene.
class FixedStepSystem {
 public:
  virtual ~FixedStepSystem() = default;
  virtual void Step() = 0;
};

// One Game per run (tests may make several; Current() is the one class-level operations act on):
// the current scene and its managers, the clocks, the scheduler and the services.
//
// Frame order, one Frame(dt):
//   1. apply a pending scene load (the old scene is torn down, the new one runs its load wave)
//   2. advance time: game time += dt, frame count += 1
//   3. Start for components not yet started, so that no physics step or trigger report reaches
//      a component before its Start
//   4. physics: zero or more fixed steps of 0.02 s from an accumulator (at most
//      kMaxPhysicsSteps per frame; the rest is dropped so a stall does not teleport anything),
//      each step FixedUpdate, then trigger reports (exit / enter / stay, in a stable order)
//   5. input: the input step (the device, a script or an autopilot fills the input state),
//      then the pointer router hands this frame's pointer-down/up to UI buttons first, then
//      to the input surface (a failure escaping either is logged and the frame goes on)
//   6. Update
//   7. resume sequences waiting one frame or a number of seconds; run due delayed calls
//   8. LateUpdate (late camera updates)
//   9. render (front end only)
//  10. resume sequences waiting for the end of the frame
//  11. process destroys; the preference store's end of frame (PrefStore::EndFrame)
// A component enabled after step 3 starts before its first step of any kind: before the next
// fixed step, its trigger reports, Update or LateUpdate, whichever comes first; until then it is
// in no per-frame list.
class Game {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr int kMaxPhysicsSteps = 5;

  Game();  // headless services; replace them with the setters below
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;
  ~Game();

  void Frame(float dt);

  // clocks (game time; during a physics step DeltaTime is the fixed step)
  float Time() const { return static_cast<float>(time_); }
  double TimeExact() const { return time_; }
  float DeltaTime() const { return deltaTime_; }
  int64_t FrameCount() const { return frameCount_; }
  int PhysicsStepsLastFrame() const { return physicsStepsLastFrame_; }

  // scenes: a load by name happens at step 1 of the next frame, never under a running component
  Scene* ActiveScene() const { return scene_.get(); }
  using SceneSource = std::function<std::unique_ptr<Scene>(Game&, const std::string& name)>;
  void SetSceneSource(SceneSource source) { sceneSource_ = std::move(source); }
  bool LoadScene(const std::string& name);  // false when no source knows the name
  bool SceneLoadPending() const { return !pendingScene_.empty() || pendingSceneObject_; }
  void CancelSceneLoad();  // forgets a pending load (tools that stop after a frame)
  // Makes `scene` current (tests, tools): tears down the old one, runs the load wave. Called
  // between frames it does so at once; called from the game's code (a hook, a handler, a
  // sequence, a load wave or a teardown) it would free the caller under it, so the switch waits
  // for step 1 of the next frame like a load by name (the latest request wins; a scene a later
  // request replaces is dropped at that step). Returns the scene, live at once or at that step.
  Scene& SetScene(std::unique_ptr<Scene> scene);
  // A new, empty scene in place of the current one, on the same terms.
  Scene& NewScene(const std::string& name);
  // Scene-load listeners run after a new scene's load wave (housekeeping such as checkpoints).
  std::vector<std::function<void(Scene&)>> onSceneLoaded;

  // the current game and its scene's managers
  // The game whose Frame, scene change (LoadScene's switch, SetScene, NewScene) or constructor
  // ran last, and a game being destroyed while its scene is torn down: what class-level
  // operations of the game's rules act on. Null when none lives.
  static Game* Current() { return current_; }
  // The current scene's managers, one per class: a manager publishes itself (Awake) and
  // withdraws (OnDestroy); every one is dropped when its scene is torn down, so a scene change
  // or a second game never sees another scene's managers.
  template <class T>
  T* Manager() const;  // null when none is published
  template <class T>
  void SetManager(T* manager);  // publishes, replacing any
  template <class T>
  void ClearManager(const T* manager);  // withdraws if it is `manager`
  // Current()'s manager, or null when there is no current game: for static accessors.
  template <class T>
  static T* CurrentManager();
  // Per-scene state that is not a component (e.g. the shop's last selected item per group):
  // made on first use (default-constructed), destroyed when the scene is torn down, after its
  // objects and in the reverse order of making.
  template <class T>
  T& SceneState();

  // assets (shared by every scene for the whole run)
  AssetStore& Assets() { return *assets_; }

  // services
  PrefStore& Prefs() { return *prefs_; }
  AudioOut& Audio() { return *audio_; }
  Haptics& GetHaptics() { return *haptics_; }
  Analytics& GetAnalytics() { return *analytics_; }
  Random& GetRandom() { return *random_; }
  Log& GetLog() { return *log_; }
  InputState& Input() { return input_; }
  // The physics (platform/physics/Physics.h), made on first use. Defined by the physics
  // module, so that the engine names no module above it.
  Physics& GetPhysics();
  void SetPrefs(std::unique_ptr<PrefStore> s);
  void SetAudio(std::unique_ptr<AudioOut> s);
  void SetHaptics(std::unique_ptr<Haptics> s);
  void SetAnalytics(std::unique_ptr<Analytics> s);
  void SetRandom(std::unique_ptr<Random> s);
  void SetLog(std::unique_ptr<Log> s);

  // Step 5. `inputStep` is the frame's input source: it writes Input() (the device's pointer,
  // keys and screen size since the frame before, a script or an autopilot) and routes nothing.
  // After it, the engine hands the frame's pointer press and lift to the interface through the
  // pointer router, once. Routing is the interface's own (platform/ui: RouteUiInput), which
  // sits above the engine, so the engine holds only a plain function that the Game's maker
  // installs once (GameSession::Create). A frame without an input source routes nothing, and a
  // Game without a router (engine tests) leaves the pointer to whoever reads Input().
  std::function<void(Game&)> inputStep;
  using PointerRouter = void (*)(Game&);
  void SetPointerRouter(PointerRouter router) { pointerRouter_ = router; }
  // Step 9: the front end draws the frame.
  std::function<void(Game&)> renderStep;

  // queries of the engine's state
  size_t LiveSequenceCount() const;

 private:
  // The engine's own operations: the object model reaches them as friends, other engine
  // modules through detail::EngineAccess (EngineInternals.h); game code cannot.
  friend class Component;
  friend class GameObject;
  friend class Scene;
  friend class Transform;
  friend struct detail::EngineAccess;
  void Enlist(Component& c);  // became active and enabled: pending Start, then per-frame lists
  void Delist(Component& c);  // stopped being active and enabled
  void Forget(Component& c);  // destroyed: sequences, delayed calls, pending Start
  SequenceRoot* AcquireSequenceRoot();
  void RunSequence(SequenceRoot* root);  // resumes the leaf; finishes or stops it as needed
  void FinishRun(SequenceRoot* root);    // the rare ends of a run: failure, stop, unwinding
  void StopSequenceRoot(SequenceRoot* root);
  void AddDelayedCall(Component& owner, std::function<void()> call, float seconds);
  void CancelDelayedCalls(Component& owner);
  // Watched transforms that moved (see Transform::AddWatcher), each once, in order.
  void QueueMovedTransform(Transform& t) { movedTransforms_.push_back(&t); }
  void ForgetMovedTransform(Transform& t);
  template <class F>
  void DrainMovedTransforms(F&& visit) {
    drainingTransforms_.swap(movedTransforms_);
    for (Transform* t : drainingTransforms_) {
      if (!t) continue;  // destroyed while draining
      t->queued_ = false;
      t->Observe();  // a later move queues it again
      visit(*t);
    }
    drainingTransforms_.clear();
  }

  struct Bucket {
    ComponentType::Batch batch = nullptr;
    std::vector<Component*> items;  // null: delisted, removed at the end of the frame
    bool holes = false;
    bool listed = false;  // in listed_: it has items
  };
  enum Phase { kUpdate, kFixed, kLate, kPhaseCount };
  struct DelayedCall {
    Component* owner;
    double time;
    std::function<void()> call;
  };

  struct PhysicsStepScope;
  void TearDownScene();  // the scene, then its managers and state
  void DropSceneManagers();
  void RunPhase(Phase phase);
  void RunStarts();
  void ResumeSequences(bool endOfFrame);
  void RunDelayedCalls();
  void EndDeadFrames(SequenceRoot* root);  // a component of the chain was destroyed
  void Compact();

  // The log is declared first so that it outlives every service that writes to it.
  std::unique_ptr<Log> log_;
  std::unique_ptr<AssetStore> assets_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<AudioOut> audio_;
  std::unique_ptr<Haptics> haptics_;
  std::unique_ptr<Analytics> analytics_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<FixedStepSystem> physics_;  // the physics, once made
  InputState input_;
  PointerRouter pointerRouter_ = nullptr;

  std::unique_ptr<Scene> scene_;
  SceneSource sceneSource_;
  std::string pendingScene_;
  std::unique_ptr<Scene> pendingSceneObject_;       // SetScene from the game's code
  std::vector<std::unique_ptr<Scene>> overridden_;  // requests a later one replaced
  int dispatching_ = 0;                             // inside a frame, a load wave or a teardown

  static inline Game* current_ = nullptr;
  // By detail::SlotId: the scene's managers, and its state (owned by sceneStateHeld_, in the
  // order it was made).
  std::vector<void*> managers_;
  std::vector<void*> sceneState_;
  std::vector<std::unique_ptr<detail::HeldState>> sceneStateHeld_;

  double time_ = 0.0;
  SequenceClock clock_;
  double physicsAccumulator_ = 0.0;
  float deltaTime_ = 0.0f;
  int64_t frameCount_ = 0;
  int physicsStepsLastFrame_ = 0;

  std::vector<Bucket> buckets_[kPhaseCount];  // indexed by ComponentType::id
  std::vector<int> listed_[kPhaseCount];      // ids of the buckets that have items
  bool listedUnsorted_[kPhaseCount] = {};
  std::vector<Component*> pendingStart_;
  std::vector<SequenceRoot*> sequences_;
  bool sequenceHoles_ = false;
  std::vector<SequenceRoot*> freeRoots_;
  std::vector<std::unique_ptr<SequenceRoot[]>> rootBlocks_;
  std::vector<DelayedCall> delayed_;
  std::vector<Transform*> movedTransforms_;
  std::vector<Transform*> drainingTransforms_;
  // Spare lists of an activation wave's objects, one per wave in progress (hooks may start
  // another), kept with their capacity.
  std::vector<std::vector<GameObject*>> activationLists_;
};

// --- the scene's managers and state ---------------------------------------------------

template <class T>
T* Game::Manager() const {
  const auto id = static_cast<size_t>(detail::SlotId<T>());
  return id < managers_.size() ? static_cast<T*>(managers_[id]) : nullptr;
}

template <class T>
void Game::SetManager(T* manager) {
  const auto id = static_cast<size_t>(detail::SlotId<T>());
  if (id >= managers_.size()) managers_.resize(id + 1, nullptr);
  managers_[id] = manager;
}

template <class T>
void Game::ClearManager(const T* manager) {
  const auto id = static_cast<size_t>(detail::SlotId<T>());
  if (id < managers_.size() && managers_[id] == manager) managers_[id] = nullptr;
}

template <class T>
T* Game::CurrentManager() {
  return current_ ? current_->Manager<T>() : nullptr;
}

template <class T>
T& Game::SceneState() {
  const auto id = static_cast<size_t>(detail::SlotId<T>());
  if (id >= sceneState_.size()) sceneState_.resize(id + 1, nullptr);
  if (!sceneState_[id]) {
    auto held = std::make_unique<detail::HeldStateOf<T>>();
    sceneState_[id] = &held->value;
    sceneStateHeld_.push_back(std::move(held));
  }
  return *static_cast<T*>(sceneState_[id]);
}

}  // namespace hw
