#pragma once
// The truck on the ground: ground math, the land it stays on (PlayArea), heights, the car
// controller, the truck's and trailers' movement (TruckMovement, CarriageMovement) and the
// camera that follows it (TruckCameraPos).
#include <glm/glm.hpp>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MathUtil.h"
#include "platform/physics/WheelBody.h"
#include "truck/Cargo.h"

namespace hw {

// The truck's driving on the ground plane, on top of the engine's vector helpers (MathUtil.h).
struct GroundMath {
  static constexpr float kEpsilon = kMinDirectionLength;

  // `v` with y dropped, normalised; `fallback` when nothing is left of it.
  static glm::vec3 OnGround(const glm::vec3& v, const glm::vec3& fallback);
  // from + (to - from) * k. When the straight blend collapses to (nearly) zero (to is opposite
  // from and k is one half), `from` turned by `stallDegrees` towards `to` instead, with from's
  // length; `stalled` tells which happened.
  static glm::vec3 Blend(const glm::vec3& from, const glm::vec3& to, float k, float stallDegrees,
                         bool& stalled);
};

class Fields;

// A rectangle on the ground, in world x / z.
struct GroundRect {
  glm::vec2 min{0.0f};  // x, z
  glm::vec2 max{0.0f};  // x, z
  void Reflect(Fields& fields);
  bool Contains(glm::vec2 p) const {
    return p.x > min.x && p.x < max.x && p.y > min.y && p.y < max.y;
  }
};

// The land a level's truck may drive on: the rectangle `min`..`max` less the `cutouts` (water
// such as a lake or the sea beside a pier). Content places one per level, its edges already
// drawn in by the truck's half size, as it bounds the truck body's centre. A scene without one
// leaves the truck free.
class PlayArea : public Component {
  HW_COMPONENT(PlayArea)
 public:
  void Reflect(Fields& fields) override;

  // queries
  bool Contains(glm::vec2 p) const;  // inside the land and in no cutout
  // The part of the ground step `step` from `from` that stays on the land: each axis in turn
  // (x, then z) is cut short where it would cross an edge, so a step at an angle to an edge keeps
  // its motion along it. A step from outside is only kept from going further out.
  glm::vec2 Clip(glm::vec2 from, glm::vec2 step) const;

  // Ground the truck may not enter besides the cutouts, added at run time (GroundSolid: the
  // buildings). The body's centre is clipped like at a cutout at `rect` grown by `margin` on
  // every side (the body's reach, so that all of it stays off `rect`); the trailers are kept
  // off `rect` itself (TruckMovement).
  void AddSolid(const GroundRect& rect, float margin = 0.0f);
  void RemoveSolid(const GroundRect& rect);  // one equal to `rect`, if there is one
  const std::vector<GroundRect>& Solids() const { return solids; }  // the rects as added

  // designer-set
  glm::vec2 min{-60.0f};  // x, z
  glm::vec2 max{60.0f};   // x, z
  std::vector<GroundRect> cutouts;

 private:
  std::vector<GroundRect> solids;
  std::vector<GroundRect> bodySolids;  // solids grown by their margins, in the same order
  float ClipAxis(glm::vec2 from, float step, int axis) const;
};

// Makes its object's ground solid to the truck while it is enabled: the ground rectangle of
// its object's box collider (centre and size, turned and scaled with the object), or without
// one of `center` and `size` (x, z along the object's own axes, in world units, turned with it
// but not scaled), less `inset` on every side, is a solid of the scene's PlayArea from OnEnable
// to OnDisable: the truck's body stops at its edge and slides along it (its centre held `margin`
// off it, enough for the whole body), the trailers swing along it, and a body that is inside
// when it appears can drive out. A finished building is solid this way (on the model
// that shows at completion), so the truck that delivered its last piece stands beside it.
// Without a PlayArea it does nothing.
class GroundSolid : public Component {
  HW_COMPONENT(GroundSolid)
 public:
  void Reflect(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;

  // The rectangle it adds (valid while enabled).
  const GroundRect& Rect() const { return rect; }
  bool Solid() const { return static_cast<bool>(land); }

  glm::vec2 center{0.0f};  // x, z
  glm::vec2 size{0.0f};    // x, z
  float inset = 0.0f;      // units taken off each side of the footprint
  float margin = 0.0f;     // how far the body's centre is held off it

 private:
  GroundRect rect;
  Ref<PlayArea> land;  // where the rectangle was added
};

// A box relative to an object: its centre offset and its size.
struct HeightBounds {
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  void Reflect(Fields& fields);
};

// Keeps its object on the ground: every frame it casts `bounds` straight down (at most
// kCastDistance) against `groundLayers` and eases its height to the hit's height plus
// `offsetPosY` at clamp(10 dt) of the way; with no hit the height stays.
class HeightManager : public Component {
  HW_COMPONENT(HeightManager)
 public:
  static constexpr float kCastDistance = 50.0f;
  static constexpr float kFollowRate = 10.0f;  // per second

  void Reflect(Fields& fields) override;
  void Update() override;

  float offsetPosY = 0.0f;  // height above the ground
  HeightBounds bounds;      // the shape cast down, relative to the object
  int groundLayers = 0;     // layer mask (bit n = layer n)
};

// Keeps its object on the ground and tilts it to the slope: every frame it casts a ray down
// from `pos1` and, only if that hits, from `pos2`. With both hits the height eases to
// `offsetPosY` over their mean height and the facing takes the slope from pos2's hit to pos1's
// (probes whose hits coincide give no slope: the tilt is skipped); otherwise nothing changes.
class HeightManager1 : public Component {
  HW_COMPONENT(HeightManager1)
 public:
  void Reflect(Fields& fields) override;
  void Update() override;

  float offsetPosY = 0.0f;
  HeightBounds bounds;  // not read: the editor's drawing only
  int groundLayers = 0;
  Ref<GameObject> pos1;  // front probe
  Ref<GameObject> pos2;  // back probe
};

// A self-contained keyboard car (W, S, A, D) on four wheel bodies; nothing else in the game
// uses it. Every physics step: GetInput, Steer, Accelerate.
//
// Keys: W drives (vertical input 0.1, no brake), S reverses (-0.1) and wins over W; D steers
// right (0.1), A left (-0.1) and wins over D; with neither W nor S the brake force of the step
// is `breakForce`. Only the FourWD drivetrain applies that brake; FWD and RWD set no brake
// torque.
class CarController : public Component {
  HW_COMPONENT(CarController)
 public:
  enum class Drivetrain { FWD = 0, RWD = 1, FourWD = 2 };

  static constexpr float kKeyInput = 0.1f;

  void Reflect(Fields& fields) override;
  void FixedUpdate() override;

  // the physics step, in this order
  void GetInput();
  void Steer();
  void Accelerate();
  // wheel model poses: they do nothing
  void UpdateWheelPoses() {}
  void UpdateWheelPose(WheelBody* wheel, GameObject* model) {
    (void)wheel;
    (void)model;
  }

  // fields, in the order the game's design lists them
  float horizontalInput = 0.0f;
  float verticalInput = 0.0f;
  float steeringAngle = 0.0f;  // degrees
  Drivetrain drivetrain = Drivetrain::FWD;
  float maxSteeringAngle = 30.0f;
  float breakForce = 30.0f;
  float torque = 60.0f;
  Ref<WheelBody> frontRightWheel, frontLeftWheel, rearRightWheel,
      rearLeftWheel;  // missing: skipped
  Ref<GameObject> frontRightTransform, frontLeftTransform, rearRightTransfrom, rearLeftTransform;
  float bForce = 0.0f;  // the brake torque of the current step
};

class AudioClip;

// Drives the truck straight from the drag, without wheel physics: while the player drags, the
// heading (the facing of `truck`) blends towards the drag direction at kTurnRate per second,
// the truck moves along it at the truck's MoveSpeed (a blend shorter than 1 slows sharp turns),
// and the two steered trailers swing after it with a lag, each within
// trailerMinAngle..trailerMaxAngle of what pulls it. Nothing moves before the game start event
// or while no drag is under way.
//
// Hitches. `trailer1` hangs from a point fixed to the body: where it stands relative to the body
// at Start (the content places it behind the cab), carried round with the heading at every
// move, so it stays at the back of the cab whichever way the truck faces. `trailer2` is a child
// of `trailer1` and hangs from its back the same way. Both the directions and the facings keep
// within the angle limits of what pulls them (the facing of the body for the first, of the
// first trailer for the second), so content that spaces the hitches for those limits never
// lets a trailer overlap the cab or the trailer before it.
//
// Directions live on the ground plane. A blend that collapses to zero (a drag exactly opposite
// at a frame of 0.1 s) turns by kStallTurn degrees towards the drag instead, and the truck does
// not move that frame.
//
// With a PlayArea in the scene (found in Start) a move that would take the body's centre off the
// land keeps only its part along the edge; the trailers follow as ever.
//
// Solid ground keeps the trailers out too. A trailer's bed is the footprint of the box collider
// of its first direct child that has a solid one (found in Start; a trailer without one is not
// held). After every move, a trailer whose bed would overlap one of the PlayArea's solids swings
// about its hitch to the nearest facing, within the limits of what pulls it, that clears them
// all, and its direction takes that facing, so it slides along the building's edge rather than
// through it; when no facing in the limits clears, it takes the one that overlaps the least.
// The first trailer swings before the second (which it carries round with it).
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
  // A trailer's bed on the ground in the trailer's own frame (x across, y along its facing).
  struct Bed {
    glm::vec2 center{0.0f};
    glm::vec2 half{0.0f};  // none: the trailer is not held by solid ground
  };
  static constexpr float kSwingStep = 3.0f;  // degrees between the facings tried

  Ref<PlayArea> playArea;  // none: the truck is free
  glm::vec3 hitch1{0.0f};  // trailer1's point in the body's frame, from Start
  Bed bed1, bed2;          // from Start
  static Bed FindBed(GameObject* trailer);
  // How deep the bed `bed` of a trailer hitched at `pivot` facing `facing` sinks into the
  // solids it overlaps most (0: clear of them all).
  float Overlap(const Bed& bed, const glm::vec3& pivot, const glm::vec3& facing) const;
  // Swings `trailer` out of the solids (see above); `direction` takes the facing it keeps.
  void KeepOut(GameObject* trailer, const Bed& bed, glm::vec3& direction,
               const glm::vec3& leader) const;
  // Pulls `direction` towards `leader` by k, then keeps it within the trailer limits of it.
  void Follow(glm::vec3& direction, const glm::vec3& leader, float k) const;
  // Turns `trailer`'s facing towards `direction` by k, kept within the trailer limits of
  // `leader` (the facing of what pulls it).
  void Settle(GameObject* trailer, const glm::vec3& direction, float k,
              const glm::vec3& leader) const;
  glm::vec3 WithinLimits(const glm::vec3& direction, const glm::vec3& leader) const;
};

// The player's truck's driving.
class CarriageMovement : public TruckMovement {
  HW_COMPONENT(CarriageMovement)
};

// The camera's anchor: while the player drags it heads for a point `amount1` ahead of the
// truck body in the drag direction, and back to the body when the finger lifts, closing
// clamp(dt, 0, 1) of the way every frame. Its target starts at the body.
//
// The anchor moves on its own: at Start it leaves its parent (keeping its world position) and
// takes the world's axes, so an anchor placed under the truck is neither carried along by the
// truck's moves nor turned by the heading the truck starts with (the camera under it keeps its
// designed facing).
class TruckCameraPos : public Component {
  HW_COMPONENT(TruckCameraPos)
 public:
  void Reflect(Fields& fields) override;
  void Start() override;
  void Update() override;

  // the input callbacks
  void OnDrag(glm::vec3 direction, float amount);  // amount is not used
  void SwitchDrag(bool drag);

  // designer-set, in the order the game's design lists them
  Ref<GameObject> truckBody;
  float amount1 = 100.0f;  // how far ahead of the body the anchor aims while dragging
  glm::vec3 target{0.0f};  // where the anchor is heading
  bool isb = false;        // a finger is down; not read

 private:
  glm::vec3 BodyPosition() const;
};

}  // namespace hw
