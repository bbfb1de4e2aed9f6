/*
 * Drives one clip from the component's update: the cursor advances and fires events, then the
 * tracks are sampled at the new time. Play, Stop and SetClip raise serial_, by which a running
 * Update notices that an event handler changed playback and leaves the new state alone.
 */
#include "platform/animation/AnimationPlayer.h"

#include "platform/content/HandlerTable.h"
#include "platform/engine/Game.h"
#include "platform/engine/Reflect.h"

namespace hw {

HW_DEFINE_COMPONENT(AnimationPlayer)

void AnimationPlayer::Reflect(Fields& f) {
  f("clip", clip);
  f("speed", speed);
  f("playAutomatically", playAutomatically);
}

void AnimationPlayer::RegisterHandlers(HandlerTable& table) {
  table.Add<AnimationPlayer>("Play", &AnimationPlayer::Play);
  table.Add<AnimationPlayer>("Stop", &AnimationPlayer::Stop);
  table.Add<AnimationPlayer>("SetSpeed", &AnimationPlayer::SetSpeed);
}

void AnimationPlayer::Awake() {
  if (clip && clip->HasTracks()) clip->Bind(gameObject(), binding_);
  if (playAutomatically && clip) Play();
}

void AnimationPlayer::Play() {
  ++serial_;
  cursor_ = AnimationClip::Cursor{};
  playing_ = clip != nullptr;
}

void AnimationPlayer::Stop() {
  ++serial_;
  playing_ = false;
}

void AnimationPlayer::SetClip(AnimationClip* c) {
  Stop();
  // Stop has already raised serial_, so an Update that is firing the old clip's events does not go
  // on to sample the new one.
  clip = c;
  cursor_ = AnimationClip::Cursor{};
  if (clip && clip->HasTracks()) clip->Bind(gameObject(), binding_);
}

void AnimationPlayer::Update() {
  if (!playing_ || !clip) return;
  const unsigned serial = serial_;
  clip->Advance(cursor_, game().DeltaTime() * speed, gameObject(),
                [this, serial] { return serial_ == serial; });
  if (serial_ == serial && clip->HasTracks()) clip->Sample(cursor_.time, gameObject(), binding_);
  // Tested after sampling, so the pose at the clip's end is written before playback stops.
  if (serial_ == serial && !clip->Loop() && cursor_.time >= clip->Length()) playing_ = false;
}

}  // namespace hw
