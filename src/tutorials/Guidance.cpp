/*
 * Works out where the pointer should send the player: to a place that takes some of the load, a
 * field with sources standing, or a spot outside the fields. Each guide searches the scene in Find
 * and keeps references; later queries read the current state through them, so what is locked, full
 * or regrowing may change without a new search. Distances are measured on the ground plane, and
 * height matters only for the point handed back. A failed point search returns false and leaves
 * the caller's point unwritten.
 */
#include "tutorials/Guidance.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/BuildingMaterial.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"

namespace hw {

namespace {

// World z lands in the y of the result, so code turning such a point back into 3D must put y into
// z.
glm::vec2 Ground(const glm::vec3& p) {
  return {p.x, p.z};
}

// The zone's own height is dropped, so arrows over pads and ships hang at one level.
glm::vec3 Over(const GameObject& zone) {
  const glm::vec3 p = zone.transform().Position();
  return {p.x, LoadPlaces::kArrowHeight, p.z};
}

// Takes a piece of `kind` (a site's remaining count of it above 0).
int Remained(const Building& site, const char* kind) {
  // The std::string makes the comparisons below go by text, not by pointer. A kind matching none
  // of the three falls through to bricks.
  const std::string k = kind;
  if (k == MaterialTypes::kWood) return site.RemainedWoods();
  if (k == MaterialTypes::kStone) return site.RemainedStones();
  if (k == MaterialTypes::kWoodPlank) return site.RemainedWoodPlanks();
  return site.RemainedBricks();
}

}  // namespace

// --- places that take the load ----------------------------------------------------------------

void LoadPlaces::Find(Scene& scene) {
  sites.clear();
  houses.clear();
  factories.clear();
  ships.clear();
  for (Building* site : scene.FindObjectsOfType<Building>()) sites.emplace_back(site);
  // Passing true brings in inactive objects too, so a house or factory hidden now can be offered
  // once revealed; Nearest tests its state at each call.
  for (TaskableBuilding* house : scene.FindObjectsOfType<TaskableBuilding>(true))
    houses.emplace_back(house);
  for (FactoryBuilding* factory : scene.FindObjectsOfType<FactoryBuilding>(true))
    factories.emplace_back(factory);
  for (Ship* ship : scene.FindObjectsOfType<Ship>()) ships.emplace_back(ship);
}

glm::vec3 LoadPlaces::LoadingPoint(const FactoryBuilding& factory) {
  const CarriageTrigger* pad = factory.carriageTrigger;
  return pad ? Over(pad->gameObject()) : Over(factory.gameObject());
}

// One running minimum spans all four groups, so a near ship beats a far site. `keep` names a kind
// that has to stay on board; null keeps nothing.
bool LoadPlaces::Nearest(const CarriageData& truck, glm::vec3& point, const char* keep) const {
  const glm::vec2 at = Ground(truck.transform().Position());
  auto takes = [&](const char* kind) {  // a piece of `kind` may go
    // The null test comes first because comparing a std::string with a null pointer is undefined.
    return truck.HasMaterial(kind) && !(keep && std::string(kind) == keep);
  };
  float best = std::numeric_limits<float>::max();
  auto consider = [&](const glm::vec3& p) {
    const float d = glm::length(Ground(p) - at);
    // Strictly less, so of candidates at 12, 7 and 7 the first 7 stays.
    if (d < best) {
      best = d;
      point = p;
    }
  };
  static const char* const kKinds[] = {MaterialTypes::kWood, MaterialTypes::kStone,
                                       MaterialTypes::kWoodPlank, MaterialTypes::kBrick};
  for (const Ref<Building>& ref : sites) {
    const Building* site = ref.get();
    if (!site || site->Completed() || !site->tutorialArrowPos) continue;
    for (const char* kind : kKinds)
      if (Remained(*site, kind) > 0 && takes(kind)) {
        consider(site->tutorialArrowPos->transform().Position());
        // One matching kind is enough: the site has a single point, so further kinds would only
        // repeat the same distance.
        break;
      }
  }
  for (const Ref<TaskableBuilding>& ref : houses) {
    const TaskableBuilding* house = ref.get();
    // A house takes payment only while revealed and still locked; once unlocked, its factory is
    // considered in the next loop instead.
    if (!house || !house->IsActive() || house->IsUnlocked() || !house->tutorialArrowPos) continue;
    for (const RequiredBuildingMaterial& entry : house->requiredBuildingMaterials)
      if (entry.Amount() > 0 && takes(entry.MaterialType())) {
        consider(house->tutorialArrowPos->transform().Position());
        break;
      }
  }
  for (const Ref<FactoryBuilding>& ref : factories) {
    const FactoryBuilding* factory = ref.get();
    if (!factory || !factory->inputMaterial || !factory->inputStack) continue;
    const TaskableBuilding* house = factory->taskableBuilding;
    if (!house || !house->IsActive() || !house->IsUnlocked()) continue;
    // Only the input side counts: with capacity 20, a factory holding 19 raw pieces qualifies and
    // one holding 20 does not, however many products wait.
    if (factory->LoadedMaterialsCount() < factory->inputStack->Capacity() &&
        takes(factory->inputMaterial->MaterialType()))
      consider(LoadingPoint(*factory));
  }
  for (const Ref<Ship>& ref : ships) {
    const Ship* ship = ref.get();
    // A ship is offered for whichever of the four kinds is on board, with no test of need, so kept
    // cargo rules it out entirely instead of being filtered by kind.
    if (!ship || (keep && truck.HasMaterial(keep))) continue;
    for (const char* kind : kKinds)
      if (truck.HasMaterial(kind)) {
        const BuildingTrigger* zone = ship->loadingTrigger;
        consider(zone ? Over(zone->gameObject()) : Over(ship->gameObject()));
        break;
      }
  }
  return best < std::numeric_limits<float>::max();
}

// --- fields -----------------------------------------------------------------------------------

void FieldGuide::Find(Scene& scene, const ResourcesAreaData* area) {
  fields.clear();
  skins.clear();
  // Looked up before the null test, so the land is refreshed even when there is no field to guide
  // to.
  land = scene.FindObjectOfType<PlayArea>();
  if (!area) return;
  // The area's dynamic type picks the kind to collect; anything that is not a jungle is treated as
  // rocks.
  const bool trees = dynamic_cast<const JungleData*>(area) != nullptr;
  std::vector<ResourcesAreaData*> areas;
  if (trees)
    for (JungleData* jungle : scene.FindObjectsOfType<JungleData>()) areas.push_back(jungle);
  else
    for (RocksAreaData* rocks : scene.FindObjectsOfType<RocksAreaData>()) areas.push_back(rocks);
  for (ResourcesAreaData* a : areas) {
    Field f;
    f.area = a;
    if (a->tutorialArrowPos) f.arrowHeight = a->tutorialArrowPos->transform().Position().y;
    const BoundingTrigger* trigger = a->boundingTrigger;
    const Collider* box = trigger ? trigger->gameObject().GetComponent<Collider>() : nullptr;
    // Without a trigger and collider the field has no footprint: it can still be pointed at, but
    // the step-out search ignores it.
    if (box) {
      ColliderShape shape;
      box->ComputeWorldShape(shape);
      f.hasBounds = true;
      f.center = Ground(shape.center);
      // The footprint is a rectangle on the ground. The second axis is the first turned a quarter,
      // (1, 0) giving (0, 1), which keeps the pair perpendicular; a first axis that vanishes when
      // flattened falls back to world x.
      f.axisX = SafeNormalize(Ground(shape.axis[0]), glm::vec2(1.0f, 0.0f));
      f.axisZ = glm::vec2(-f.axisX.y, f.axisX.x);
      f.half = {shape.halfExtents.x, shape.halfExtents.z};
    }
    fields.push_back(f);
  }
  for (BuildingMaterialSourceSkin* skin :
       scene.FindObjectsOfType<BuildingMaterialSourceSkin>(true)) {
    const BuildingMaterialSource* source = skin->parentData;
    const ResourcesAreaData* in = source ? source->resourcesAreaData.get() : nullptr;
    // Keeps just the skins whose source belongs to a collected field, so Standing has no others to
    // walk through.
    for (const Field& f : fields)
      if (in && f.area.get() == in) {
        skins.emplace_back(skin);
        break;
      }
  }
}

bool FieldGuide::Standing(const ResourcesAreaData* area) const {
  for (const Ref<BuildingMaterialSourceSkin>& ref : skins) {
    const BuildingMaterialSourceSkin* skin = ref.get();
    // Inactive skins were collected too, so being active is tested here, at the time of asking.
    if (!skin || !skin->gameObject().ActiveInHierarchy() || skin->IsRegrowing()) continue;
    const BuildingMaterialSource* source = skin->parentData;
    if (source && source->resourcesAreaData.get() == area) return true;
  }
  return false;
}

const ResourcesAreaData* FieldGuide::FieldWithStanding(const ResourcesAreaData* preferred,
                                                       const CarriageData& truck) const {
  // The preferred field wins while anything stands in it, even if another is nearer. The others
  // compete by the distance to their arrow point, not to their edge.
  if (preferred && Standing(preferred)) return preferred;
  const glm::vec2 at = Ground(truck.transform().Position());
  const ResourcesAreaData* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const Field& f : fields) {
    const ResourcesAreaData* area = f.area.get();
    if (!area || area == preferred || !area->tutorialArrowPos || !Standing(area)) continue;
    const float d = glm::length(Ground(area->tutorialArrowPos->transform().Position()) - at);
    if (d < best) {
      best = d;
      nearest = area;
    }
  }
  return nearest;
}

bool FieldGuide::InAnyField(glm::vec2 p, float margin) const {
  for (const Field& f : fields) {
    if (!f.hasBounds) continue;
    const glm::vec2 d = p - f.center;
    // How far the point lies beyond each side, negative when within it. With half sizes 10 and 5,
    // an offset of (13, 9) gives (3, 4), a distance of 5: near for a margin of 6, but not for 5.
    // Clamping at 0 makes the distance 0 inside.
    const glm::vec2 out(std::abs(glm::dot(d, f.axisX)) - f.half.x,
                        std::abs(glm::dot(d, f.axisZ)) - f.half.y);
    if (glm::length(glm::max(out, glm::vec2(0.0f))) < margin) return true;  // in or near it
  }
  return false;
}

bool FieldGuide::StepOutPoint(const CarriageData& truck, glm::vec3& point) const {
  const glm::vec2 at = Ground(truck.transform().Position());
  float best = std::numeric_limits<float>::max();
  for (const Field& f : fields) {
    if (!f.hasBounds) continue;
    // Tries eight directions around the field, 45 degrees apart, starting at world +z.
    for (int i = 0; i < 8; ++i) {
      const float angle = static_cast<float>(i) * 0.78539816f;
      const glm::vec2 way(std::sin(angle), std::cos(angle));
      // The rectangle's extent along this direction plus the clearance. For half sizes 10 and 5 on
      // world axes, the diagonal gives about 7.1 + 3.5 = 10.6 before clearance, so the point lies
      // at least the clearance away from its own field.
      const float reach = std::abs(glm::dot(way, f.axisX)) * f.half.x +
                          std::abs(glm::dot(way, f.axisZ)) * f.half.y + kStepOutClearance;
      const glm::vec2 p = f.center + way * reach;
      // The margin is one unit below the clearance so that rounding cannot make a field reject its
      // own candidates.
      if (InAnyField(p, kStepOutClearance - 1.0f)) continue;  // in or beside another field
      // Without a play area no candidate is dropped for lying off the land.
      if (const PlayArea* area = land.get(); area && !area->Contains(p)) continue;
      const float d = glm::length(p - at);
      if (d < best) {
        best = d;
        point = {p.x, f.arrowHeight, p.y};
      }
    }
  }
  return best < std::numeric_limits<float>::max();
}

}  // namespace hw
