/*
 * Turns each DragAction into one step of driving, with truckData as the state shared with the
 * wheel and trail components. Move reads the body's facing, blends it towards the drag to get the
 * heading h, moves this object along h, then passes h down the chain: trailer 1 follows h and
 * trailer 2 follows trailer 1. Follow updates a stored trailer direction and Settle eases the
 * model's facing towards it, so the two lags add up. The body's new facing is written last and is
 * where the next Move starts.
 */
#include "truck/TruckMovement.h"

#include <algorithm>
#include <cmath>

#include "core/GameEvents.h"
#include "flow/AudioPlayer.h"
#include "platform/content/Reflect.h"
#include "platform/engine/Contain.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/services/AudioClip.h"
#include "truck/GroundMath.h"
#include "truck/InputManager.h"
#include "truck/PlayArea.h"

namespace hw {

HW_DEFINE_COMPONENT(TruckMovement)
HW_DEFINE_COMPONENT(CarriageMovement)

namespace {
const glm::vec3 kZero(0.0f);
}  // namespace

void TruckMovement::Reflect(Fields& fields) {
  fields("_animator", _animator);
  fields("truck", truck);
  fields("trailer1", trailer1);
  fields("trailer2", trailer2);
  fields("startTruckAudioClip", startTruckAudioClip);
  fields("truckData", truckData);
  fields("CanMove", CanMove);
  fields("trailerMinAngle", trailerMinAngle);
  fields("trailerMaxAngle", trailerMaxAngle);
  fields("trailer1_Direction", trailer1_Direction);
  fields("trailer2_Direction", trailer2_Direction);
}

void TruckMovement::Awake() {
  if (!truckData) truckData = gameObject().GetComponent<TruckData>();
}

void TruckMovement::Start() {
  if (InputManager* input = InputManager::Instance()) {
    input->DragAction += Bind(this, &TruckMovement::Move);
    input->OnDrag += Bind(this, &TruckMovement::Drag);
  } else {
    game().GetLog().Line(gameObject().Path() + ": TruckMovement: no InputManager in the scene");
  }
  Contained(game(), this, "TruckMovement.Start",
            [&] { GameStartEvent::Register(Bind(this, &TruckMovement::OnGameStart)); });
  playArea = scene().FindObjectOfType<PlayArea>();
  // Both trailers start in line with this object, replacing the directions that came in through
  // Reflect, so Follow begins from an angle near 0. The z axis stands in when the forward vector
  // has no ground part.
  const glm::vec3 facing = GroundMath::OnGround(transform().Forward(), {0, 0, 1});
  trailer1_Direction = facing;
  trailer2_Direction = facing;
}

void TruckMovement::OnGameStart() {
  AudioPlayer::Play(startTruckAudioClip);
  CanMove = true;
}

void TruckMovement::Drag(bool drag) {
  // WheelsController spins the wheels by this flag; Move does not test it.
  if (truckData) truckData->IsMoving = drag && CanMove;
}

float TruckMovement::moveSpeed() const {
  return truckData ? truckData->MoveSpeed() : 0.0f;
}

void TruckMovement::Move(glm::vec3 Direction, float distance) {
  (void)distance;
  if (!CanMove || !truck || !truckData) return;
  const glm::vec3 drag = GroundMath::OnGround(Direction, kZero);
  // The exact comparison works because kZero is the fallback handed to OnGround. Leaving here
  // keeps DirectionAngle and the trailers as the last real drag left them.
  if (drag == kZero) return;
  const float dt = game().DeltaTime();
  Transform& body = truck->transform();

  // 1-4: the heading, the steering angle, the move
  const glm::vec3 fallback = GroundMath::OnGround(truckData->forwardVec, {0, 0, 1});
  const glm::vec3 f = GroundMath::OnGround(body.Forward(), fallback);
  bool stalled = false;
  // h is not brought back to length 1. At dt 0.02 the weight is 0.1; at 0.1 it is 0.5, so a drag
  // square to the facing gives a length of about 0.71 and a step at 71% of MoveSpeed. The clamp
  // stops a frame over 0.2 s from overshooting the drag.
  const glm::vec3 h =
      GroundMath::Blend(f, drag, std::clamp(kTurnRate * dt, 0.0f, 1.0f), kStallTurn, stalled);
  // This is the turn still left after this frame's blend, so it shrinks to 0 as the truck lines
  // up; 80 degrees left is stored as 50.
  truckData->DirectionAngle =
      std::clamp(SignedAngleAboutUp(h, drag), -kMaxDirectionAngle, kMaxDirectionAngle);
  if (!stalled) {
    glm::vec3 step = h * dt * moveSpeed();
    if (playArea) {  // the body's centre stays on the level's land, sliding along its edge
      const glm::vec3 at = body.Position();
      // Clip works in two dimensions: the second component carries z, which is why kept.y goes
      // back into step.z below while the height part passes through.
      const glm::vec2 kept = playArea->Clip({at.x, at.z}, {step.x, step.z});
      step = {kept.x, step.y, kept.y};
    }
    transform().SetPosition(transform().Position() + step);
  }
  truckData->forwardVec = h;

  // 5-8: the trailers, the second following the first
  const float coef = truckData->moveSpeedCoef;
  // The order matters: trailer 2 takes as its leader the direction trailer 1 has just been given.
  // With dt 0.02 and a coefficient of 1 the weights are 0.044 and 0.06.
  Follow(trailer1_Direction, h, std::clamp(kTrailer1Rate * dt * coef, 0.0f, 1.0f));
  Settle(trailer1, trailer1_Direction, std::clamp(kFacingRate * dt, 0.0f, 1.0f));
  Follow(trailer2_Direction, trailer1_Direction, std::clamp(kTrailer2Rate * dt * coef, 0.0f, 1.0f));
  Settle(trailer2, trailer2_Direction, std::clamp(kFacingRate * dt, 0.0f, 1.0f));

  // 9
  body.SetForward(h);
}

void TruckMovement::Follow(glm::vec3& direction, const glm::vec3& leader, float k) const {
  // A zero direction has no angle to measure against the leader, so it starts out aligned.
  if (glm::length(direction) <= GroundMath::kEpsilon) direction = leader;
  bool stalled = false;
  direction = GroundMath::Blend(direction, leader, k, kStallTurn, stalled);
  const float angle = SignedAngleAboutUp(leader, direction);
  // The limits are relative to the leader, not the world: with the default 70, a direction 85
  // degrees off is replaced by the leader turned 70.
  if (angle > trailerMaxAngle) direction = TurnAboutUp(leader, trailerMaxAngle);
  if (angle < trailerMinAngle) direction = TurnAboutUp(leader, trailerMinAngle);
}

void TruckMovement::Settle(GameObject* trailer, const glm::vec3& direction, float k) {
  if (!trailer) return;
  Transform& t = trailer->transform();
  const glm::vec3 facing = GroundMath::OnGround(t.Forward(), direction);
  bool stalled = false;
  const glm::vec3 next = GroundMath::Blend(facing, direction, k, kStallTurn, stalled);
  // A zero vector cannot serve as a facing, so the trailer keeps its present one.
  if (glm::length(next) > GroundMath::kEpsilon) t.SetForward(next);
}

}  // namespace hw
