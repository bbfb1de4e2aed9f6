/*
 * Emits and ages particles each frame but puts off their motion until it is needed. Update queues
 * the frame's time step and gravity; Particles, or a full queue, makes Move replay what is
 * pending. Each particle's `moved` is the index of the first queued step it still needs, so the
 * indices and the queue must be reset together.
 */
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/content/NamedEnum.h"
#include "platform/engine/Game.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Transform.h"

namespace hw {

HW_DEFINE_COMPONENT(ParticleEffect)

namespace {
const char* const kLookNames[] = {"soft", "square", "disc"};
const glm::vec4 kConfetti[] = {{0.98f, 0.36f, 0.36f, 1}, {1.0f, 0.8f, 0.2f, 1},
                               {0.3f, 0.75f, 0.95f, 1},  {0.45f, 0.85f, 0.4f, 1},
                               {0.85f, 0.45f, 0.95f, 1}, {1.0f, 0.55f, 0.2f, 1}};
}  // namespace

void ParticleEffect::Reflect(Fields& f) {
  f("emitting", emitting);
  f("rateOverTime", rateOverTime);
  f("rateMultiplier", rateMultiplier);
  f("burst", burst);
  f("playOnAwake", playOnAwake);
  f("lifetime", lifetime);
  f("startSpeed", startSpeed);
  f("startSize", startSize);
  f("endSize", endSize);
  f("color", color);
  f("randomColors", randomColors);
  f("gravity", gravity);
  f("direction", direction);
  f("spread", spread);
  f("shapeRadius", shapeRadius);
  f("maxParticles", maxParticles);
  NamedEnumField(f, "look", look, kLookNames);
}

void ParticleEffect::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleEffect::Play() {
  playing_ = true;
  emitDebt_ = 0.0f;
  if (burst > 0) Emit(burst);
}

void ParticleEffect::Stop() {
  playing_ = false;
}

void ParticleEffect::Clear() {
  particles_.clear();
  pendingCount_ = 0;
}

const std::vector<ParticleEffect::Particle>& ParticleEffect::Particles() const {
  if (pendingCount_ > 0) Move();
  return particles_;
}

// Replays the steps in frame order, velocity before position, so late motion matches motion made
// every frame. With three steps queued, a particle whose `moved` is 2 takes only the third.
void ParticleEffect::Move() const {
  const uint32_t steps = pendingCount_;
  for (Particle& p : particles_) {
    for (uint32_t i = p.moved; i < steps; ++i) {
      const Step& s = pending_[i];
      p.velocity.y -= s.gravity * s.dt;
      p.position += p.velocity * s.dt;
      p.spin += 180.0f * s.dt;
    }
    p.moved = 0;
  }
  pendingCount_ = 0;
}

float ParticleEffect::Random01() {
  // xorshift32: cheap, and independent of the game's seeded stream
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
  return float(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleEffect::Emit(int count) {
  const Transform& t = transform();
  const glm::vec3 origin = t.Position();
  glm::vec3 axis = t.TransformDirection(direction);
  if (glm::dot(axis, axis) < 1e-8f) axis = {0, 1, 0};
  axis = glm::normalize(axis);
  // The helper must not be nearly parallel to the axis, or the cross product would shrink towards
  // zero and fail to normalize.
  const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 u = glm::normalize(glm::cross(axis, helper));
  const glm::vec3 v = glm::cross(axis, u);
  const float maxTilt = glm::radians(std::clamp(spread, 0.0f, 180.0f));
  // the whole cap at the first emission: the list never grows again while it plays
  if (count > 0 && maxParticles > 0 && particles_.capacity() < size_t(maxParticles))
    particles_.reserve(size_t(maxParticles));
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
    Particle p;
    const float tilt = maxTilt * std::sqrt(Random01());
    const float turn = 6.2831853f * Random01();
    const glm::vec3 dir =
        axis * std::cos(tilt) + (u * std::cos(turn) + v * std::sin(turn)) * std::sin(tilt);
    // The square root spreads points evenly over the disc instead of crowding the centre: a
    // quarter of them fall within half the radius.
    const float r = shapeRadius * std::sqrt(Random01());
    const float a = 6.2831853f * Random01();
    p.position = origin + (u * std::cos(a) + v * std::sin(a)) * r;
    // Speed varies from 75% to 125% of startSpeed, and lifetime below from 80% to 120%.
    p.velocity = dir * startSpeed * (0.75f + 0.5f * Random01());
    p.lifetime = lifetime * (0.8f + 0.4f * Random01());
    p.size = startSize;
    p.spin = 360.0f * Random01();
    p.color =
        randomColors ? kConfetti[int(Random01() * 6.0f) % 6] * glm::vec4(1, 1, 1, color.a) : color;
    p.moved = pendingCount_;  // it moves from the next frame's step on
    particles_.push_back(p);
  }
}

void ParticleEffect::Update() {
  if (!IsAlive()) return;
  const float dt = game().DeltaTime();
  if (particles_.empty()) {
    pendingCount_ = 0;
  } else {
    // Flushing a full queue first keeps the write index below kPendingSteps.
    if (pendingCount_ == kPendingSteps) Move();
    pending_[pendingCount_++] = {dt, gravity};  // this frame's step, for the particles alive now
  }
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, so order is not kept; i stays put because the one moved
      // in has yet to age.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    ++i;
  }
  if (playing_ && emitting) {
    // The fraction carries over: 20 per second at 0.02 s adds 0.4 a frame, so the third frame
    // emits one and keeps 0.2. Emitting after the ageing loop leaves new particles at their
    // starting age this frame.
    emitDebt_ += std::max(0.0f, rateOverTime * rateMultiplier) * dt;
    const int n = int(emitDebt_);
    emitDebt_ -= float(n);
    if (n > 0) Emit(n);
  }
}

}  // namespace hw
