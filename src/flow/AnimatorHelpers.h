#pragma once
#include <string>

#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

class AudioClip;
class GameEvent;
class HandlerTable;

// Lets animation events play and stop sounds through the scene's AudioPlayer ("PlayAudio"
// with a clip's name as argument, "StopAudio"). With `mute` it plays nothing but still stops.
class AnimatorAudioPlayer : public Component {
  HW_COMPONENT(AnimatorAudioPlayer)
 public:
  void Reflect(Fields& fields) override;
  static void RegisterHandlers(HandlerTable& table);

  void PlayAudio(AudioClip* clip);
  void StopAudio();

  bool mute = false;  // designer-set
};

// Lets animation events raise a parameterless game event ("Invoke" with the event asset's name
// as argument). An argument that names no game event is logged and raises nothing.
class AnimatorEventPlayer : public Component {
  HW_COMPONENT(AnimatorEventPlayer)
 public:
  static void RegisterHandlers(HandlerTable& table);

  void Invoke(GameEvent* gameEvent);
  void InvokeNamed(const std::string& eventName);  // the animation event's entry
};

// Runs the state machine on its own object exactly while `isActive` holds: applied when
// created and, after a change, at the next frame. Without a state machine it does nothing.
class AnimatorActivator : public Component {
  HW_COMPONENT(AnimatorActivator)
 public:
  void Reflect(Fields& fields) override;
  void Awake() override;
  void Update() override;

  bool isActive = true;  // designer-set, or keyed by an animation
  Ref<Animator> anim;    // found on the own object when created
};

// Turns its object every frame to face the way the main camera looks, so a label always shows
// its face to the camera. Without a main camera it keeps its rotation.
class Billboard : public Component {
  HW_COMPONENT(Billboard)
 public:
  void Update() override;
};

}  // namespace hw
