/*
 * Exercises sounds, refusal shakes, engine and music loops, the animator switch, the billboard and
 * toasts in a headless game that records sounds. The Cues fixture supplies a sound player with a
 * source, music and engine clips, and each test adds the cue clips it needs. Tests call the
 * player, move time on with Frame, then read the recorded sounds and loops. Frame matters because
 * cue gaps and pitch steps depend on game time, and the loops are updated during a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "core/Feedback.h"
#include "core/Values.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/render/AudioClip.h"
#include "platform/render/Camera.h"
#include "platform/services/HeadlessServices.h"
#include "platform/ui/RectTransform.h"
#include "support/SpineFixture.h"

namespace hw {
namespace {

// Two stages are covered: first no player in the scene, then a player without a source. Neither
// may throw or play.
TEST(SoundPlayer, ClassLevelCallsWithoutAPlayerOrASourceDoNothing) {
  Game game;
  Scene& scene = game.NewScene("empty");
  AudioClip clip;
  AudioPlayer::Play(&clip);
  AudioPlayer::Stop();
  scene.CreateObject("Sound").AddComponent<AudioPlayer>();  // no source
  ASSERT_NE(AudioPlayer::Instance(), nullptr);
  AudioPlayer::Play(&clip);
  AudioPlayer::Stop();
  AudioPlayer::Instance()->ChangeMute();
  AudioPlayer::Instance()->OnVictory();
  EXPECT_TRUE(static_cast<RecordingAudio&>(game.Audio()).played.empty());
  // ChangeMute works without a source as well: the setting goes from off to on and is stored.
  EXPECT_EQ(PrefFlags::GetBool(game.Prefs(), AudioPlayer::kMuteKey), true);
}

// A level's sound player with a clip for each moment, the music and the engine.
struct Cues : ::testing::Test {
  // The order of the members matters. Each initializer uses the ones above it, and the game,
  // declared first, is destroyed last.
  Game game;
  Scene& scene = game.NewScene("level");
  GameObject& sound = scene.CreateObject("Sound");
  AudioSource& source = *sound.AddComponent<AudioSource>();
  AudioPlayer& player = *sound.AddComponent<AudioPlayer>();
  AudioClip* music = test::AddAsset<AudioClip>(game, "Music");
  AudioClip* engine = test::AddAsset<AudioClip>(game, "Engine");

  // Cue clips are left unset here, so a cue stays silent until a test gives it a clip.
  void SetUp() override {
    player.audioSource = &source;
    player.musicAudioClip = music;
    player.engineAudioClip = engine;
  }
  RecordingAudio& Audio() { return static_cast<RecordingAudio&>(game.Audio()); }
  std::vector<float> Pitches() const {
    std::vector<float> p;
    for (const auto& s : static_cast<RecordingAudio&>(const_cast<Game&>(game).Audio()).sounds)
      p.push_back(s.pitch);
    return p;
  }
};

// Each row ties a cue to the player field that holds its clip, through a pointer to member.
TEST_F(Cues, EachMomentPlaysItsOwnClipAndAMomentWithoutOneIsSilent) {
  const struct {
    Cue cue;
    AudioClip* AudioPlayer::*field;
  } table[] = {
      {Cue::Refusal, &AudioPlayer::refusalAudioClip},
      {Cue::WoodLoad, &AudioPlayer::woodLoadAudioClip},
      {Cue::StoneLoad, &AudioPlayer::stoneLoadAudioClip},
      {Cue::Full, &AudioPlayer::fullAudioClip},
      {Cue::Piece, &AudioPlayer::pieceAudioClip},
      {Cue::SiteComplete, &AudioPlayer::siteCompleteAudioClip},
      {Cue::Win, &AudioPlayer::winAudioClip},
      {Cue::Coin, &AudioPlayer::coinAudioClip},
      {Cue::Payment, &AudioPlayer::paymentAudioClip},
      {Cue::Product, &AudioPlayer::productAudioClip},
      {Cue::Purchase, &AudioPlayer::purchaseAudioClip},
  };
  // A cue added without a row here stops the build, so it cannot go untested.
  static_assert(std::size(table) == kCueCount, "a row per cue");
  for (const auto& row : table) {
    const std::string name = "Clip" + std::to_string(int(row.cue));
    // Played first without a clip, then again with one in the same frame. The second is heard, so
    // a silent play does not start the cue's 40 ms gap.
    AudioPlayer::Play(row.cue);
    player.*row.field = test::AddAsset<AudioClip>(game, name);
    AudioPlayer::Play(row.cue);
  }
  ASSERT_EQ(Audio().played.size(), kCueCount) << "each silent once, heard once";
  // Clip names carry the cue's number, so this also requires the rows to follow the enum's order
  // from 0.
  for (size_t i = 0; i < kCueCount; ++i) EXPECT_EQ(Audio().played[i], "Clip" + std::to_string(i));
}

// Each cue keeps its own gap. Coin is heard at 0 ms, dropped in the same frame and at 30 ms, and
// heard again at 50 ms.
TEST_F(Cues, TheSameCueWithinFortyMillisecondsIsHeardOnce) {
  player.coinAudioClip = test::AddAsset<AudioClip>(game, "Coin");
  player.productAudioClip = test::AddAsset<AudioClip>(game, "Product");
  game.Frame(1.0f);
  AudioPlayer::Play(Cue::Coin);
  AudioPlayer::Play(Cue::Coin);     // the same frame: once
  AudioPlayer::Play(Cue::Product);  // another cue is heard
  game.Frame(0.03f);
  // Dropped, and it does not restart the gap. The next call comes only 20 ms later and is heard,
  // because the gap runs from the last sound heard.
  AudioPlayer::Play(Cue::Coin);
  game.Frame(0.02f);
  AudioPlayer::Play(Cue::Coin);  // 50 ms after the first
  EXPECT_EQ(Audio().played, (std::vector<std::string>{"Coin", "Product", "Coin"}));
}

// Each call raises the pitch by a factor of 2^(1/12). The first plays at 1, the thirteenth reaches
// 2^(12/12) = 2, and the two after it stay there.
TEST_F(Cues, AQuickerPaceRaisesARisingCueByASemitoneUpToAnOctave) {
  player.pieceAudioClip = test::AddAsset<AudioClip>(game, "Piece");
  game.Frame(1.0f);
  for (int i = 0; i < 15; ++i) {
    AudioPlayer::PlayRising(Cue::Piece);
    game.Frame(0.1f);  // within the window
  }
  // Together with the loop's last 0.1 s this leaves 1.1 s without a call, which ends the climb, so
  // the sixteenth sound is back at pitch 1.
  game.Frame(1.0f);  // a pause
  AudioPlayer::PlayRising(Cue::Piece);
  const std::vector<float> p = Pitches();
  ASSERT_EQ(p.size(), 16u);
  for (int i = 0; i <= AudioPlayer::kRisingSteps; ++i)
    EXPECT_NEAR(p[size_t(i)], std::pow(2.0f, float(i) / 12.0f), 1e-4f) << i;
  EXPECT_FLOAT_EQ(p[13], 2.0f) << "an octave at most";
  EXPECT_FLOAT_EQ(p[15], 1.0f) << "after a pause, from its own pitch";
}

// A call inside the gap makes no sound but still counts as a step. The second sound heard is
// therefore the third call, at 2^(2/12), about 1.12.
TEST_F(Cues, ARisingCueQuickerThanItsGapClimbsUnheard) {
  player.pieceAudioClip = test::AddAsset<AudioClip>(game, "Piece");
  game.Frame(1.0f);
  AudioPlayer::PlayRising(Cue::Piece);
  game.Frame(0.02f);
  AudioPlayer::PlayRising(Cue::Piece);  // 20 ms later: a step, unheard
  game.Frame(0.04f);
  AudioPlayer::PlayRising(Cue::Piece);  // 60 ms after the last heard
  const std::vector<float> p = Pitches();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_NEAR(p[1], std::pow(2.0f, 2.0f / 12.0f), 1e-4f) << "two steps up";
}

// The button moves by its anchored position and the crate, which has no RectTransform, by its
// local position. Three refusals in one frame share a single buzz.
TEST_F(Cues, ARefusedItemShakesSidewaysAndComesBackToWhereItWas) {
  player.refusalAudioClip = test::AddAsset<AudioClip>(game, "Buzz");
  GameObject& button = scene.CreateObject("Price");
  auto* rect = button.AddComponent<RectTransform>();
  rect->SetAnchoredPosition({40, 25});
  GameObject& crate = scene.CreateObject("Crate");
  crate.transform().SetLocalPosition({1, 2, 3});
  GameObject& gone = scene.CreateObject("Gone");
  game.Frame(0.02f);
  AudioPlayer::Refuse(&button);
  AudioPlayer::Refuse(&crate);
  AudioPlayer::Refuse(&gone);
  // Destroyed while its shake is running, so the frames below also check that the shake copes with
  // an object that has gone.
  scene.Destroy(gone);
  float widest = 0, highest = 0;
  // 20 frames of 0.02 s give 0.4 s, enough for the shake to end. The positions are then compared
  // exactly, so no small offset may remain.
  for (int i = 0; i < 20; ++i) {
    game.Frame(0.02f);
    widest = std::max(widest, std::abs(rect->AnchoredPosition().x - 40));
    highest = std::max(highest, std::abs(rect->AnchoredPosition().y - 25));
  }
  EXPECT_EQ(Audio().played, std::vector<std::string>{"Buzz"}) << "one buzz for one moment";
  // The frames sample the swing and may miss its peak, so the test asks for 30% of the shake
  // distance at least and the full distance at most.
  EXPECT_GT(widest, player.shakeDistance * 0.3f);
  EXPECT_LE(widest, player.shakeDistance);
  EXPECT_EQ(highest, 0.0f) << "sideways only";
  EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(40, 25));
  EXPECT_EQ(crate.transform().LocalPosition(), glm::vec3(1, 2, 3));
}

TEST_F(Cues, TheEngineFollowsTheTrucksSpeedOnceTheGameHasStarted) {
  // A speed set before the start must not start the engine loop, while the music does not wait.
  AudioPlayer::SetEngineSpeed(3);
  game.Frame(0.02f);
  EXPECT_FALSE(Audio().loops.count("engine")) << "the truck waits for the start";
  EXPECT_TRUE(Audio().loops.count("music")) << "music from the first frame";
  player.OnGameStart();
  // k is the speed as a share of the top speed, held at 1: three times the top speed still gives
  // 1. Pitch and volume go in a straight line from idle to top, so half speed gives the midpoint
  // of each.
  const struct {
    float speed, k;
  } table[] = {{0, 0}, {player.engineTopSpeed / 2, 0.5f}, {player.engineTopSpeed * 3, 1}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.speed);
    AudioPlayer::SetEngineSpeed(row.speed);
    game.Frame(0.02f);
    const RecordingAudio::Loop& loop = Audio().loops.at("engine");
    EXPECT_EQ(loop.clip, "Engine");
    EXPECT_FLOAT_EQ(loop.pitch, player.engineIdlePitch +
                                    (player.engineTopPitch - player.engineIdlePitch) * row.k);
    EXPECT_FLOAT_EQ(loop.volume, player.engineIdleVolume +
                                     (player.engineTopVolume - player.engineIdleVolume) * row.k);
  }
  EXPECT_EQ(std::count(Audio().calls.begin(), Audio().calls.end(), "loop:engine:Engine"), 1)
      << "started once, then retuned";
}

// A win clip is set, so the silence checked below comes from the mute or the victory and not from
// a missing clip.
TEST_F(Cues, TheSoundSettingAndTheVictorySilenceTheLoopsAndTheOneShots) {
  player.winAudioClip = test::AddAsset<AudioClip>(game, "Win");
  player.OnGameStart();
  game.Frame(0.02f);
  ASSERT_EQ(Audio().loops.size(), 2u);
  // The loops are checked after a frame, which is when they follow the setting. Unmuting brings
  // both back the same way.
  player.ChangeMute();
  game.Frame(0.02f);
  AudioPlayer::Play(Cue::Win);
  EXPECT_TRUE(Audio().loops.empty());
  EXPECT_TRUE(Audio().played.empty());
  player.ChangeMute();
  game.Frame(0.02f);
  EXPECT_EQ(Audio().loops.size(), 2u) << "back with the sound";
  // Victory silences the player by a state of its own. Several frames follow to show that the
  // loops do not start again, and the mute setting stays off.
  player.OnVictory();
  for (int i = 0; i < 3; ++i) game.Frame(0.02f);
  player.OnVictoryNear();
  EXPECT_TRUE(Audio().loops.empty());
  EXPECT_TRUE(Audio().played.empty());
  EXPECT_FALSE(player.SettingMute()) << "the victory leaves the setting";
}

// Three frames of 0.25 s move the clock on first, so a sound stamped with zero would not pass.
TEST_F(Cues, EverySoundCarriesTheGameTimeOfItsFrame) {
  player.coinAudioClip = test::AddAsset<AudioClip>(game, "Coin");
  for (int i = 0; i < 3; ++i) game.Frame(0.25f);
  AudioPlayer::Play(Cue::Coin);
  ASSERT_EQ(Audio().sounds.size(), 1u);
  EXPECT_DOUBLE_EQ(Audio().sounds[0].time, game.TimeExact());
}

TEST(AnimatorSwitch, TheStateMachineRunsExactlyWhileIsActiveHolds) {
  Game game;
  Scene& scene = game.NewScene("switch");
  GameObject& o = scene.CreateObject("Machine");
  // The object is inactive while the components are added and isActive is cleared, so the switch
  // already reads false when the object is first activated.
  o.SetActive(false);
  auto* anim = o.AddComponent<Animator>();
  auto* activator = o.AddComponent<AnimatorActivator>();
  activator->isActive = false;
  o.SetActive(true);
  EXPECT_FALSE(anim->Enabled());  // applied when created
  activator->isActive = true;     // keyed by an animation
  // Changing the flag does nothing by itself. The activator passes it to the Animator during the
  // next frame.
  EXPECT_FALSE(anim->Enabled());
  game.Frame(0.1f);
  EXPECT_TRUE(anim->Enabled());  // from the next frame

  GameObject& bare = scene.CreateObject("NoMachine");
  bare.AddComponent<AnimatorActivator>()->isActive = false;
  game.Frame(0.1f);  // nothing to switch: nothing happens
}

TEST(FacingTheCamera, ABillboardTurnsWithTheMainCameraAndKeepsStillWithoutOne) {
  Game game;
  Scene& scene = game.NewScene("labels");
  GameObject& label = scene.CreateObject("Label");
  label.AddComponent<Billboard>();
  // A turn of 30 degrees makes a reset to no rotation visible when there is no camera.
  label.transform().SetEulerAngles({0, 30, 0});
  const glm::quat before = label.transform().Rotation();
  game.Frame(0.1f);
  EXPECT_EQ(label.transform().Rotation(), before);

  GameObject& camera = scene.CreateObject("Main Camera");
  // The billboard starts to turn once a camera with this tag is in the scene.
  camera.SetTag("MainCamera");
  camera.AddComponent<Camera>();
  camera.transform().SetEulerAngles({55, 0, 0});
  game.Frame(0.1f);
  // Forward directions are compared: the label takes the camera's direction and does not aim at
  // the camera's position.
  const glm::vec3 f = label.transform().Forward(), c = camera.transform().Forward();
  EXPECT_NEAR(f.x, c.x, 1e-4f);
  EXPECT_NEAR(f.y, c.y, 1e-4f);
  EXPECT_NEAR(f.z, c.z, 1e-4f);
}

TEST(ToastQueue, ShowWithoutAManagerDoesNothing) {
  // A precondition: no toast manager may be left over from another test, or the call below would
  // reach it.
  ASSERT_EQ(ToastManager::Instance(), nullptr);
  ToastManager::Show("Truck is full!");  // called from sequences: no throw, nothing kept
  EXPECT_EQ(ToastManager::Instance(), nullptr);
}

}  // namespace
}  // namespace hw
