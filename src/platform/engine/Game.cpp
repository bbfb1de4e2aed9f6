#include "platform/engine/Game.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/engine/AssetStore.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Contain.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/services/HeadlessServices.h"

namespace hw {

namespace {
// Waits in seconds compare game time with this slack, so that a wait of 1 s with ten frames of
// 0.1 s ends on the tenth frame despite rounding.
constexpr double kTimeSlack = 1e-6;
}  // namespace

int detail::NewSlotId() {
  static int next = 0;
  return next++;
}

Game::Game()
    : log_(std::make_unique<MemoryLog>()),
      assets_(std::make_unique<AssetStore>()),
      prefs_(std::make_unique<MemoryPrefStore>()),
      audio_(std::make_unique<RecordingAudio>()),
      haptics_(std::make_unique<RecordingHaptics>()),
      analytics_(std::make_unique<RecordingAnalytics>()),
      random_(std::make_unique<SeededRandom>()) {
  // failures of listeners bound to no component go to this game's log
  SetFailureHook([this](const std::string& line) { log_->Line(line); });
  // Fixed size: a bucket's list must not move while a step runs it.
  for (auto& buckets : buckets_) buckets.resize(ComponentType::kMaxTypes);
  current_ = this;
}

Game::~Game() {
  // The scene's OnDestroy hooks act on this game, even when another one is current.
  Game* const other = current_ == this ? nullptr : current_;
  current_ = this;
  pendingSceneObject_.reset();  // never live: no hook of theirs ran
  overridden_.clear();
  TearDownScene();
  pendingSceneObject_.reset();  // asked for by a dying component
  overridden_.clear();
  physics_.reset();
  SetFailureHook(nullptr);
  current_ = other;
}

void Game::SetPrefs(std::unique_ptr<PrefStore> s) {
  prefs_ = std::move(s);
  prefs_->SetDefaultLog([this](const std::string& line) { log_->Line(line); });
}
void Game::SetAudio(std::unique_ptr<AudioOut> s) {
  audio_ = std::move(s);
}
void Game::SetHaptics(std::unique_ptr<Haptics> s) {
  haptics_ = std::move(s);
}
void Game::SetAnalytics(std::unique_ptr<Analytics> s) {
  analytics_ = std::move(s);
}
void Game::SetRandom(std::unique_ptr<Random> s) {
  random_ = std::move(s);
}
void Game::SetLog(std::unique_ptr<Log> s) {
  log_ = std::move(s);
}

// --- scenes ---------------------------------------------------------------------------

bool Game::LoadScene(const std::string& name) {
  if (!sceneSource_ || name.empty()) return false;
  pendingScene_ = name;
  if (pendingSceneObject_) overridden_.push_back(std::move(pendingSceneObject_));
  return true;
}

void Game::CancelSceneLoad() {
  pendingScene_.clear();
  if (pendingSceneObject_) overridden_.push_back(std::move(pendingSceneObject_));
}

void Game::TearDownScene() {
  ++dispatching_;
  if (scene_) {
    std::unique_ptr<Scene> old = std::move(scene_);
    old.reset();  // OnDisable / OnDestroy of every component; sequences end with them
    Compact();
  }
  DropSceneManagers();
  --dispatching_;
}

void Game::DropSceneManagers() {
  std::fill(managers_.begin(), managers_.end(), nullptr);
  std::fill(sceneState_.begin(), sceneState_.end(), nullptr);
  // State made while this runs (by a destructor) belongs to the next scene.
  std::vector<std::unique_ptr<detail::HeldState>> dying = std::move(sceneStateHeld_);
  sceneStateHeld_.clear();
  while (!dying.empty()) dying.pop_back();
}

Scene& Game::SetScene(std::unique_ptr<Scene> scene) {
  assert(scene && &scene->GetGame() == this);
  if (dispatching_ > 0) {  // under the game's code: at the next frame's safe point
    pendingScene_.clear();
    if (pendingSceneObject_) overridden_.push_back(std::move(pendingSceneObject_));
    pendingSceneObject_ = std::move(scene);
    return *pendingSceneObject_;
  }
  current_ = this;
  TearDownScene();
  overridden_.clear();
  prefs_->Checkpoint();  // housekeeping at a scene load, never on the frame path
  scene_ = std::move(scene);
  ++dispatching_;
  scene_->Activate();
  for (auto& listener : onSceneLoaded)
    Contained(*this, nullptr, "scene-loaded listener", [&] { listener(*scene_); });
  --dispatching_;
  return *scene_;
}

Scene& Game::NewScene(const std::string& name) {
  return SetScene(std::make_unique<Scene>(*this, name));
}

// --- the frame ------------------------------------------------------------------------

// Keeps the step's clock right even when a failure escapes the physics step.
struct Game::PhysicsStepScope {
  PhysicsStepScope(Game& g, float frameDt) : game(g), dt(frameDt) {
    game.deltaTime_ = kFixedDeltaTime;
  }
  ~PhysicsStepScope() { game.deltaTime_ = dt; }
  Game& game;
  float dt;
};

void Game::Frame(float dt) {
  current_ = this;
  // 1. pending scene load
  if (pendingSceneObject_) {
    SetScene(std::move(pendingSceneObject_));
  } else if (!pendingScene_.empty()) {
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    std::unique_ptr<Scene> next = sceneSource_ ? sceneSource_(*this, name) : nullptr;
    if (next)
      SetScene(std::move(next));
    else
      log_->Line("Scene '" + name + "' could not be loaded; staying in the current scene");
  }
  overridden_.clear();
  // From here on the game's code runs: a scene change it asks for waits for the next frame.
  struct Dispatch {
    explicit Dispatch(int& d) : depth(d) { ++depth; }
    ~Dispatch() { --depth; }
    int& depth;
  } dispatch(dispatching_);

  // 2. time
  dt = std::max(0.0f, dt);
  time_ += dt;
  deltaTime_ = dt;
  ++frameCount_;
  clock_.frame = frameCount_;
  clock_.time = time_;

  // 3. Start
  RunStarts();

  // 4. physics
  physicsAccumulator_ += dt;
  int steps = 0;
  while (physicsAccumulator_ + kTimeSlack >= kFixedDeltaTime && steps < kMaxPhysicsSteps) {
    physicsAccumulator_ -= kFixedDeltaTime;
    ++steps;
    PhysicsStepScope scope(*this, dt);
    RunStarts();
    RunPhase(kFixed);
    RunStarts();
    if (physics_) physics_->Step();
  }
  if (physicsAccumulator_ >= kFixedDeltaTime) physicsAccumulator_ = 0.0;  // capped: drop the rest
  physicsAccumulator_ = std::max(0.0, physicsAccumulator_);
  physicsStepsLastFrame_ = steps;
  deltaTime_ = dt;

  // 5. input
  if (inputStep) {
    Contained(*this, nullptr, "input step", [this] { inputStep(*this); });
    if (pointerRouter_)
      Contained(*this, nullptr, "pointer routing", [this] { pointerRouter_(*this); });
  }

  // 6. Update
  RunStarts();
  RunPhase(kUpdate);

  // 7. sequences and delayed calls
  ResumeSequences(false);
  RunDelayedCalls();

  // 8. late updates
  RunStarts();
  RunPhase(kLate);

  // 9. render
  if (renderStep) renderStep(*this);

  // 10. end of frame
  ResumeSequences(true);

  // 11. destroys
  if (scene_) scene_->ProcessDestroys();
  Compact();
  prefs_->EndFrame();
}

void Game::RunPhase(Phase phase) {
  std::vector<Bucket>& buckets = buckets_[phase];
  std::vector<int>& listed = listed_[phase];
  // Type order, whatever order the buckets filled in.
  if (listedUnsorted_[phase]) {
    listedUnsorted_[phase] = false;
    std::sort(listed.begin(), listed.end());
  }
  // Only the buckets that have items. A step may list a new bucket (it runs at the end of this
  // pass) or enlist into a running one (its list grows; the new entries run next frame).
  for (size_t k = 0; k < listed.size(); ++k) {
    Bucket& bucket = buckets[listed[k]];
    bucket.batch(bucket.items, bucket.items.size());
  }
}

void Game::RunStarts() {
  if (pendingStart_.empty()) return;
  // Index loop: a Start may enable more components (they start in this pass).
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c) continue;
    pendingStart_[i] = nullptr;
    Component::EngineState& e = c->Engine();
    e.startSlot = -1;
    e.started = true;
    Contained(*c, "Start", [c] { c->Start(); });
    if (e.enabledInHierarchy && !e.destroyed) Enlist(*c);
  }
  pendingStart_.clear();
}

// --- per-frame lists ------------------------------------------------------------------

void Game::Enlist(Component& c) {
  Component::EngineState& e = c.Engine();
  const ComponentType& type = *e.type;
  if (!e.started) {  // joins the per-frame lists after its Start
    if (e.startSlot < 0) {
      e.startSlot = static_cast<int>(pendingStart_.size());
      pendingStart_.push_back(&c);
    }
    return;
  }
  auto add = [&](Phase phase, ComponentType::Batch batch, int& slot) {
    if (!batch || slot >= 0) return;
    assert(type.id < ComponentType::kMaxTypes);
    Bucket& bucket = buckets_[phase][type.id];
    if (!bucket.listed) {
      bucket.listed = true;
      bucket.batch = batch;
      std::vector<int>& listed = listed_[phase];
      if (!listed.empty() && listed.back() > type.id) listedUnsorted_[phase] = true;
      listed.push_back(type.id);
    }
    slot = static_cast<int>(bucket.items.size());
    bucket.items.push_back(&c);
  };
  add(kUpdate, type.update, e.updateSlot);
  add(kFixed, type.fixedUpdate, e.fixedSlot);
  add(kLate, type.lateUpdate, e.lateSlot);
}

void Game::Delist(Component& c) {
  Component::EngineState& e = c.Engine();
  const ComponentType& type = *e.type;
  auto remove = [&](Phase phase, int& slot) {
    if (slot < 0) return;
    Bucket& bucket = buckets_[phase][type.id];
    assert(bucket.items[slot] == &c);
    bucket.items[slot] = nullptr;
    bucket.holes = true;
    slot = -1;
  };
  remove(kUpdate, e.updateSlot);
  remove(kFixed, e.fixedSlot);
  remove(kLate, e.lateSlot);
  if (e.startSlot >= 0) {
    pendingStart_[e.startSlot] = nullptr;
    e.startSlot = -1;
  }
}

void Game::Forget(Component& c) {
  Delist(c);
  c.StopAllSequences();
  if (!c.visits_.empty()) {
    std::vector<SequenceRoot*> roots = c.visits_;  // ending frames takes entries out
    for (SequenceRoot* r : roots) {
      if (!r->alive) continue;
      if (r->running)
        r->unwindPending = r->attention = true;  // at its next wait, in RunSequence
      else
        EndDeadFrames(r);
    }
  }
  CancelDelayedCalls(c);
}

void Game::Compact() {
  for (int phase = 0; phase < kPhaseCount; ++phase) {
    std::vector<int>& listed = listed_[phase];
    size_t kept = 0;
    for (int id : listed) {
      Bucket& bucket = buckets_[phase][id];
      if (bucket.holes) {
        bucket.holes = false;
        size_t out = 0;
        for (Component* c : bucket.items) {
          if (!c) continue;
          int& slot = phase == kUpdate  ? c->Engine().updateSlot
                      : phase == kFixed ? c->Engine().fixedSlot
                                        : c->Engine().lateSlot;
          slot = static_cast<int>(out);
          bucket.items[out++] = c;
        }
        bucket.items.resize(out);
      }
      if (bucket.items.empty())
        bucket.listed = false;
      else
        listed[kept++] = id;
    }
    listed.resize(kept);
  }
  if (sequenceHoles_) {
    // A record goes back to the free list only here, once it has left `sequences_`: handing it
    // out earlier would list it twice.
    sequenceHoles_ = false;
    size_t out = 0;
    for (SequenceRoot* r : sequences_) {
      if (r->alive)
        sequences_[out++] = r;
      else
        freeRoots_.push_back(r);
    }
    sequences_.resize(out);
  }
  if (!delayed_.empty())
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](const DelayedCall& d) { return d.owner == nullptr; }),
                   delayed_.end());
}

// --- sequences ------------------------------------------------------------------------

SequenceRoot* Game::AcquireSequenceRoot() {
  if (freeRoots_.empty()) {
    constexpr size_t kBlock = 64;
    rootBlocks_.push_back(std::make_unique<SequenceRoot[]>(kBlock));
    for (size_t i = kBlock; i-- > 0;) freeRoots_.push_back(&rootBlocks_.back()[i]);
  }
  SequenceRoot* r = freeRoots_.back();
  freeRoots_.pop_back();
  r->clock = &clock_;
  r->alive = true;
  r->running = false;
  r->stopRequested = false;
  r->unwindPending = false;
  r->runaway = false;
  r->attention = false;
  r->nestedRuns = 0;
  r->wait = WaitKind::None;
  r->waitFrame = frameCount_;
  sequences_.push_back(r);
  return r;
}

void Game::RunSequence(SequenceRoot* r) {
  if (r->wait == WaitKind::EndOfFrame) --clock_.endOfFrameWaiters;
  r->running = true;
  r->wait = WaitKind::None;
  r->leaf.resume();
  r->running = false;
  // No wait recorded: the chain ran to its end (the top is at its final suspend), or the
  // watchdog stopped it.
  if (r->wait == WaitKind::None || r->attention) FinishRun(r);
}

void Game::FinishRun(SequenceRoot* r) {
  r->attention = false;
  if (r->top && r->top.done()) {
    auto top = Sequence::Handle::from_address(r->top.address());
    if (std::exception_ptr failure = std::exchange(top.promise().failure, nullptr))
      Contained(*this, r->owner, "sequence", [&] { std::rethrow_exception(failure); });
  }
  if (r->runaway) {
    r->runaway = false;
    ReportFailure(*this, r->owner, "sequence",
                  (std::to_string(kSequenceRunawayBound) +
                   " nested sequences ran without a wait; ended as a loop without end")
                      .c_str());
  }
  if (r->wait == WaitKind::None || r->stopRequested) {
    StopSequenceRoot(r);
  } else if (r->unwindPending) {
    r->unwindPending = false;
    EndDeadFrames(r);
  }
}

void Game::EndDeadFrames(SequenceRoot* r) {
  using H = Sequence::Handle;
  // The outermost frame of the chain that runs on a destroyed component.
  H dead;
  for (H h = H::from_address(r->leaf.address()); h; h = h.promise().continuation) {
    const Sequence::promise_type& p = h.promise();
    if (p.owner && (!p.ownerLife || p.owner->IsDestroyed())) dead = h;
  }
  if (!dead) return;
  H caller = dead.promise().continuation;
  if (!caller) {  // the top itself
    StopSequenceRoot(r);
    return;
  }
  // The caller's co_await gives up the frame, which goes with the ones it runs nested.
  dead.promise().awaiter->Release();
  if (r->wait == WaitKind::EndOfFrame) --clock_.endOfFrameWaiters;
  r->leaf = caller;
  r->wait = WaitKind::Resume;
  dead.destroy();
}

void Game::StopSequenceRoot(SequenceRoot* r) {
  if (!r->alive) return;
  if (r->running) {
    r->stopRequested = r->attention = true;
    return;
  }
  r->alive = false;
  if (r->wait == WaitKind::EndOfFrame) --clock_.endOfFrameWaiters;
  r->wait = WaitKind::None;
  sequenceHoles_ = true;
  ++r->generation;
  // Destroying the top frame destroys the nested sequences it holds.
  co::coroutine_handle<> top = r->top;
  r->top = {};
  r->leaf = {};
  Component* owner = r->owner;
  r->owner = nullptr;
  if (owner) owner->ForgetSequence(r);
  if (top) top.destroy();
}

void Game::ResumeSequences(bool endOfFrame) {
  if (endOfFrame && clock_.endOfFrameWaiters == 0) return;
  const size_t n = sequences_.size();  // sequences started during this pass wait for the next
  for (size_t i = 0; i < n; ++i) {
    SequenceRoot* r = sequences_[i];
    if (!r->alive || r->running) continue;
    bool due;
    if (endOfFrame)
      due = r->wait == WaitKind::EndOfFrame;
    else if (r->wait == WaitKind::NextFrame)
      due = r->waitFrame < frameCount_;
    else if (r->wait == WaitKind::Seconds)
      due = r->waitFrame < frameCount_ && time_ + kTimeSlack >= r->wakeTime;
    else
      due = r->wait == WaitKind::Resume;
    if (due) RunSequence(r);
  }
}

size_t Game::LiveSequenceCount() const {
  return static_cast<size_t>(std::count_if(sequences_.begin(), sequences_.end(),
                                           [](SequenceRoot* r) { return r->alive; }));
}

void Game::ForgetMovedTransform(Transform& t) {
  for (auto* list : {&movedTransforms_, &drainingTransforms_})
    for (Transform*& entry : *list)
      if (entry == &t) entry = nullptr;
  movedTransforms_.erase(std::remove(movedTransforms_.begin(), movedTransforms_.end(), nullptr),
                         movedTransforms_.end());
}

// --- delayed calls --------------------------------------------------------------------

void Game::AddDelayedCall(Component& owner, std::function<void()> call, float seconds) {
  // Not a number waits no time, as Seconds{NaN} does.
  const double wait = std::isnan(seconds) ? 0.0 : std::max(0.0f, seconds);
  delayed_.push_back({&owner, time_ + wait, std::move(call)});
}

void Game::CancelDelayedCalls(Component& owner) {
  for (DelayedCall& d : delayed_)
    if (d.owner == &owner) d.owner = nullptr;
}

void Game::RunDelayedCalls() {
  for (size_t i = 0; i < delayed_.size(); ++i) {
    if (!delayed_[i].owner || time_ + kTimeSlack < delayed_[i].time) continue;
    Component* owner = delayed_[i].owner;
    std::function<void()> call = std::move(delayed_[i].call);
    delayed_[i].owner = nullptr;
    Contained(*owner, "Invoke", call);
  }
}

}  // namespace hw
