#include "platform/engine/Game.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/engine/AssetStore.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/services/HeadlessServices.h"

namespace hw {

namespace {
// Waits in seconds compare game time with this slack, so that a wait of 1 s with ten frames of
// 0.1 s ends on the tenth frame despite rounding.
constexpr double kTimeSlack = 1e-6;
}  // namespace

Game::Game()
    : log_(std::make_unique<MemoryLog>()),
      assets_(std::make_unique<AssetStore>()),
      prefs_(std::make_unique<MemoryPrefStore>()),
      audio_(std::make_unique<RecordingAudio>()),
      haptics_(std::make_unique<RecordingHaptics>()),
      analytics_(std::make_unique<RecordingAnalytics>()),
      random_(std::make_unique<SeededRandom>()) {
  physics_ = std::make_unique<Physics>(*this);
  // Fixed size: a bucket's list must not move while a step runs it.
  for (auto& buckets : buckets_) buckets.resize(ComponentType::kMaxTypes);
}

Game::~Game() {
  TearDownScene();
  physics_.reset();
}

void Game::SetPrefs(std::unique_ptr<PrefStore> s) {
  prefs_ = std::move(s);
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
  return true;
}

void Game::TearDownScene() {
  if (!scene_) return;
  std::unique_ptr<Scene> old = std::move(scene_);
  old.reset();  // OnDisable / OnDestroy of every component; sequences end with them
  Compact();
}

Scene& Game::SetScene(std::unique_ptr<Scene> scene) {
  assert(scene && &scene->GetGame() == this);
  TearDownScene();
  prefs_->Checkpoint();  // housekeeping at a scene load, never on the frame path
  scene_ = std::move(scene);
  scene_->Activate();
  for (auto& listener : onSceneLoaded) listener(*scene_);
  return *scene_;
}

Scene& Game::NewScene(const std::string& name) {
  return SetScene(std::make_unique<Scene>(*this, name));
}

// --- the frame ------------------------------------------------------------------------

void Game::Frame(float dt) {
  // 1. pending scene load
  if (!pendingScene_.empty()) {
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    std::unique_ptr<Scene> next = sceneSource_ ? sceneSource_(*this, name) : nullptr;
    if (next)
      SetScene(std::move(next));
    else
      log_->Line("Scene '" + name + "' could not be loaded; staying in the current scene");
  }

  // 2. time
  dt = std::max(0.0f, dt);
  time_ += dt;
  deltaTime_ = dt;
  ++frameCount_;
  clock_.frame = frameCount_;
  clock_.time = time_;

  // 3. physics
  physicsAccumulator_ += dt;
  int steps = 0;
  while (physicsAccumulator_ + kTimeSlack >= kFixedDeltaTime && steps < kMaxPhysicsSteps) {
    physicsAccumulator_ -= kFixedDeltaTime;
    ++steps;
    inPhysicsStep_ = true;
    deltaTime_ = kFixedDeltaTime;
    RunPhase(kFixed);
    physics_->Step();
    inPhysicsStep_ = false;
  }
  if (physicsAccumulator_ >= kFixedDeltaTime) physicsAccumulator_ = 0.0;  // capped: drop the rest
  physicsAccumulator_ = std::max(0.0, physicsAccumulator_);
  physicsStepsLastFrame_ = steps;
  deltaTime_ = dt;

  // 4. input
  if (inputStep) inputStep(*this);

  // 5. Start, then Update
  RunStarts();
  RunPhase(kUpdate);

  // 6. sequences and delayed calls
  ResumeSequences(false);
  RunDelayedCalls();

  // 7. late updates
  RunPhase(kLate);

  // 8. render
  if (renderStep) renderStep(*this);

  // 9. end of frame
  ResumeSequences(true);

  // 10. destroys
  if (scene_) scene_->ProcessDestroys();
  Compact();
}

void Game::RunPhase(Phase phase) {
  std::vector<Bucket>& buckets = buckets_[phase];
  // A step may enlist components of new types (usedBuckets_ grows) or into a running bucket
  // (its list grows; the new entries run next frame).
  for (int b = 0; b < usedBuckets_; ++b) {
    Bucket& bucket = buckets[b];
    if (bucket.items.empty()) continue;
    const ComponentType& type = *bucket.type;
    ComponentType::Batch batch = phase == kUpdate  ? type.update
                                 : phase == kFixed ? type.fixedUpdate
                                                   : type.lateUpdate;
    batch(bucket.items, bucket.items.size());
  }
}

void Game::RunStarts() {
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c) continue;
    pendingStart_[i] = nullptr;
    c->Engine().startSlot = -1;
    c->Engine().started = true;
    c->Start();
  }
  pendingStart_.clear();
}

// --- per-frame lists ------------------------------------------------------------------

void Game::Enlist(Component& c) {
  const ComponentType& type = c.Type();
  Component::EngineState& e = c.Engine();
  auto add = [&](Phase phase, ComponentType::Batch batch, int& slot) {
    if (!batch || slot >= 0) return;
    assert(type.id < ComponentType::kMaxTypes);
    Bucket& bucket = buckets_[phase][type.id];
    usedBuckets_ = std::max(usedBuckets_, type.id + 1);
    bucket.type = &type;
    slot = static_cast<int>(bucket.items.size());
    bucket.items.push_back(&c);
  };
  add(kUpdate, type.update, e.updateSlot);
  add(kFixed, type.fixedUpdate, e.fixedSlot);
  add(kLate, type.lateUpdate, e.lateSlot);
  if (!e.started && e.startSlot < 0) {
    e.startSlot = static_cast<int>(pendingStart_.size());
    pendingStart_.push_back(&c);
  }
}

void Game::Delist(Component& c) {
  const ComponentType& type = c.Type();
  Component::EngineState& e = c.Engine();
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
  CancelDelayedCalls(c);
}

void Game::Compact() {
  for (int phase = 0; phase < kPhaseCount; ++phase) {
    for (int b = 0; b < usedBuckets_; ++b) {
      Bucket& bucket = buckets_[phase][b];
      if (!bucket.holes) continue;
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
  r->game = this;
  r->clock = &clock_;
  r->alive = true;
  r->running = false;
  r->stopRequested = false;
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
  // No wait recorded: the chain ran to its end (the top is at its final suspend).
  if (r->wait == WaitKind::None || r->stopRequested) StopSequenceRoot(r);
}

void Game::StopSequenceRoot(SequenceRoot* r) {
  if (!r->alive) return;
  if (r->running) {
    r->stopRequested = true;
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
    else
      due = r->wait == WaitKind::Seconds && r->waitFrame < frameCount_ &&
            time_ + kTimeSlack >= r->wakeTime;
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
  delayed_.push_back({&owner, time_ + std::max(0.0f, seconds), std::move(call)});
}

void Game::CancelDelayedCalls(Component& owner) {
  for (DelayedCall& d : delayed_)
    if (d.owner == &owner) d.owner = nullptr;
}

void Game::RunDelayedCalls() {
  for (size_t i = 0; i < delayed_.size(); ++i) {
    if (!delayed_[i].owner || time_ + kTimeSlack < delayed_[i].time) continue;
    std::function<void()> call = std::move(delayed_[i].call);
    delayed_[i].owner = nullptr;
    call();
  }
}

}  // namespace hw
