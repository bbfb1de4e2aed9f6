/*
 * Holds the truck while something is in its way. The private flag and the truck's IsObstacle are
 * set together in Block and cleared together on release in Update. Trigger reports can only start
 * a block and the per-frame ray can only end it. Because the flag is tested first, reports from
 * several colliders cause one change and one log line.
 */
#include "truck/ObstaclesManager.h"

#include <string>

#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Physics.h"
#include "truck/GroundMath.h"
#include "truck/TruckMovement.h"

namespace hw {

HW_DEFINE_COMPONENT(ObstaclesManager)

ObstaclesManager* ObstaclesManager::instance = nullptr;

namespace {
// The log lines, made once: the log takes a string, and these are too long to be made for free.
const std::string& BlockedLine() {
  static const std::string line(ObstaclesManager::kBlockedLine);
  return line;
}
const std::string& ReleasedLine() {
  static const std::string line(ObstaclesManager::kReleasedLine);
  return line;
}
}  // namespace

void ObstaclesManager::Reflect(Fields& fields) {
  fields("layerMask", layerMask);
  fields("carriage", carriage);
}

void ObstaclesManager::Awake() {
  instance = this;
}

void ObstaclesManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ObstaclesManager::Start() {
  if (!carriage) carriage = scene().FindObjectOfType<CarriageData>();
}

bool ObstaclesManager::ObstacleAhead() const {
  CarriageData* truck = carriage;
  if (!truck) return false;
  const Transform& t = truck->transform();
  glm::vec3 facing = t.Forward();
  if (const TruckMovement* movement = truck->gameObject().GetComponent<TruckMovement>())
    if (const GameObject* body = movement->truck) facing = body->transform().Forward();
  // The facing, flattened to the ground, stands in while forwardVec gives no direction.
  const glm::vec3 heading =
      SafeNormalize(truck->forwardVec, GroundMath::OnGround(facing, {0, 0, 1}));
  RaycastHit hit;
  return game().GetPhysics().Raycast(t.Position(), heading, kRayLength,
                                     static_cast<uint32_t>(layerMask), hit);
}

// Callers must have checked that carriage is set, as it is dereferenced here, and that no block is
// running, or the line would be logged again.
void ObstaclesManager::Block() {
  colliding = true;
  carriage->IsObstacle = true;
  game().GetLog().Line(BlockedLine());
}

void ObstaclesManager::OnObstacleEnter(Collider& other) {
  (void)other;
  // Entering blocks without asking the ray; if the ray misses, the next Update lifts the block.
  if (!carriage || colliding) return;
  Block();
}

void ObstaclesManager::OnObstacleStay(Collider& other) {
  (void)other;
  if (!carriage || colliding) return;
  // Being inside the volume is not enough: a truck that has turned away would otherwise be blocked
  // again right after its release.
  if (ObstacleAhead()) Block();
}

void ObstaclesManager::Update() {
  if (!colliding) return;
  if (!carriage) {
    // Left set, the flag would make both report handlers ignore a truck assigned later.
    colliding = false;  // the truck is gone: nothing to hold
    return;
  }
  if (ObstacleAhead()) return;
  carriage->IsObstacle = false;
  colliding = false;
  game().GetLog().Line(ReleasedLine());
}

}  // namespace hw
