#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

enum class ParticleLook { Soft, Square, Disc };

// Billboard particles (smoke, dust, confetti, chips), simulated here on game time so that
// tests see them and drawn by the front end. While playing and `emitting`, it emits
// `rateOverTime` × `rateMultiplier` particles per second at its object, within `spread`
// degrees of the object's `direction` (local axes) and `shapeRadius` of its centre; `burst`
// more come at every Play(). Particles live in the world once emitted, fall with `gravity`,
// grow to `endSize` × `startSize` and fade out. Activating the object plays the effect when
// `playOnAwake` is set. Its random numbers are its own, never the game's.
//
// Each frame ages the particles and drops the dead ones; their motion is worked out when
// Particles() is read (the renderer, once a frame), step by step with the frames' times, as
// exactly as if it had been done every frame. A particle that dies unseen, as every one does
// headless, never costs its motion. At most kPendingSteps frames wait (kept in the component,
// no allocation): then the motion is brought up to date anyway.
class ParticleEffect : public Component {
  HW_COMPONENT(ParticleEffect)
 public:
  void Reflect(Fields& fields) override;
  void OnEnable() override;
  void Update() override;

  // playing
  void Play();  // starts emitting and sends the burst
  void Stop();  // stops emitting; living particles play out
  void Clear();
  bool IsPlaying() const { return playing_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  void Emit(int count);

  // the emission settings
  bool EmissionEnabled() const { return emitting; }
  void SetEmissionEnabled(bool on) { emitting = on; }
  float RateMultiplier() const { return rateMultiplier; }
  void SetRateMultiplier(float m) { rateMultiplier = m; }

  struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.2f;
    float spin = 0.0f;   // degrees, square look only
    uint32_t moved = 0;  // the pending steps before this one are in its motion
  };
  const std::vector<Particle>& Particles() const;  // living ones, their motion up to date
  static constexpr size_t kPendingSteps = 256;     // about 4 s: most particles die before

  bool emitting = true;
  float rateOverTime = 10.0f;
  float rateMultiplier = 1.0f;
  int burst = 0;
  bool playOnAwake = true;
  float lifetime = 1.0f;
  float startSpeed = 2.0f;
  float startSize = 0.4f;
  float endSize = 1.0f;
  glm::vec4 color{1.0f};
  bool randomColors = false;  // confetti: each particle takes a colour of a bright palette
  float gravity = 0.0f;
  glm::vec3 direction{0.0f, 1.0f, 0.0f};
  float spread = 25.0f;
  float shapeRadius = 0.0f;
  int maxParticles = 400;
  ParticleLook look = ParticleLook::Soft;

 private:
  float Random01();
  void Move() const;  // every particle through the pending steps
  struct Step {
    float dt, gravity;
  };
  mutable std::vector<Particle> particles_;
  mutable Step pending_[kPendingSteps];  // the frames since the motion was last worked out
  mutable uint32_t pendingCount_ = 0;
  float emitDebt_ = 0.0f;
  uint32_t rng_ = 0x9e3779b9u;
  bool playing_ = false;
};

}  // namespace hw
