#include <gtest/gtest.h>

#include "core/Feedback.h"
#include "core/Values.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/render/AudioClip.h"
#include "platform/render/Camera.h"
#include "platform/services/HeadlessServices.h"

namespace hw {
namespace {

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
  EXPECT_EQ(PrefFlags::GetBool(game.Prefs(), AudioPlayer::kMuteKey), true);
}

TEST(AnimatorSwitch, TheStateMachineRunsExactlyWhileIsActiveHolds) {
  Game game;
  Scene& scene = game.NewScene("switch");
  GameObject& o = scene.CreateObject("Machine");
  o.SetActive(false);
  auto* anim = o.AddComponent<Animator>();
  auto* activator = o.AddComponent<AnimatorActivator>();
  activator->isActive = false;
  o.SetActive(true);
  EXPECT_FALSE(anim->Enabled());  // applied when created
  activator->isActive = true;     // keyed by an animation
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
  label.transform().SetEulerAngles({0, 30, 0});
  const glm::quat before = label.transform().Rotation();
  game.Frame(0.1f);
  EXPECT_EQ(label.transform().Rotation(), before);

  GameObject& camera = scene.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.AddComponent<Camera>();
  camera.transform().SetEulerAngles({55, 0, 0});
  game.Frame(0.1f);
  const glm::vec3 f = label.transform().Forward(), c = camera.transform().Forward();
  EXPECT_NEAR(f.x, c.x, 1e-4f);
  EXPECT_NEAR(f.y, c.y, 1e-4f);
  EXPECT_NEAR(f.z, c.z, 1e-4f);
}

TEST(ToastQueue, ShowWithoutAManagerDoesNothing) {
  ASSERT_EQ(ToastManager::Instance(), nullptr);
  ToastManager::Show("Truck is full!");  // called from sequences: no throw, nothing kept
  EXPECT_EQ(ToastManager::Instance(), nullptr);
}

}  // namespace
}  // namespace hw
