/*
 * Renders a clip's recipe by adding one enveloped tone per note, or per repeat when there is no
 * melody, into a single buffer. Synthesize sets each tone's start, pitch and slide and advances
 * its phase; Wave turns the phase into a level. Tones may overlap, so the sum is clamped at the
 * end.
 */
#include "frontend/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/render/AudioClip.h"

namespace hw::frontend {

namespace {

// Phase counts periods, and only its fraction matters. The last three parameters are the noise
// state, which the caller keeps between samples of one tone.
float Wave(Waveform w, float phase, uint32_t& noise, float& held, float& lastPhase) {
  const float t = phase - std::floor(phase);
  switch (w) {
    case Waveform::Sine:
      return std::sin(6.2831853f * t);
    case Waveform::Square:
      return t < 0.5f ? 0.7f : -0.7f;
    case Waveform::Triangle:
      return 4.0f * std::abs(t - 0.5f) - 1.0f;
    case Waveform::Saw:
      return (2.0f * t - 1.0f) * 0.7f;
    case Waveform::Noise:
      // a new random level at every period: the frequency sets the grain of the noise
      if (t < lastPhase) {
        // A xorshift step: the state must never be 0, or it would stay 0. The top 24 bits then map
        // to [-1, 1).
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        held = float(noise >> 8) / 8388608.0f - 1.0f;
      }
      lastPhase = t;
      return held;
  }
  return 0.0f;
}

}  // namespace

std::vector<float> Synthesize(const AudioClip& clip, int sampleRate) {
  const std::vector<std::optional<float>> notes = clip.Notes();
  const int repeats = notes.empty() ? std::max(1, clip.repeats) : int(notes.size());
  const float duration = std::clamp(clip.duration, 0.0f, 10.0f);
  const size_t total = size_t(std::ceil(std::min(clip.Length(), 20.0f) * float(sampleRate)));
  std::vector<float> out(total, 0.0f);
  const float volume = std::clamp(clip.volume, 0.0f, 1.0f);
  for (int r = 0; r < repeats; ++r) {
    const size_t start = size_t(float(r) * std::max(0.0f, clip.repeatGap) * float(sampleRate));
    if (!notes.empty() && !notes[size_t(r)]) continue;  // a rest
    // Notes are in semitones from the clip's frequency: 12 doubles it. Repeats compound instead: a
    // repeatPitch of 0.5 gives 0.25 at r = 2.
    const float pitch = notes.empty() ? std::pow(std::max(0.01f, clip.repeatPitch), float(r))
                                      : std::pow(2.0f, *notes[size_t(r)] / 12.0f);
    const float f0 = clip.frequency * pitch;
    const float f1 = (clip.frequencyEnd > 0 ? clip.frequencyEnd : clip.frequency) * pitch;
    const size_t n = size_t(duration * float(sampleRate));
    double phase = 0;  // in periods, kept in [0, 1) and in double: a loop's seam stays clean
    float held = 0, lastPhase = 0;
    uint32_t noise = 0x1234567u + uint32_t(r);
    for (size_t i = 0; i < n && start + i < total; ++i) {
      const float t = float(i) / float(sampleRate);
      const float k = duration > 0 ? t / duration : 1.0f;
      // Adding up the momentary frequency keeps the wave continuous while the pitch slides.
      phase += double(f0 + (f1 - f0) * k) / double(sampleRate);
      phase -= std::floor(phase);
      float env = clip.attack > 0 ? std::min(1.0f, t / clip.attack) : 1.0f;
      const float left = duration - t;
      if (clip.release > 0 && left < clip.release) {
        const float e = left / clip.release;
        // The squared fade leaves a quarter of the level halfway through the release.
        env *= e * e;
      }
      out[start + i] += Wave(clip.waveform, float(phase), noise, held, lastPhase) * env * volume;
    }
  }
  for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
  return out;
}

}  // namespace hw::frontend
