#pragma once
#include <glm/glm.hpp>

#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "truck/TruckData.h"

namespace hw {

class AudioClip;
class PlayArea;

// Drives the truck straight from the drag, without wheel physics: while the player drags, the
// heading (the facing of `truck`) blends towards the drag direction at kTurnRate per second,
// the truck moves along it at the truck's MoveSpeed (a blend shorter than 1 slows sharp turns),
// and the two steered trailers swing after it with a lag, each within
// trailerMinAngle..trailerMaxAngle of what pulls it. Nothing moves before the game start event
// or while no drag is under way.
//
// Directions live on the ground plane. A blend that collapses to zero (a drag exactly opposite
// at a frame of 0.1 s) turns by kStallTurn degrees towards the drag instead, and the truck does
// not move that frame.
//
// With a PlayArea in the scene (found in Start) a move that would take the body's centre off the
// land keeps only its part along the edge; the trailers follow as ever.
//
// Subscribes to the scene's InputManager (DragAction, OnDrag) and the game start event in
// Start; a scene without them logs a line and the truck stays parked.
class TruckMovement : public Component {
  HW_COMPONENT(TruckMovement)
 public:
  static constexpr float kTurnRate = 5.0f;         // heading blend per second
  static constexpr float kTrailer1Rate = 2.2f;     // per second, times moveSpeedCoef
  static constexpr float kTrailer2Rate = 3.0f;     // per second, times moveSpeedCoef
  static constexpr float kFacingRate = 20.0f;      // trailer facings settle per second
  static constexpr float kMaxDirectionAngle = 50;  // degrees, DirectionAngle's limit
  static constexpr float kStallTurn = 90.0f;       // degrees, for a blend that collapses

  void Reflect(Fields& fields) override;
  void Awake() override;
  void Start() override;

  // the input callbacks
  void Move(glm::vec3 Direction, float distance);  // distance is not used
  void Drag(bool drag);
  // the game start listener: plays the start sound, the truck may move
  virtual void OnGameStart();

  float moveSpeed() const;  // the truck's MoveSpeed

  // designer-set, in the order the game's design lists them
  Ref<Animator> _animator;  // not read
  Ref<GameObject> truck;    // the body: its facing is the heading
  Ref<GameObject> trailer1;
  Ref<GameObject> trailer2;
  AudioClip* startTruckAudioClip = nullptr;
  Ref<TruckData> truckData;  // the TruckData beside it when unset
  bool CanMove = false;
  float trailerMinAngle = -70.0f;
  float trailerMaxAngle = 70.0f;
  glm::vec3 trailer1_Direction{0.0f, 0.0f, 1.0f};
  glm::vec3 trailer2_Direction{0.0f, 0.0f, 1.0f};

 private:
  Ref<PlayArea> playArea;  // none: the truck is free
  // Pulls `direction` towards `leader` by k, then keeps it within the trailer limits of it.
  void Follow(glm::vec3& direction, const glm::vec3& leader, float k) const;
  static void Settle(GameObject* trailer, const glm::vec3& direction, float k);
};

// The player's truck's driving.
class CarriageMovement : public TruckMovement {
  HW_COMPONENT(CarriageMovement)
};

}  // namespace hw
