/*
 * Turns collider reports into events that carry the truck, into obstacle stops and into
 * designer-wired calls. The carriage and building triggers look the truck up through a cache and
 * remember which colliders are inside, so enters and exits pair up even when the volume is
 * switched off. The skin triggers let only the blade through and keep no such record. Obstacle
 * reports go to one manager, which sets a flag on the truck and clears it again from its own ray
 * test in Update.
 */
#include "truck/Triggers.h"

#include <algorithm>
#include <string>

#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "truck/Movement.h"

namespace hw {

// Dead entries go first, so a collider whose truck has been destroyed is looked up afresh instead
// of matching a null carriage. Failed searches are not stored: a collider without a truck walks
// its parents on every call.
CarriageData* CarriageCache::Find(Collider& collider) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) { return !e.collider || !e.carriage; }),
                 entries_.end());
  for (const Entry& e : entries_)
    if (e.collider.get() == &collider) return e.carriage;
  CarriageData* carriage = collider.gameObject().GetComponentInParent<CarriageData>();
  if (carriage) entries_.push_back({&collider, carriage});
  return carriage;
}

HW_DEFINE_COMPONENT(CarriageTrigger)
HW_DEFINE_COMPONENT(BuildingTrigger)

namespace {
void Report(CarriageCache& carriages, Collider& other, Event<CarriageData&>& event) {
  // Without a listener the lookup is skipped, which matters for stay reports, as they keep coming
  // while a collider is inside.
  if (event.Empty()) return;
  if (CarriageData* carriage = carriages.Find(other)) event.Invoke(*carriage);
}

// Counts by collider, not by truck: two colliders of one truck raise two enters and later two
// exits. A repeated enter of the same collider is dropped.
void Enter(CarriageCache& carriages, detail::CarriageInside& inside, Collider& other,
           Event<CarriageData&>& event) {
  // Find comes first so that only truck colliders are recorded. The record is made even when
  // nobody listens to the enter event, so the matching exit is still reported.
  if (!carriages.Find(other) || !inside.Add(other)) return;
  Report(carriages, other, event);
}

void Exit(CarriageCache& carriages, detail::CarriageInside& inside, Collider& other,
          Event<CarriageData&>& event) {
  // An exit counts only for a recorded collider. One that arrives after Leave has emptied the list
  // is therefore not reported a second time.
  if (inside.Remove(other)) Report(carriages, other, event);
}
}  // namespace

namespace detail {

bool CarriageInside::Add(Collider& collider) {
  inside_.erase(
      std::remove_if(inside_.begin(), inside_.end(), [](const Ref<Collider>& c) { return !c; }),
      inside_.end());
  for (const Ref<Collider>& c : inside_)
    if (c.get() == &collider) return false;
  inside_.push_back(&collider);
  return true;
}

bool CarriageInside::Remove(Collider& collider) {
  for (auto it = inside_.begin(); it != inside_.end(); ++it)
    if (it->get() == &collider) {
      inside_.erase(it);
      return true;
    }
  return false;
}

// Reports an exit for every collider still inside when the volume is disabled. In a scene that is
// not the active one the list is emptied without reports.
void CarriageInside::Leave(Component& volume, CarriageCache& carriages,
                           Event<CarriageData&>& exit) {
  std::vector<Ref<Collider>> left;
  // The list is moved out before any listener runs, so a listener that causes an enter or exit
  // here cannot disturb the loop. The references are tested again below because a listener may
  // destroy a collider that is still waiting.
  left.swap(inside_);
  if (&volume.scene() != volume.game().ActiveScene()) return;  // torn down with its scene
  for (const Ref<Collider>& c : left)
    if (Collider* collider = c) Report(carriages, *collider, exit);
}

}  // namespace detail

bool CarriageTrigger::GetCarriageData(Collider& collider, CarriageData*& carriage) {
  carriage = carriages.Find(collider);
  return carriage != nullptr;
}

void CarriageTrigger::OnTriggerEnter(Collider& other) {
  Enter(carriages, inside, other, OnCarriageEnter);
}
void CarriageTrigger::OnTriggerStay(Collider& other) {
  Report(carriages, other, OnCarriageStay);
}
void CarriageTrigger::OnTriggerExit(Collider& other) {
  Exit(carriages, inside, other, OnCarriageExit);
}
void CarriageTrigger::OnDisable() {
  inside.Leave(*this, carriages, OnCarriageExit);
}

void BuildingTrigger::OnTriggerEnter(Collider& other) {
  Enter(carriages, inside, other, OnCarriageEnter);
}
void BuildingTrigger::OnTriggerExit(Collider& other) {
  Exit(carriages, inside, other, OnCarriageExit);
}
void BuildingTrigger::OnDisable() {
  inside.Leave(*this, carriages, OnCarriageExit);
}

HW_DEFINE_COMPONENT(SkinTrigger)
HW_DEFINE_COMPONENT(TreeSkinTrigger)
HW_DEFINE_COMPONENT(RockSkinTrigger)

bool SkinTrigger::GetCarriageData(Collider& collider, CarriageData*& carriage) {
  carriage = nullptr;
  // The tag is tested before the cache, so the truck's other colliders never cost a parent search.
  // The output is already null by then, whichever way the call fails.
  if (!collider.gameObject().CompareTag(kBladeTag)) return false;
  carriage = carriages.Find(collider);
  return carriage != nullptr;
}

void SkinTrigger::SetActive(bool active) {
  gameObject().SetActive(active);
}

void SkinTrigger::Report(Collider& other, Event<CarriageData&>& event) {
  CarriageData* carriage = nullptr;
  if (GetCarriageData(other, carriage) && !event.Empty()) event.Invoke(*carriage);
}

void SkinTrigger::OnTriggerEnter(Collider& other) {
  Report(other, OnCarriageEnter);
}
void SkinTrigger::OnTriggerStay(Collider& other) {
  Report(other, OnCarriageStay);
}
void SkinTrigger::OnTriggerExit(Collider& other) {
  Report(other, OnCarriageExit);
}

HW_DEFINE_COMPONENT(BoundingTrigger)

void BoundingTrigger::OnTriggerEnter(Collider& other) {
  // Hands on the collider itself with no truck lookup, so any collider is reported.
  if (!OnCarriageEnter.Empty()) OnCarriageEnter.Invoke(other);
}
void BoundingTrigger::OnTriggerStay(Collider& other) {
  if (!OnCarriageStay.Empty()) OnCarriageStay.Invoke(other);
}
void BoundingTrigger::OnTriggerExit(Collider& other) {
  if (!OnCarriageExit.Empty()) OnCarriageExit.Invoke(other);
}

HW_DEFINE_COMPONENT(ObstacleTrigger)

void ObstacleTrigger::Start() {
  obstacleManager = ObstaclesManager::Instance();
}

void ObstacleTrigger::OnTriggerEnter(Collider& other) {
  if (obstacleManager) obstacleManager->OnObstacleEnter(other);
}

void ObstacleTrigger::OnTriggerStay(Collider& other) {
  if (obstacleManager) obstacleManager->OnObstacleStay(other);
}

HW_DEFINE_COMPONENT(ObstaclesManager)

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
  game().SetManager(this);
}

void ObstaclesManager::OnDestroy() {
  game().ClearManager(this);
}

void ObstaclesManager::Start() {
  if (!carriage) carriage = scene().FindObjectOfType<CarriageData>();
}

bool ObstaclesManager::ObstacleAhead() const {
  CarriageData* truck = carriage;
  if (!truck) return false;
  const Transform& t = truck->transform();
  glm::vec3 facing = t.Forward();
  // The body's facing replaces that of the truck's own object, because the heading is kept on the
  // body. It serves only as the fallback for forwardVec, flattened to the ground, with +z when
  // nothing is left of it.
  if (const TruckMovement* movement = truck->gameObject().GetComponent<TruckMovement>())
    if (const GameObject* body = movement->truck) facing = body->transform().Forward();
  const glm::vec3 heading =
      SafeNormalize(truck->forwardVec, GroundMath::OnGround(facing, {0, 0, 1}));
  RaycastHit hit;
  return game().GetPhysics().Raycast(t.Position(), heading, kRayLength,
                                     static_cast<uint32_t>(layerMask), hit);
}

// Needs a live carriage, which both callers check. They also return early while colliding is set,
// so each stop writes one log line.
void ObstaclesManager::Block() {
  colliding = true;
  carriage->IsObstacle = true;
  game().GetLog().Line(BlockedLine());
}

void ObstaclesManager::OnObstacleEnter(Collider& other) {
  (void)other;
  // No ray is cast here: touching the volume is enough to stop. If the obstacle is not ahead, the
  // next Update finds the ray clear and releases the truck, and stay reports then block it only
  // once the ray hits.
  if (!carriage || colliding) return;
  Block();
}

void ObstaclesManager::OnObstacleStay(Collider& other) {
  (void)other;
  if (!carriage || colliding) return;
  if (ObstacleAhead()) Block();
}

void ObstaclesManager::Update() {
  if (!colliding) return;
  if (!carriage) {
    colliding = false;  // the truck is gone: nothing to hold
    return;
  }
  if (ObstacleAhead()) return;
  carriage->IsObstacle = false;
  colliding = false;
  game().GetLog().Line(ReleasedLine());
}

HW_DEFINE_COMPONENT(TriggerManager)

namespace {
bool OnLayer(const Collider& collider, int layerMask) {
  const int layer = collider.gameObject().Layer();
  // The range test comes first because shifting a 32-bit value by a negative count or by 32 or
  // more is undefined. Example: mask 8 and layer 3 give 8 >> 3 = 1, a match; layer 2 gives 2,
  // whose lowest bit is 0, so no match.
  return layer >= 0 && layer < 32 && (static_cast<uint32_t>(layerMask) >> layer) & 1u;
}
void Run(const std::vector<HandlerRef>& handlers) {
  for (const HandlerRef& handler : handlers) handler();
}
}  // namespace

void TriggerManager::Reflect(Fields& fields) {
  fields("enterEvent", enterEvent);
  fields("exitEvent", exitEvent);
  fields("layerMask", layerMask);
}

void TriggerManager::OnTriggerEnter(Collider& other) {
  if (OnLayer(other, layerMask)) Run(enterEvent);
}
void TriggerManager::OnTriggerExit(Collider& other) {
  if (OnLayer(other, layerMask)) Run(exitEvent);
}

}  // namespace hw
