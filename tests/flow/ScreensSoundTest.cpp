/*
 * Drives the sound and vibration settings, the settings block and animation-triggered audio by
 * calling component methods directly, with no touches involved. SetUp registers a scene source
 * that rebuilds every object on each load, so entering "lvB" after "lvA" shows what outlives a
 * scene. That state sits in the world: the preference store, the haptics and the recorded audio.
 * The accessors look their component up by path on each call, so they reach the scene that is live
 * now.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Feedback.h"
#include "core/Values.h"
#include "flow/Screens.h"
#include "platform/render/AudioClip.h"
#include "platform/ui/UiImage.h"
#include "support/SpineFixture.h"

namespace hw {
namespace {

using test::SpineWorld;

// Level scenes of the spine world with a sound player, the two setting buttons and a settings
// block. Every scene load builds them again from the store.
struct Sound : ::testing::Test {
  // Must stay the first member: the asset initializers below use world.game, and members are
  // initialised in declaration order.
  SpineWorld world;
  // The assets belong to the game and not to a scene, so the tests can compare sprites by pointer
  // even after a load.
  Sprite* muted = test::AddAsset<Sprite>(world.game, "Mute");
  Sprite* unmuted = test::AddAsset<Sprite>(world.game, "Sound");
  Sprite* vibrationOn = test::AddAsset<Sprite>(world.game, "Vibration");
  Sprite* vibrationOff = test::AddAsset<Sprite>(world.game, "VibrationOff");
  AudioClip* chime = test::AddAsset<AudioClip>(world.game, "Chime");

  void SetUp() override {
    world.game.SetSceneSource([this](Game& g, const std::string& name) {
      auto scene = test::BuildLevelScene(g, name, world.assets, {"lvA", "lvB"}, {{"Cabin", 3}});
      GameObject& sound = scene->CreateObject("Sound");
      sound.AddComponent<AudioPlayer>()->audioSource = sound.AddComponent<AudioSource>();
      GameObject& block = scene->CreateObject("Settings");
      // A child of the block, so the path is "Settings/Mute". The accessors find it there even
      // while the block is closed.
      GameObject& mute = scene->CreateObject("Mute", &block.transform());
      auto* m = mute.AddComponent<MuteBtn>();
      m->muteImage = mute.AddComponent<UiImage>();
      m->muteSprite = muted;
      m->unMuteSprite = unmuted;
      GameObject& vibrate = scene->CreateObject("Vibrate", &block.transform());
      auto* v = vibrate.AddComponent<VibrationBtn>();
      v->vibrateImage = vibrate.AddComponent<UiImage>();
      v->activeSprite = vibrationOn;
      v->inActiveSprite = vibrationOff;
      // The gear is a root object outside the block it switches; inside it, closing the block
      // would hide the gear too.
      scene->CreateObject("Gear").AddComponent<SettingBtn>()->content = &block;
      return scene;
    });
    world.Enter("lvA");
  }

  // An unchecked cast: it holds only while the spine world's game is built with the recording
  // audio.
  RecordingAudio& Audio() { return static_cast<RecordingAudio&>(world.game.Audio()); }
  MuteBtn& Mute() { return *world.Find("Settings/Mute")->GetComponent<MuteBtn>(); }
  VibrationBtn& Vibrate() { return *world.Find("Settings/Vibrate")->GetComponent<VibrationBtn>(); }
  AudioSource& Source() { return *world.Find("Sound")->GetComponent<AudioSource>(); }
};

TEST_F(Sound, WithNothingStoredSoundAndVibrationAreOn) {
  EXPECT_FALSE(AudioPlayer::Instance()->SettingMute());
  EXPECT_FALSE(Source().Mute());
  EXPECT_TRUE(world.game.GetHaptics().Enabled());
  EXPECT_EQ(Mute().muteImage->GetSprite(), unmuted);
  EXPECT_EQ(Vibrate().vibrateImage->GetSprite(), vibrationOn);
  AudioPlayer::Play(chime);
  EXPECT_EQ(Audio().played, (std::vector<std::string>{"Chime"}));
}

TEST_F(Sound, TheMuteButtonFlipsTheStoredFlagAndTheSource) {
  Mute().OnClick();
  // The default of -1 differs from both stored values, 0 and 1, so a key that was never written
  // fails here too.
  EXPECT_EQ(world.Prefs().GetInt(AudioPlayer::kMuteKey, -1), 1);
  EXPECT_TRUE(Source().Mute());
  EXPECT_EQ(Mute().muteImage->GetSprite(), muted);
  AudioPlayer::Play(chime);
  EXPECT_TRUE(Audio().played.empty());

  Mute().OnClick();  // twice: as it was
  EXPECT_EQ(world.Prefs().GetInt(AudioPlayer::kMuteKey, -1), 0);
  EXPECT_FALSE(Source().Mute());
  EXPECT_EQ(Mute().muteImage->GetSprite(), unmuted);

  // The next scene's player starts from the setting.
  Mute().OnClick();
  // The load replaces the player and the button, so the 1 in the store is what mutes the new ones.
  world.Enter("lvB");
  EXPECT_TRUE(Source().Mute());
  EXPECT_EQ(Mute().muteImage->GetSprite(), muted);
}

TEST_F(Sound, TheVibrationButtonFlipsTheSettingAndLaterRequestsObeyIt) {
  Vibrate().OnClick();
  EXPECT_FALSE(world.game.GetHaptics().Enabled());
  EXPECT_EQ(Vibrate().vibrateImage->GetSprite(), vibrationOff);
  world.game.GetHaptics().Vibrate(10);
  auto& haptics = static_cast<RecordingHaptics&>(world.game.GetHaptics());
  EXPECT_TRUE(haptics.vibrations.empty());
  Vibrate().OnClick();
  world.game.GetHaptics().Vibrate(10);
  // One entry, not two: the request made while vibration was off was dropped, not kept for later.
  EXPECT_EQ(haptics.vibrations, (std::vector<int>{10}));
  EXPECT_EQ(Vibrate().vibrateImage->GetSprite(), vibrationOn);
}

TEST_F(Sound, VictorySilencesTheLevelWithoutWritingTheStore) {
  // Counted before the event, so even a write that leaves a value unchanged would show up.
  const int writes = world.Prefs().writes;
  VictoryEvent::Invoke();
  EXPECT_TRUE(Source().Mute());
  EXPECT_EQ(world.Prefs().writes, writes);
  EXPECT_FALSE(world.Prefs().HasKey(AudioPlayer::kMuteKey));
  AudioPlayer::Play(chime);
  EXPECT_TRUE(Audio().played.empty());

  world.Enter("lvB");  // the next level plays sound again
  // Victory muted only the old scene's source and stored nothing, so the new one starts unmuted.
  EXPECT_FALSE(Source().Mute());
  AudioPlayer::Play(chime);
  EXPECT_EQ(Audio().played, (std::vector<std::string>{"Chime"}));
}

TEST_F(Sound, TheSettingsButtonOpensAndClosesItsBlock) {
  GameObject& block = *world.Find("Settings");
  SettingBtn& gear = *world.Find("Gear")->GetComponent<SettingBtn>();
  EXPECT_FALSE(block.ActiveSelf());
  gear.OnClick();
  EXPECT_TRUE(block.ActiveSelf());
  gear.OnClick();
  EXPECT_FALSE(block.ActiveSelf());
}

TEST_F(Sound, AnimationEventsPlayAndStopThroughThePlayer) {
  GameObject& o = world.game.ActiveScene()->CreateObject("Animated");
  auto* player = o.AddComponent<AnimatorAudioPlayer>();
  player->PlayAudio(chime);
  // This flag is the component's own, apart from the stored setting: it holds back PlayAudio but
  // not StopAudio.
  player->mute = true;
  player->PlayAudio(chime);  // plays nothing...
  player->StopAudio();       // ...but still stops
  EXPECT_EQ(Audio().played, (std::vector<std::string>{"Chime"}));
  EXPECT_EQ(Audio().calls.back(), "stop");
}

}  // namespace
}  // namespace hw
