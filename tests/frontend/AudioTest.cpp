/*
 * Checks sound from recipe to written samples. The first tests synthesize or decode clips straight
 * into float buffers and measure them by two means, the largest absolute sample and the number of
 * sign changes, which stand for loudness and pitch. The later ones drive an AudioDevice through a
 * clock they set themselves while SDL's disk driver writes the mix to a raw file, which is read
 * back once the device is gone. There a time in seconds times the sample rate is an index into the
 * file, so starts, ends and silences can be checked at their place.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "frontend/AudioDevice.h"
#include "frontend/SoundBank.h"
#include "frontend/Synth.h"
#include "platform/engine/AssetStore.h"
#include "platform/render/AudioClip.h"
#include "platform/services/HeadlessServices.h"

namespace hw {
namespace {

// A low rate keeps the buffers small: half a second is 4000 samples. The tones synthesized at it
// reach 880 Hz, well below the 4000 Hz limit of this rate.
constexpr int kRate = 8000;

// Compares each sample in [from, to) with the one before it, starting at the pair (from, from +
// 1). Zero counts as not negative, so pure silence gives 0 crossings, and a tone of f Hz gives
// about 2 * f per second.
int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to && i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

// The range is cut at the end of the buffer. An empty range, or one wholly past the end, gives 0
// just as silence does, so a check for silence says nothing about the length.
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
  // Compares the last quarter with the first. A steady glide from 440 to 880 Hz averages about 495
  // Hz in the first and 825 Hz in the last, a ratio near 1.67, so 1.5 leaves some room.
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
  // The gap runs from start to start and repeats counts all the notes: the second begins at 0.2 s
  // and lasts 0.1 s, so the whole is 0.3 s, not 0.4 s.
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
  // Exact equality, so the noise must come from a sequence that starts afresh with each call; a
  // generator carrying its state over would fail here.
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
  // Naming a driver SDL does not have makes opening fail on a machine with a sound card too.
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
  // The hint is global to the process, so it is cleared for the tests that run after this one.
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  // One line covers the failed opening and both plays; even the unknown clip name adds none.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("sound is off"), std::string::npos);
}

TEST(Synth, AMelodyPlaysItsNotesInTimeAndRestsOnADash) {
  AudioClip tune;
  tune.waveform = Waveform::Sine;
  tune.frequency = 400;
  tune.duration = 0.2f;
  tune.repeatGap = 0.25f;
  tune.volume = 0.5f;
  // Each word takes one step of repeatGap, and a number is semitones above the frequency: 400 Hz
  // at 0 s, 800 Hz at 0.25 s, a rest at 0.5 s and 400 Hz again at 0.75 s.
  tune.melody = "0 12 - 0";
  EXPECT_FLOAT_EQ(tune.Length(), 1.0f) << "a whole step after the last note: it loops in time";
  const std::vector<float> s = frontend::Synthesize(tune, kRate);
  ASSERT_EQ(s.size(), size_t(kRate));
  const auto at = [](float t) { return size_t(t * kRate); };
  // The window keeps clear of the note's edges, where the attack and release make the signal
  // faint: 0.15 s of 400 Hz has 120 crossings.
  EXPECT_NEAR(ZeroCrossings(s, at(0.02f), at(0.17f)), 2 * 400 * 0.15, 6);
  EXPECT_NEAR(ZeroCrossings(s, at(0.27f), at(0.42f)), 2 * 800 * 0.15, 6) << "an octave up";
  EXPECT_LT(Peak(s, at(0.5f), at(0.75f)), 1e-6f) << "the rest";
  EXPECT_GT(Peak(s, at(0.77f), at(0.9f)), 0.3f);
}

TEST(AudioClipMelody, AWordThatIsNoNoteIsSkippedAndNamed) {
  AudioClip tune;
  tune.melody = "0 4 x 7 -";
  std::string bad;
  const auto notes = tune.Notes(&bad);
  // Five words give four entries. The bad word leaves no gap, so 7 moves up to index 2, while the
  // dash keeps its step as an empty optional.
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(*notes[2], 7.0f);
  EXPECT_FALSE(notes[3].has_value());
  EXPECT_EQ(bad, "x");
}

// The recordings the build carries (content/sounds, listed in its README).
TEST(SoundBank, EveryShippedRecordingDecodesTrimmedToItsClipsPeak) {
  for (const char* stem : {"audio-volume-change", "bell", "complete", "device-added",
                           "dialog-information", "message"}) {
    SCOPED_TRACE(stem);
    const frontend::EmbeddedSound* sound = frontend::FindEmbeddedSound(stem);
    ASSERT_NE(sound, nullptr) << "the build embeds content/sounds/" << stem << ".oga";
    std::string error;
    // The whole recording, untrimmed and at its own level, is the measure for the clip's samples
    // below.
    const std::vector<float> raw =
        frontend::DecodeOggVorbis(sound->data, sound->size, 44100, &error);
    ASSERT_FALSE(raw.empty()) << error;
    AudioClip clip;
    clip.sound = stem;
    clip.volume = 0.4f;
    MemoryLog log(false);
    const std::vector<float> s = frontend::ClipSamples(stem, clip, 44100, log);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_NEAR(Peak(s, 0, s.size()), 0.4f, 1e-4f);
    EXPECT_LT(s.size(), raw.size() + 1);
    // The lead-in level applies to the raw recording, so it is scaled by the same gain as the
    // samples: with a raw peak of 0.8 the gain is 0.4 / 0.8, and half the level is enough. The 4
    // ms window is wider than the 2 ms kept before the first loud sample.
    EXPECT_GE(Peak(s, 0, size_t(0.004 * 44100)),
              frontend::kLeadInLevel * 0.4f / Peak(raw, 0, raw.size()))
        << "it starts at once";
  }
}

TEST(SoundBank, AQuietLeadInIsCutToTwoMillisecondsAndAQuietSoundIsKept) {
  std::vector<float> s(1000, 0.0f);
  s[500] = 0.5f;
  frontend::TrimLeadIn(s, 10000);  // 2 ms: 20 samples
  // The first loud sample is at 500 and 20 are kept before it, so 480 go and 520 remain, with the
  // loud one now at index 20.
  ASSERT_EQ(s.size(), 520u);
  EXPECT_EQ(s[20], 0.5f);
  // No sample here is loud enough to mark a start, and the buffer must then stay whole rather than
  // be trimmed to nothing.
  std::vector<float> hush(100, 0.001f);
  frontend::TrimLeadIn(hush, 10000);
  EXPECT_EQ(hush.size(), 100u);
}

TEST(SoundBank, AMissingOrBrokenRecordingIsNamedAndItsRecipePlays) {
  const unsigned char junk[] = {'n', 'o', 't', ' ', 'o', 'g', 'g'};
  std::string error;
  EXPECT_TRUE(frontend::DecodeOggVorbis(junk, sizeof junk, 44100, &error).empty());
  EXPECT_FALSE(error.empty());
  AudioClip clip;
  clip.sound = "no-such-recording";
  clip.melody = "0 oops";
  MemoryLog log(false);
  const std::vector<float> s = frontend::ClipSamples("Chime", clip, kRate, log);
  EXPECT_EQ(s, frontend::Synthesize(clip, kRate));
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[0].find("Chime: no recording \"no-such-recording\""), std::string::npos);
  EXPECT_NE(log.lines[1].find("\"oops\""), std::string::npos);
}

// The mixer under SDL's disk driver, which it keeps to the clock it is given: one-shots at
// their pitch and volume on their sample, a loop retuned, and a limiter over a pile-up.
struct DiskMix : ::testing::Test {
  // The process id keeps test processes running side by side from writing to the same file.
  std::string file = ::testing::TempDir() + "hw_diskmix_" + std::to_string(getpid()) + ".raw";
  AssetStore assets;
  MemoryLog log{false};

  // The driver is chosen through the environment, so this must run before a test constructs its
  // AudioDevice. A delay of 0 lets the driver write without waiting in real time.
  void SetUp() override {
    Add("Tone", 1000, 0.1f, 0.5f);
    Add("Hum", 100, 1.0f, 0.5f);
    Add("Loud", 300, 0.5f, 1.0f);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
  }
  void TearDown() override { std::remove(file.c_str()); }
  // Without attack and release a clip is at full level from its start to its end, so the tests can
  // look for sound or silence within a few samples of either edge.
  void Add(const char* name, float hz, float seconds, float volume) {
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(name);
    clip->frequency = hz;
    clip->duration = seconds;
    clip->attack = 0.0f;
    clip->release = 0.0f;
    clip->volume = volume;
    assets.Add(std::move(clip));
  }
  // Takes the file as raw floats in the machine's own byte order and drops an incomplete one at
  // the end. A file that cannot be opened gives an empty vector.
  std::vector<float> Read() {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> s(b.size() / sizeof(float));
    std::copy_n(b.data(), s.size() * sizeof(float), reinterpret_cast<char*>(s.data()));
    return s;
  }
};

constexpr int kDiskRate = frontend::AudioDevice::kSampleRate;

TEST_F(DiskMix, OneShotsStartOnTheirClockSampleAtTheirPitchAndVolume) {
  {
    // The inner scope destroys the device before Read opens the file.
    frontend::AudioDevice audio(assets, log);
    ASSERT_TRUE(audio.KeepsToGameClock());
    // A sound starts at the clock last set, so the clock is moved first and Play called after it.
    // The final SetClock carries the mix past the end of the second tone.
    audio.SetClock(0.2);
    audio.Play("Tone", 1.0f, 1.0f);
    audio.SetClock(0.5);
    audio.Play("Tone", 2.0f, 0.5f);
    audio.SetClock(0.8);
  }
  const std::vector<float> s = Read();
  ASSERT_GE(s.size(), size_t(0.8 * kDiskRate));
  const auto at = [](double t) { return size_t(t * kDiskRate); };
  EXPECT_EQ(Peak(s, 0, at(0.2)), 0.0f) << "nothing before its sample";
  EXPECT_GT(Peak(s, at(0.2), at(0.2) + 3), 0.0f) << "sounding from its sample on";
  const float gain = frontend::AudioDevice::kMasterGain;
  EXPECT_NEAR(Peak(s, at(0.2), at(0.3)), 0.5f * gain, 0.01f);
  EXPECT_NEAR(ZeroCrossings(s, at(0.21), at(0.29)), 2 * 1000 * 0.08, 4);
  EXPECT_EQ(Peak(s, at(0.3) + 2, at(0.5)), 0.0f);
  EXPECT_NEAR(Peak(s, at(0.5), at(0.55)), 0.25f * gain, 0.01f) << "at half volume";
  EXPECT_NEAR(ZeroCrossings(s, at(0.505), at(0.545)), 2 * 2000 * 0.04, 4) << "an octave up";
  EXPECT_EQ(Peak(s, at(0.55) + 2, at(0.8)), 0.0f) << "twice as fast: half as long";
}

TEST_F(DiskMix, ALoopKeepsGoingRetunesAndFadesOutWhenStoppedOrMuted) {
  {
    frontend::AudioDevice audio(assets, log);
    audio.SetLoop("engine", "Hum", 1.0f, 1.0f);
    audio.SetClock(1.5);  // longer than the clip: it loops
    // The same key with a new pitch and volume changes the loop already playing; the step check at
    // the end of the test covers this moment.
    audio.SetLoop("engine", "Hum", 2.0f, 0.5f);
    audio.SetClock(2.0);
    audio.StopLoop("engine");
    audio.SetClock(2.5);
    audio.SetLoop("music", "Hum", 1.0f, 1.0f);
    audio.SetClock(3.0);
    audio.SetMuted(true);
    audio.SetLoop("music", "Hum", 1.0f, 1.0f);  // muted: not started again
    audio.SetClock(3.5);
  }
  const std::vector<float> s = Read();
  const auto at = [](double t) { return size_t(t * kDiskRate); };
  const float gain = frontend::AudioDevice::kMasterGain;
  EXPECT_NEAR(Peak(s, at(1.1), at(1.4)), 0.5f * gain, 0.02f) << "past the clip's end";
  EXPECT_NEAR(ZeroCrossings(s, at(1.1), at(1.4)), 2 * 100 * 0.3, 3);
  EXPECT_NEAR(Peak(s, at(1.6), at(1.9)), 0.25f * gain, 0.02f);
  EXPECT_NEAR(ZeroCrossings(s, at(1.6), at(1.9)), 2 * 200 * 0.3, 3);
  // The window opens 50 ms after the stop, which leaves time for the fade.
  EXPECT_EQ(Peak(s, at(2.05), at(2.48)), 0.0f) << "stopped";
  EXPECT_GT(Peak(s, at(2.6), at(2.9)), 0.3f) << "from the last whole block before its clock";
  EXPECT_EQ(Peak(s, at(3.05), at(3.5)), 0.0f) << "muted";
  // This second holds both the wrap at the clip's end, 1.0 s, and the retune at 1.5 s. A sine at
  // either setting moves less than 0.01 from one sample to the next, so a break in the wave stands
  // out against 0.05.
  for (size_t i = at(1.0); i + 1 < at(2.0); ++i)
    ASSERT_LT(std::abs(s[i + 1] - s[i]), 0.05f) << "no click at " << double(i) / kDiskRate;
}

TEST_F(DiskMix, APileUpOfLoudSoundsIsLimitedBelowFullScale) {
  {
    frontend::AudioDevice audio(assets, log);
    // All voices start on the same sample with the same clip, so their waves add up peak on peak,
    // the hardest case for the limiter.
    for (int i = 0; i < frontend::AudioDevice::kVoices; ++i) audio.Play("Loud", 1.0f, 1.0f);
    audio.SetClock(0.6);
  }
  const std::vector<float> s = Read();
  const float peak = Peak(s, 0, s.size());
  EXPECT_LE(peak, frontend::AudioDevice::kHeadroom);
  // The limiter must not overdo it either: the mix stays loud.
  EXPECT_GT(peak, 0.8f);
}

}  // namespace
}  // namespace hw
