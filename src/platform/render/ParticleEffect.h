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
    float spin = 0.0f;  // degrees, square look only
  };
  const std::vector<Particle>& Particles() const { return particles_; }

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
  std::vector<Particle> particles_;
  float emitDebt_ = 0.0f;
  uint32_t rng_ = 0x9e3779b9u;
  bool playing_ = false;
};

}  // namespace hw
