/*
 * Small components that sit on animated objects and act for them. Two register handlers under
 * string names, so an event needs only text: sound requests go on to the static AudioPlayer calls,
 * and event names are resolved to GameEvent assets and raised. The other two poll in Update, one
 * copying a flag onto the Animator and one copying the main camera's direction onto its own
 * transform.
 */
#include "flow/AnimatorHelpers.h"

#include "core/GameEvent.h"
#include "flow/AudioPlayer.h"
#include "platform/content/HandlerTable.h"
#include "platform/content/Reflect.h"
#include "platform/engine/AssetStore.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/services/AudioClip.h"

namespace hw {

HW_DEFINE_COMPONENT(AnimatorAudioPlayer)
HW_DEFINE_COMPONENT(AnimatorEventPlayer)
HW_DEFINE_COMPONENT(AnimatorActivator)
HW_DEFINE_COMPONENT(Billboard)

// sounds

void AnimatorAudioPlayer::Reflect(Fields& fields) {
  fields("mute", mute);
}

void AnimatorAudioPlayer::RegisterHandlers(HandlerTable& table) {
  table.Add<AnimatorAudioPlayer, AudioClip>("PlayAudio", &AnimatorAudioPlayer::PlayAudio);
  table.Add<AnimatorAudioPlayer>("StopAudio", &AnimatorAudioPlayer::StopAudio);
}

void AnimatorAudioPlayer::PlayAudio(AudioClip* clip) {
  if (!mute) AudioPlayer::Play(clip);
}

void AnimatorAudioPlayer::StopAudio() {
  AudioPlayer::Stop();
}

// events

void AnimatorEventPlayer::RegisterHandlers(HandlerTable& table) {
  // The handler name is bound to the string version, which finds the asset and hands it to the
  // pointer version.
  table.Add<AnimatorEventPlayer>("Invoke", &AnimatorEventPlayer::InvokeNamed);
}

void AnimatorEventPlayer::Invoke(GameEvent* gameEvent) {
  if (gameEvent) gameEvent->Raise();
}

void AnimatorEventPlayer::InvokeNamed(const std::string& eventName) {
  GameEvent* event = game().Assets().Find<GameEvent>(HandlerTable::AssetName(eventName));
  if (!event) {
    game().GetLog().Line("AnimatorEventPlayer on " + gameObject().Path() + ": no game event '" +
                         eventName + "'");
    return;
  }
  Invoke(event);
}

// state machine switch

void AnimatorActivator::Reflect(Fields& fields) {
  fields("isActive", isActive);
}

void AnimatorActivator::Awake() {
  anim = gameObject().GetComponent<Animator>();
  if (anim) anim->SetEnabled(isActive);
}

void AnimatorActivator::Update() {
  // Polling catches writes made straight to the field; the comparison keeps SetEnabled from being
  // called while nothing differs.
  if (anim && anim->Enabled() != isActive) anim->SetEnabled(isActive);
}

// facing the camera

void Billboard::Update() {
  const Camera* camera = Camera::Main(scene());
  // Copies the camera's direction instead of aiming at its position, so all billboards stay
  // parallel.
  if (camera) transform().SetForward(camera->transform().Forward());
}

}  // namespace hw
