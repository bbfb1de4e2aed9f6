/*
 * Moves the truck, its two trailers and the camera over the ground plane in answer to the drag
 * signal. TruckMovement and TruckCameraPos subscribe to the InputManager in Start; a DragAction
 * then turns the heading, moves the truck within the PlayArea, lets the trailers follow one after
 * the other and swings them off solids. GroundSolid objects add their rectangles to the PlayArea
 * when enabled and take them back when disabled. HeightManager and HeightManager1 ease an object's
 * height towards the ground below, while CarController drives wheel bodies from the keyboard. In
 * 2D ground points the second coordinate is the world's z.
 */
#include "truck/Movement.h"

#include <algorithm>
#include <cmath>

#include "core/Events.h"
#include "core/Feedback.h"
#include "platform/engine/Contain.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/AudioClip.h"
#include "truck/Input.h"

namespace hw {

// Drops the height and normalizes what is left; `fallback` stands in when nothing usable is left,
// as for a vertical vector. Callers that must detect that case pass a zero fallback and compare
// with it.
glm::vec3 GroundMath::OnGround(const glm::vec3& v, const glm::vec3& fallback) {
  return SafeNormalize(glm::vec3(v.x, 0.0f, v.z), fallback);
}

glm::vec3 GroundMath::Blend(const glm::vec3& from, const glm::vec3& to, float k, float stallDegrees,
                            bool& stalled) {
  const glm::vec3 blended = from + (to - from) * k;
  const float scale = std::max(glm::length(from), glm::length(to));
  // The floor of 1 keeps the threshold at 1e-3 or more, even when both inputs are short.
  stalled = glm::length(blended) <= 1e-3f * std::max(scale, 1.0f);
  if (!stalled) return blended;
  // Exactly opposite: either way round is as short; turn clockwise then.
  const float side = SignedAngleAboutUp(from, to) < 0.0f ? -1.0f : 1.0f;
  return TurnAboutUp(from, side * stallDegrees);
}

HW_DEFINE_COMPONENT(PlayArea)

void GroundRect::Reflect(Fields& fields) {
  fields("min", min);
  fields("max", max);
}

void PlayArea::Reflect(Fields& fields) {
  fields("min", min);
  fields("max", max);
  fields("cutouts", cutouts);
}

// The outer border counts as inside. Solids are tested in their grown form, so this answers for
// the body's centre point and not for its outline.
bool PlayArea::Contains(glm::vec2 p) const {
  if (p.x < min.x || p.x > max.x || p.y < min.y || p.y > max.y) return false;
  for (const GroundRect& cut : cutouts)
    if (cut.Contains(p)) return false;
  for (const GroundRect& solid : bodySolids)
    if (solid.Contains(p)) return false;
  return true;
}

// The two lists run in parallel: index i is the same solid in both, once as given and once grown
// by `margin` on each side. A rectangle from 2 to 4 with margin 0.5 is stored as 1.5 to 4.5 in the
// second.
void PlayArea::AddSolid(const GroundRect& rect, float margin) {
  solids.push_back(rect);
  bodySolids.push_back({rect.min - glm::vec2(margin), rect.max + glm::vec2(margin)});
}

// Matches by exact equality, so the caller must pass the very rectangle it added. One call removes
// one entry, and an unknown rectangle changes nothing. Both lists lose the same index to stay
// parallel.
void PlayArea::RemoveSolid(const GroundRect& rect) {
  for (size_t i = 0; i < solids.size(); ++i)
    if (solids[i].min == rect.min && solids[i].max == rect.max) {
      solids.erase(solids.begin() + static_cast<std::ptrdiff_t>(i));
      bodySolids.erase(bodySolids.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

// Shortens a step along one axis (0 = x, 1 = z) so that it ends at the first edge in its way. With
// a = 1, step = 3 and a cutout starting at 2.5, the result is 1.5. The whole stretch is checked,
// so a long step cannot jump over a thin rectangle.
float PlayArea::ClipAxis(glm::vec2 from, float step, int axis) const {
  const int other = 1 - axis;
  const float a = from[axis];
  // The inner max and min hold the room left at zero or beyond in the step's direction: a point
  // already outside the border is not pulled back, it just cannot go further out.
  if (step > 0.0f) step = std::min(step, std::max(0.0f, max[axis] - a));
  if (step < 0.0f) step = std::max(step, std::min(0.0f, min[axis] - a));
  for (const std::vector<GroundRect>* list : {&cutouts, &bodySolids}) {
    for (const GroundRect& cut : *list) {
      // A point exactly on the side edge is not blocked, which lets it slide along a rectangle it
      // touches.
      if (from[other] <= cut.min[other] || from[other] >= cut.max[other]) continue;
      // Only a start on the near side is stopped. A point already inside a rectangle passes both
      // tests unhindered and can therefore leave it.
      if (step > 0.0f && a <= cut.min[axis]) step = std::min(step, cut.min[axis] - a);
      if (step < 0.0f && a >= cut.max[axis]) step = std::max(step, cut.max[axis] - a);
    }
  }
  return step;
}

// Clipping the axes one by one keeps the free part of a blocked step, which gives the slide along
// an edge. The z pass starts from the x already reached; from the old x, a diagonal step could end
// inside a corner.
glm::vec2 PlayArea::Clip(glm::vec2 from, glm::vec2 step) const {
  const float dx = ClipAxis(from, step.x, 0);
  const float dz = ClipAxis({from.x + dx, from.y}, step.y, 1);
  return {dx, dz};
}

HW_DEFINE_COMPONENT(GroundSolid)

void GroundSolid::Reflect(Fields& fields) {
  fields("center", center);
  fields("size", size);
  fields("inset", inset);
  fields("margin", margin);
}

// Registers the world-aligned rectangle around this object's footprint. The box collider wins over
// the designer's `center` and `size`, and only the collider's values are scaled. A turned
// footprint grows: a 2 by 2 square at 45 degrees yields about 2.83 by 2.83 before the inset.
void GroundSolid::OnEnable() {
  PlayArea* area = scene().FindObjectOfType<PlayArea>();
  if (!area) return;
  const Transform& t = transform();
  const BoxCollider* box = gameObject().GetComponent<BoxCollider>();
  const glm::vec3 middle = box ? box->Center() * t.LossyScale() : glm::vec3(center.x, 0, center.y);
  const glm::vec3 half =
      box ? box->Size() * t.LossyScale() * 0.5f : glm::vec3(size.x, 0, size.y) * 0.5f;
  // Starts inside out, so the first corner replaces both bounds.
  glm::vec2 low(1e30f), high(-1e30f);
  for (int corner = 0; corner < 4; ++corner) {
    // Bit 0 of `corner` picks the x side and bit 1 the z side, so 0 to 3 visit the four corners.
    const glm::vec3 local =
        middle + glm::vec3(corner & 1 ? half.x : -half.x, 0.0f, corner & 2 ? half.z : -half.z);
    const glm::vec3 world = t.Position() + t.TransformDirection(local);
    low = glm::min(low, glm::vec2(world.x, world.z));
    high = glm::max(high, glm::vec2(world.x, world.z));
  }
  rect.min = low + glm::vec2(inset);
  rect.max = high - glm::vec2(inset);
  // An inset that eats up the whole footprint registers nothing. `land` is set only after a
  // successful add, so OnDisable has nothing to remove in this case.
  if (rect.min.x >= rect.max.x || rect.min.y >= rect.max.y) return;
  area->AddSolid(rect, margin);
  land = area;
}

// `rect` must still hold the values given to AddSolid, since removal compares them exactly.
void GroundSolid::OnDisable() {
  if (PlayArea* area = land) area->RemoveSolid(rect);
  land = nullptr;
}

HW_DEFINE_COMPONENT(HeightManager)
HW_DEFINE_COMPONENT(HeightManager1)

namespace {
const glm::vec3 kDown(0.0f, -1.0f, 0.0f);

// Covers a share of the remaining distance proportional to the frame time. The clamp makes a very
// long frame land on the target instead of overshooting it.
float Ease(float from, float to, float dt) {
  return from + (to - from) * std::clamp(HeightManager::kFollowRate * dt, 0.0f, 1.0f);
}
}  // namespace

void HeightBounds::Reflect(Fields& fields) {
  fields("center", center);
  fields("size", size);
}

void HeightManager::Reflect(Fields& fields) {
  fields("offsetPosY", offsetPosY);
  fields("bounds", bounds);
  fields("groundLayers", groundLayers);
}

// Casts the bounds as an unrotated box straight down. Without a hit, y keeps its current value and
// the object stays at its height.
void HeightManager::Update() {
  Transform& t = transform();
  const glm::vec3 p = t.Position();
  RaycastHit hit;
  float y = p.y;
  if (game().GetPhysics().BoxCast(p + bounds.center, bounds.size / 2.0f, glm::quat(1, 0, 0, 0),
                                  kDown, kCastDistance, static_cast<uint32_t>(groundLayers), hit))
    y = Ease(p.y, hit.point.y + offsetPosY, game().DeltaTime());
  t.SetPosition({p.x, y, p.z});
}

void HeightManager1::Reflect(Fields& fields) {
  fields("offsetPosY", offsetPosY);
  fields("bounds", bounds);
  fields("groundLayers", groundLayers);
  fields("pos1", pos1);
  fields("pos2", pos2);
}

// Probes the ground under two points and needs both hits, because the height is their mean and the
// pitch comes from their difference.
void HeightManager1::Update() {
  if (!pos1 || !pos2) return;
  Transform& t = transform();
  const glm::vec3 p = t.Position();
  const uint32_t mask = static_cast<uint32_t>(groundLayers);
  Physics& physics = game().GetPhysics();
  RaycastHit front, back;
  if (!physics.Raycast(pos1->transform().Position(), kDown, HeightManager::kCastDistance, mask,
                       front) ||
      !physics.Raycast(pos2->transform().Position(), kDown, HeightManager::kCastDistance, mask,
                       back))
    return;  // the height and the facing stay
  const float y = Ease(p.y, offsetPosY + (front.point.y + back.point.y) / 2.0f, game().DeltaTime());
  const glm::vec3 slope = front.point - back.point;
  const float length = glm::length(slope);
  // Hits at the same spot give no slope and would divide by zero, so the facing is kept. Otherwise
  // the forward's y becomes the rise over the slope's length: a difference of (0, 3, 4) gives 3 /
  // 5 = 0.6.
  if (length > 1e-5f) {
    const glm::vec3 f = t.Forward();
    t.SetForward({f.x, slope.y / length, f.z});
  }
  t.SetPosition({p.x, y, p.z});
}

HW_DEFINE_COMPONENT(CarController)

void CarController::Reflect(Fields& fields) {
  fields("horizontalInput", horizontalInput);
  fields("verticalInput", verticalInput);
  fields("steeringAngle", steeringAngle);
  fields("drivetrain", drivetrain);
  fields("maxSteeringAngle", maxSteeringAngle);
  fields("breakForce", breakForce);
  fields("torque", torque);
  fields("frontRightWheel", frontRightWheel);
  fields("frontLeftWheel", frontLeftWheel);
  fields("rearRightWheel", rearRightWheel);
  fields("rearLeftWheel", rearLeftWheel);
  fields("frontRightTransform", frontRightTransform);
  fields("frontLeftTransform", frontLeftTransform);
  fields("rearRightTransfrom", rearRightTransfrom);
  fields("rearLeftTransform", rearLeftTransform);
  fields("bForce", bForce);
}

// GetInput must run first: the other two read the inputs it stores.
void CarController::FixedUpdate() {
  GetInput();
  Steer();
  Accelerate();
}

// Starts each step from no input and full brake; W or S releases the brake. The later test wins
// when two keys are held, so S beats W and A beats D.
void CarController::GetInput() {
  const InputState& input = game().Input();
  verticalInput = 0.0f;
  bForce = breakForce;
  if (input.KeyDown(Key::W)) {
    verticalInput = kKeyInput;
    bForce = 0.0f;
  }
  if (input.KeyDown(Key::S)) {
    verticalInput = -kKeyInput;
    bForce = 0.0f;
  }
  horizontalInput = 0.0f;
  if (input.KeyDown(Key::D)) horizontalInput = kKeyInput;
  if (input.KeyDown(Key::A)) horizontalInput = -kKeyInput;
}

void CarController::Steer() {
  steeringAngle = maxSteeringAngle * horizontalInput;
  for (WheelBody* wheel : {frontLeftWheel.get(), frontRightWheel.get()})
    if (wheel) wheel->steerAngle = steeringAngle;
}

// Each test rules out only the opposite axle's drive, so FourWD passes both and powers all four
// wheels.
void CarController::Accelerate() {
  const float motor = verticalInput * torque;
  const bool front = drivetrain != Drivetrain::RWD;
  const bool rear = drivetrain != Drivetrain::FWD;
  const auto drive = [motor](WheelBody* wheel) {
    if (wheel) wheel->motorTorque = motor;
  };
  if (front) {
    drive(frontLeftWheel);
    drive(frontRightWheel);
  }
  if (rear) {
    drive(rearLeftWheel);
    drive(rearRightWheel);
  }
  if (drivetrain == Drivetrain::FourWD)
    for (WheelBody* wheel :
         {frontLeftWheel.get(), frontRightWheel.get(), rearLeftWheel.get(), rearRightWheel.get()})
      if (wheel) wheel->brakeTorque = bForce;
}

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

// Subscribes here because the InputManager clears its callbacks in Awake. The trailers' directions
// start along this object's facing, whatever values they held before.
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
  const glm::vec3 facing = GroundMath::OnGround(transform().Forward(), {0, 0, 1});
  trailer1_Direction = facing;
  trailer2_Direction = facing;
  // The first trailer's place in the body's own space, measured once from the scene's layout. Move
  // uses it to put the trailer back after each turn, so the layout at this point defines the
  // hitch.
  if (truck && trailer1)
    hitch1 = truck->transform().InverseTransformPoint(trailer1->transform().Position());
  bed1 = FindBed(trailer1);
  bed2 = FindBed(trailer2);
}

// Takes the first non-trigger box among the direct children and returns its ground rectangle in
// the trailer's frame, x across and y along. The absolute value keeps the half extents positive
// under a mirrored scale.
TruckMovement::Bed TruckMovement::FindBed(GameObject* trailer) {
  if (!trailer) return {};
  for (Transform* child : trailer->transform().Children()) {
    const BoxCollider* box = child->gameObject().GetComponent<BoxCollider>();
    if (!box || box->IsTrigger()) continue;
    const glm::vec3 scale = child->LocalScale();
    const glm::vec3 middle = child->LocalPosition() + box->Center() * scale;
    const glm::vec3 half = glm::abs(box->Size() * scale) * 0.5f;
    return {{middle.x, middle.z}, {half.x, half.z}};
  }
  return {};
}

// Returns how deep the bed would sit in the worst solid if the trailer stood at `pivot` with the
// unit vector `facing`, or 0 when it is clear. A bed without positive half extents touches
// nothing.
float TruckMovement::Overlap(const Bed& bed, const glm::vec3& pivot,
                             const glm::vec3& facing) const {
  if (!playArea || bed.half.x <= 0.0f || bed.half.y <= 0.0f) return 0.0f;
  const glm::vec2 f(facing.x, facing.z), r(facing.z, -facing.x);  // along, across (to the right)
  const glm::vec2 c = glm::vec2(pivot.x, pivot.z) + r * bed.center.x + f * bed.center.y;
  // the bed's half extents along the world's x and z
  const glm::vec2 reach(std::abs(r.x) * bed.half.x + std::abs(f.x) * bed.half.y,
                        std::abs(r.y) * bed.half.x + std::abs(f.y) * bed.half.y);
  float deepest = 0.0f;
  for (const GroundRect& solid : playArea->Solids()) {
    // separating axes: the world's x and z, then the bed's own two
    float depth = std::min(std::min(c.x + reach.x - solid.min.x, solid.max.x - (c.x - reach.x)),
                           std::min(c.y + reach.y - solid.min.y, solid.max.y - (c.y - reach.y)));
    const glm::vec2 mid = (solid.min + solid.max) * 0.5f,
                    halfSolid = (solid.max - solid.min) * 0.5f;
    // A gap on one axis already separates the two shapes, so the loop stops once depth is not
    // positive. Half widths of 1 and 2 with centres 2.5 apart overlap by 0.5; the smallest overlap
    // of the four axes is the depth.
    for (int axis = 0; axis < 2 && depth > 0.0f; ++axis) {
      const glm::vec2 a = axis == 0 ? r : f;
      const float own = axis == 0 ? bed.half.x : bed.half.y;
      const float theirs = std::abs(a.x) * halfSolid.x + std::abs(a.y) * halfSolid.y;
      depth = std::min(depth, own + theirs - std::abs(glm::dot(mid - c, a)));
    }
    deepest = std::max(deepest, depth);
  }
  return deepest;
}

// Swings a trailer about its pivot until its bed clears the solids. It tries angles outwards from
// the current one, on both sides in turn, and skips those past the trailer limits. If no angle is
// clear it takes the least deep one, and if none improves, the trailer stays as it is.
void TruckMovement::KeepOut(GameObject* trailer, const Bed& bed, glm::vec3& direction,
                            const glm::vec3& leader) const {
  if (!trailer) return;
  Transform& t = trailer->transform();
  const glm::vec3 pivot = t.Position();
  const glm::vec3 facing = GroundMath::OnGround(t.Forward(), direction);
  float least = Overlap(bed, pivot, facing);
  if (least <= 0.0f) return;
  const float now = SignedAngleAboutUp(leader, facing);
  glm::vec3 best = facing;
  for (float turn = kSwingStep; turn <= 180.0f && least > 0.0f; turn += kSwingStep)
    for (float side : {-1.0f, 1.0f}) {
      const float angle = now + side * turn;
      if (angle < trailerMinAngle || angle > trailerMaxAngle) continue;
      const glm::vec3 tried = TurnAboutUp(leader, angle);
      const float depth = Overlap(bed, pivot, tried);
      // The strict comparison keeps the smaller swing when two angles are equally deep.
      if (depth < least) {
        least = depth;
        best = tried;
        // Leaves only the loop over the sides; the outer loop then ends because `least` is no
        // longer positive.
        if (depth <= 0.0f) break;
      }
    }
  if (best == facing) return;
  t.SetForward(best);
  // Stored as well, so that the next frame's Follow starts from the swung angle instead of pulling
  // the trailer straight back in.
  direction = best;
}

void TruckMovement::OnGameStart() {
  AudioPlayer::Play(startTruckAudioClip);
  CanMove = true;
}

void TruckMovement::Drag(bool drag) {
  if (truckData) truckData->IsMoving = drag && CanMove;
}

float TruckMovement::moveSpeed() const {
  return truckData ? truckData->MoveSpeed() : 0.0f;
}

// Runs once per DragAction. The order matters: the heading comes first, the trailers follow it,
// the body is turned, and solids are handled last, when the pivots are final.
void TruckMovement::Move(glm::vec3 Direction, float distance) {
  (void)distance;
  if (!CanMove || !truck || !truckData) return;
  const glm::vec3 drag = GroundMath::OnGround(Direction, kZero);
  if (drag == kZero) return;
  const float dt = game().DeltaTime();
  Transform& body = truck->transform();

  // 1-4: the heading, the steering angle, the move
  const glm::vec3 fallback = GroundMath::OnGround(truckData->forwardVec, {0, 0, 1});
  const glm::vec3 f = GroundMath::OnGround(body.Forward(), fallback);
  bool stalled = false;
  const glm::vec3 h =
      GroundMath::Blend(f, drag, std::clamp(kTurnRate * dt, 0.0f, 1.0f), kStallTurn, stalled);
  // The angle still left between the new heading and the drag, so it shrinks to zero as the truck
  // comes round.
  truckData->DirectionAngle =
      std::clamp(SignedAngleAboutUp(h, drag), -kMaxDirectionAngle, kMaxDirectionAngle);
  if (!stalled) {
    // `h` is not normalized, so the truck slows in a turn: a drag at 90 degrees with a blend of
    // 0.2 moves it at about 82 percent of its speed. A stalled frame turns without moving.
    glm::vec3 step = h * dt * moveSpeed();
    if (playArea) {  // the body's centre stays on the level's land, sliding along its edge
      const glm::vec3 at = body.Position();
      const glm::vec2 kept = playArea->Clip({at.x, at.z}, {step.x, step.z});
      step = {kept.x, step.y, kept.y};
    }
    transform().SetPosition(transform().Position() + step);
  }
  truckData->forwardVec = h;

  // 5-8: the trailers, the second following the first
  const float coef = truckData->moveSpeedCoef;
  const float settle = std::clamp(kFacingRate * dt, 0.0f, 1.0f);
  Follow(trailer1_Direction, h, std::clamp(kTrailer1Rate * dt * coef, 0.0f, 1.0f));
  Settle(trailer1, trailer1_Direction, settle, h);
  Follow(trailer2_Direction, trailer1_Direction, std::clamp(kTrailer2Rate * dt * coef, 0.0f, 1.0f));
  // The second trailer's limits are measured from the first one's facing as just settled, so the
  // first must be done before it.
  if (trailer1)
    Settle(trailer2, trailer2_Direction, settle,
           GroundMath::OnGround(trailer1->transform().Forward(), trailer1_Direction));

  // 9, then the first trailer back on its hitch behind the body (the second hangs from it)
  body.SetForward(h);
  if (trailer1)
    trailer1->transform().SetPosition(glm::vec3(body.LocalToWorld() * glm::vec4(hitch1, 1.0f)));
  if (playArea && !playArea->Solids().empty()) {
    KeepOut(trailer1, bed1, trailer1_Direction, h);
    if (trailer1 && trailer2)
      KeepOut(trailer2, bed2, trailer2_Direction,
              GroundMath::OnGround(trailer1->transform().Forward(), trailer1_Direction));
  }
}

// Clamps the signed angle from `leader` to `direction`. With a maximum of 60, a direction at 75
// degrees becomes the leader turned by 60; one within the limits is returned untouched, length
// included.
glm::vec3 TruckMovement::WithinLimits(const glm::vec3& direction, const glm::vec3& leader) const {
  const float angle = SignedAngleAboutUp(leader, direction);
  if (angle > trailerMaxAngle) return TurnAboutUp(leader, trailerMaxAngle);
  if (angle < trailerMinAngle) return TurnAboutUp(leader, trailerMinAngle);
  return direction;
}

// Moves the stored direction towards the leader, then clamps it. A direction without length takes
// the leader's first, as it has no angle to blend or clamp.
void TruckMovement::Follow(glm::vec3& direction, const glm::vec3& leader, float k) const {
  if (glm::length(direction) <= GroundMath::kEpsilon) direction = leader;
  bool stalled = false;
  direction = GroundMath::Blend(direction, leader, k, kStallTurn, stalled);
  direction = WithinLimits(direction, leader);
}

// Second stage of the smoothing: Follow moves the stored direction, and this moves the visible
// facing towards it.
void TruckMovement::Settle(GameObject* trailer, const glm::vec3& direction, float k,
                           const glm::vec3& leader) const {
  if (!trailer) return;
  Transform& t = trailer->transform();
  const glm::vec3 facing = GroundMath::OnGround(t.Forward(), direction);
  bool stalled = false;
  glm::vec3 next = GroundMath::Blend(facing, direction, k, kStallTurn, stalled);
  if (glm::length(next) <= GroundMath::kEpsilon) return;
  // The facing lags its direction; in a quick turn the lag must not fold it past the limits.
  next = WithinLimits(GroundMath::OnGround(next, facing), GroundMath::OnGround(leader, facing));
  t.SetForward(next);
}

HW_DEFINE_COMPONENT(TruckCameraPos)

void TruckCameraPos::Reflect(Fields& fields) {
  fields("truckBody", truckBody);
  fields("amount1", amount1);
  fields("target", target);
  fields("isb", isb);
}

// Without a body the rig's own position is returned, so the target falls on the rig and it stands
// still.
glm::vec3 TruckCameraPos::BodyPosition() const {
  return truckBody ? truckBody->transform().Position() : transform().Position();
}

// Detached from its parent, the rig is moved by Update alone and does not inherit the truck's
// turns.
void TruckCameraPos::Start() {
  if (transform().Parent()) transform().SetParent(nullptr, true);
  // Only the position follows the truck: the view keeps its own facing, whichever way the
  // truck stands at the start of the level.
  transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  target = BodyPosition();
  if (InputManager* input = InputManager::Instance()) {
    input->DragAction += Bind(this, &TruckCameraPos::OnDrag);
    input->OnDrag += Bind(this, &TruckCameraPos::SwitchDrag);
  } else {
    game().GetLog().Line(gameObject().Path() + ": TruckCameraPos: no InputManager in the scene");
  }
}

// On release the target returns to where the body is at that moment.
void TruckCameraPos::SwitchDrag(bool drag) {
  isb = drag;
  if (!drag) target = BodyPosition();
}

// Looks ahead of the body by `amount1` in the drag's direction, however long the drag is. A zero
// direction leaves the target on the body.
void TruckCameraPos::OnDrag(glm::vec3 direction, float amount) {
  (void)amount;
  target = BodyPosition() + SafeNormalize(direction, glm::vec3(0.0f)) * amount1;
}

// Closes a share of the gap equal to the frame time in seconds: 2 percent for a frame of 0.02 s.
// It runs without a drag too, so the view glides to its target after release.
void TruckCameraPos::Update() {
  Transform& t = transform();
  const glm::vec3 p = t.Position();
  t.SetPosition(p + (target - p) * std::clamp(game().DeltaTime(), 0.0f, 1.0f));
}

}  // namespace hw
