#pragma once
#include <string>

#include "platform/animation/AnimationClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

class HandlerTable;

// Plays one clip: from its start at Play() (or when it wakes, with `playAutomatically`), at
// `speed`, advancing with game time, firing the clip's events on this object's components and
// placing the objects its tracks key. A clip that does not loop stops at its end (holding its
// last pose); a looping one plays until Stop().
class AnimationPlayer : public Component {
  HW_COMPONENT(AnimationPlayer)
 public:
  void Reflect(Fields& fields) override;
  static void RegisterHandlers(HandlerTable& table);

  // playback
  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }
  float Time() const { return cursor_.time; }
  int Loops() const { return cursor_.loops; }

  // settings
  AnimationClip* Clip() const { return clip; }
  void SetClip(AnimationClip* c);  // stops
  float ClipLength() const { return clip ? clip->Length() : 0.0f; }
  float Speed() const { return speed; }
  void SetSpeed(float s) { speed = s; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  AnimationClip* clip = nullptr;
  float speed = 1.0f;
  bool playAutomatically = true;

  bool playing_ = false;
  unsigned serial_ = 0;  // grows at every Play/Stop
  AnimationClip::Cursor cursor_;
  ClipBinding binding_;
};

}  // namespace hw
