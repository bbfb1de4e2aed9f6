#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/AudioDevice.h"
#include "frontend/Synth.h"
#include "platform/engine/AssetStore.h"
#include "platform/render/AudioClip.h"
#include "platform/services/HeadlessServices.h"

namespace hw {
namespace {

constexpr int kRate = 8000;

int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to && i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

float Peak(const std::vector<float>& s, size_t from, size_t to) {
  float p = 0;
  for (size_t i = from; i < to && i < s.size(); ++i) p = std::max(p, std::abs(s[i]));
  return p;
}

TEST(Synth, RendersTheRecipe) {
  AudioClip tone;
  tone.frequency = 440;
  tone.duration = 0.5f;
  tone.volume = 0.5f;
  const std::vector<float> s = frontend::Synthesize(tone, kRate);
  ASSERT_EQ(s.size(), size_t(0.5f * kRate));
  EXPECT_NEAR(ZeroCrossings(s, 0, s.size()), 440, 4);  // two per period over half a second
  EXPECT_NEAR(Peak(s, 0, s.size()), 0.5f, 0.02f);
  EXPECT_LT(Peak(s, s.size() - 8, s.size()), 0.01f) << "the release fades it out";
  EXPECT_LT(std::abs(s[0]), 0.01f) << "the attack fades it in";

  AudioClip glide;
  glide.frequency = 440;
  glide.duration = 0.5f;
  glide.frequencyEnd = 880;
  const std::vector<float> g = frontend::Synthesize(glide, kRate);
  EXPECT_GT(ZeroCrossings(g, g.size() * 3 / 4, g.size()),
            ZeroCrossings(g, 0, g.size() / 4) * 3 / 2);

  AudioClip chime;
  chime.frequency = 440;
  chime.volume = 0.5f;
  chime.duration = 0.1f;
  chime.release = 0.02f;
  chime.repeats = 2;
  chime.repeatGap = 0.2f;
  const std::vector<float> c = frontend::Synthesize(chime, kRate);
  ASSERT_EQ(c.size(), size_t(0.3f * kRate));
  EXPECT_LT(Peak(c, size_t(0.12f * kRate), size_t(0.19f * kRate)), 0.001f)
      << "silence between notes";
  EXPECT_GT(Peak(c, size_t(0.21f * kRate), size_t(0.28f * kRate)), 0.3f) << "the second note";
}

TEST(Synth, NoiseIsRepeatableAndBounded) {
  AudioClip noise;
  noise.waveform = Waveform::Noise;
  noise.frequency = 2000;
  noise.duration = 0.2f;
  noise.volume = 1.0f;
  const std::vector<float> a = frontend::Synthesize(noise, kRate),
                           b = frontend::Synthesize(noise, kRate);
  EXPECT_EQ(a, b);
  EXPECT_LE(Peak(a, 0, a.size()), 1.0f);
  EXPECT_GT(Peak(a, 0, a.size()), 0.2f);
}

TEST(AudioDevice, WithoutADeviceItSaysSoOnceAndStaysSilent) {
  AssetStore assets;
  auto clip = std::make_unique<AudioClip>();
  clip->SetName("Click");
  assets.Add(std::move(clip));
  MemoryLog log;
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
  {
    frontend::AudioDevice audio(assets, log);
    EXPECT_FALSE(audio.Open());
    audio.Play("Click");
    audio.Play("Missing");
    audio.SetMuted(true);
    EXPECT_TRUE(audio.Muted());
    audio.Stop();
  }
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("sound is off"), std::string::npos);
}

}  // namespace
}  // namespace hw
