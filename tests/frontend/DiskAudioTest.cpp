// Level 1 heard as a player hears it: the scripted run of the clearing played through the window
// build with SDL's disk audio driver, and the raw file it writes read back. The same script run
// headless gives, through RecordingAudio, the game time at which each moment asked for its
// sound; the mixer keeps to the game's clock under the disk driver, so the file's sample n is
// game time n / 44100 and every moment's sound must start on its own sample.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "frontend/AudioDevice.h"
#include "platform/engine/Game.h"
#include "platform/services/HeadlessServices.h"

namespace hw {
namespace {

namespace fs = std::filesystem;
constexpr int kRate = frontend::AudioDevice::kSampleRate;

std::string Script(const std::string& name) {
  return std::string(HW_FIXTURES_DIR) + "/../scenarios/" + name;
}

// The first difference of `s`: a simple high-pass.
std::vector<float> Edges(const std::vector<float>& s) {
  std::vector<float> d(s.size(), 0.0f);
  for (size_t i = 1; i < s.size(); ++i) d[i] = s[i] - s[i - 1];
  return d;
}

double Rms(const std::vector<float>& s, double from, double to) {
  const long a = std::max(0L, long(from * kRate)), b = std::min(long(s.size()), long(to * kRate));
  if (b <= a) return 0.0;
  double sum = 0;
  for (long i = a; i < b; ++i) sum += double(s[size_t(i)]) * double(s[size_t(i)]);
  return std::sqrt(sum / double(b - a));
}

// An onset at `t`: in the 10 ms from t the sound is clearly louder than in the 10 ms before,
// measured on its rate of change (a first difference, which keeps a click's edge and drops
// the low hum of the engine and the music under every moment).
constexpr double kWindow = 0.010;
constexpr double kRise = 1.3;
bool OnsetAt(const std::vector<float>& s, double t, double* before = nullptr,
             double* after = nullptr) {
  const double b = Rms(s, t - kWindow, t), a = Rms(s, t, t + kWindow);
  if (before) *before = b;
  if (after) *after = a;
  return a > b * kRise + 0.0005;
}

// One run of a script both ways from fresh stores: what the game asked the audio output for
// (headless) and what SDL's disk driver wrote (the window, offscreen, the driver as fast as the
// game goes).
struct Heard {
  RecordingAudio asked;
  std::vector<float> file;
};

Heard Play(const std::string& script, int frames) {
  Heard heard;
  const std::string dir = ::testing::TempDir() + "hw_DiskAudio_" + std::to_string(getpid()) + "_" +
                          fs::path(script).stem().string();
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    GameOptions options;
    options.persistent = false;
    options.echoLog = false;
    std::vector<std::string> errors;
    auto session = GameSession::Create(options, errors);
    EXPECT_TRUE(session) << (errors.empty() ? "" : errors.front());
    if (!session) return heard;
    ScenarioOptions run;
    run.scene = "boot";
    run.frames = frames;
    run.inputFile = Script(script);
    std::ostringstream out, err;
    EXPECT_EQ(RunScenario(*session, run, out, err), 0) << err.str();
    heard.asked = static_cast<RecordingAudio&>(session->GetGame().Audio());
  }
  const std::string file = dir + "/sound.raw";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  std::vector<std::string> args = {"haulwright",           "--scene", "boot",         "--frames",
                                   std::to_string(frames), "--input", Script(script), "--data-dir",
                                   dir + "/data"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  EXPECT_EQ(RunCommandLine(int(argv.size()), argv.data()), 0);
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  heard.file.resize(bytes.size() / sizeof(float));
  std::copy_n(bytes.data(), heard.file.size() * sizeof(float),
              reinterpret_cast<char*>(heard.file.data()));
  fs::remove_all(dir);
  return heard;
}

// The clock of the first audio call `call` ("mute"); -1 when there is none.
double FirstCall(const RecordingAudio& asked, const std::string& call) {
  for (size_t i = 0; i < asked.calls.size(); ++i)
    if (asked.calls[i] == call) return asked.callClocks[i];
  return -1.0;
}

// From `from` on (the block being mixed then may still carry sound: one block and a frame
// later), the file holds nothing but zeros.
void ExpectSilentFrom(const std::vector<float>& file, double from) {
  const double quiet = from + double(frontend::AudioDevice::kBlock) / kRate + 1.0 / 60.0;
  const double end = double(file.size()) / kRate;
  ASSERT_GT(end, quiet + 0.5) << "the run goes on after it";
  EXPECT_EQ(Rms(file, quiet, end), 0.0) << "sound after " << quiet << " s";
}

class DiskAudio : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { level = new Heard(Play("sound_clearing.jsonl", kLevelFrames)); }
  static void TearDownTestSuite() {
    delete level;
    level = nullptr;
  }
  static constexpr int kLevelFrames = 1700;  // sound_clearing.jsonl: the victory at about 1500
  static Heard* level;
};
Heard* DiskAudio::level = nullptr;

// The moments of level 1, each by the clips it sounds with (content/assets/audio.json).
struct Moment {
  const char* name;
  std::set<std::string> clips;
};
const Moment kMoments[] = {
    {"the truck starts", {"TruckStart"}},
    {"a button", {"Click"}},
    {"a tree is cut", {"Cut"}},
    {"a log lands on the trailer", {"WoodLoad"}},
    {"the truck is full", {"Full"}},
    {"a piece lands in the site", {"PieceLand"}},
    {"the site is complete", {"SiteComplete"}},
    {"the level is won", {"Victory"}},
};

TEST_F(DiskAudio, EveryMomentOfLevelOneStartsASoundOnItsFrameAndNoneClips) {
  const RecordingAudio& heard = level->asked;
  const std::vector<float>& file = level->file;
  ASSERT_GE(double(file.size()), (kLevelFrames - 1) / 60.0 * kRate)
      << "the recording reaches the last frame";
  const std::vector<float> edges = Edges(file);

  // Where overlapping sounds meet (the quick rounds of logs and pieces) an onset can hide under
  // the one before: every moment sounds at its first occasion, and at most of the others.
  for (const Moment& m : kMoments) {
    int asked = 0, found = 0;
    double firstAt = -1, before = 0, after = 0;
    double lastAt = -1;
    for (const RecordingAudio::Sound& s : heard.sounds) {
      if (!m.clips.count(s.clip) || s.time == lastAt) continue;
      lastAt = s.time;
      const bool onset =
          OnsetAt(edges, s.time, asked == 0 ? &before : nullptr, asked == 0 ? &after : nullptr);
      if (asked == 0) firstAt = s.time;
      ++asked;
      found += onset;
    }
    SCOPED_TRACE(m.name);
    ASSERT_GT(asked, 0) << "the headless run asked for no sound";
    EXPECT_TRUE(OnsetAt(edges, firstAt))
        << "nothing starts at " << firstAt << " s (frame " << std::lround(firstAt * 60) << "): rms "
        << before << " before, " << after << " after";
    EXPECT_GE(found * 4, asked * 3) << found << " of " << asked << " onsets found";
  }

  float peak = 0;
  for (float v : file) peak = std::max(peak, std::abs(v));
  EXPECT_LT(peak, 0.99f) << "a sample at full scale: the mix clipped";
  EXPECT_GT(peak, 0.2f) << "the level was hardly heard";
}

TEST_F(DiskAudio, TheWinSoundsInTheFiveSecondsBeforeTheVictorySilencesTheLevel) {
  const RecordingAudio& heard = level->asked;
  double winAt = -1;
  for (const RecordingAudio::Sound& s : heard.sounds)
    if (s.clip == "Victory") winAt = s.time;
  const double silentFrom = FirstCall(heard, "mute");
  ASSERT_GT(winAt, 0);
  EXPECT_NEAR(silentFrom - winAt, 5.0, 0.1) << "the victory mutes the level 5 s after the win";
  EXPECT_GT(Rms(level->file, winAt, silentFrom), 0.01) << "the win and the music before it";
  ExpectSilentFrom(level->file, silentFrom);
}

// settings_buttons.jsonl: the start tap, the gear, then the sound button (frame 26) and the
// vibration button. Music and engine play until the sound goes off; nothing after, not even
// the vibration button's click.
TEST(DiskAudioMute, TheSoundSettingSilencesTheMusicTheEngineAndEveryButton) {
  const Heard heard = Play("settings_buttons.jsonl", 150);
  const double mutedAt = FirstCall(heard.asked, "mute");
  ASSERT_GT(mutedAt, 0.3) << "the sound button mutes the output";
  EXPECT_GT(Rms(heard.file, 0.3, mutedAt), 0.005) << "music and engine before";
  ExpectSilentFrom(heard.file, mutedAt);
}

// The mix keeps to the game's clock, not to either thread's speed: the same run twice writes
// the same samples, loops and all (open_settings.jsonl: the start, the engine and the music,
// the gear's click).
TEST(DiskAudioMute, TheSameScriptWritesTheSameFile) {
  constexpr int kFrames = 90;
  const Heard first = Play("open_settings.jsonl", kFrames);
  const Heard second = Play("open_settings.jsonl", kFrames);
  // past the game's last clock the driver goes on writing until it is closed: not the game's
  const size_t n = size_t(kFrames / 60.0 * kRate);
  ASSERT_GE(first.file.size(), n);
  ASSERT_GE(second.file.size(), n);
  EXPECT_GT(Rms(first.file, 0.3, 1.5), 0.01);
  EXPECT_TRUE(std::equal(first.file.begin(), first.file.begin() + long(n), second.file.begin()));
}

}  // namespace
}  // namespace hw
