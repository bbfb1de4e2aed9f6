/*
 * Reduces a running level to the flat, ground-plane picture the autopilot plans on, and turns that
 * picture into obstacles and costs on the route grid. Attach looks up the level's objects, works
 * out their zones and links them to each other by list index. Read then goes through those lists
 * every frame and reports an object that has gone as finished, absent or not standing.
 * PrepareRoute uses the bounds and obstacle boxes gathered by Attach, while PaintRoute works from
 * a state already filled by Read, so the order is Attach, Read, PaintRoute. House data goes
 * through a cache with mutable flags, which lets the const Read skip costly lookups.
 */
#include "app/AutopilotView.h"

#include <algorithm>
#include <cmath>

#include "app/AutopilotPlanner.h"
#include "app/AutopilotRoute.h"
#include "buildings/Building.h"
#include "buildings/Factory.h"
#include "buildings/Ship.h"
#include "buildings/TaskableBuilding.h"
#include "buildings/Upgrade.h"
#include "core/TruckSpecs.h"
#include "core/Values.h"
#include "fields/SourceSkins.h"
#include "fields/Sources.h"
#include "flow/Screens.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiButton.h"
#include "truck/Cargo.h"
#include "truck/Input.h"
#include "truck/Triggers.h"
#include "tutorials/Tutorial.h"

namespace hw {

using namespace plan;

namespace {
constexpr double kPayingReadEvery = 0.15;  // seconds between two reads of a house being paid
constexpr float kSiteHalf = 3.0f;          // a place without a trigger volume: the ground around it
constexpr float kZoneAvoid = 1.2f;         // units around a zone that a passing truck would touch
// The three costs rank what a way should avoid: a zone at 60 weighs more than an unwanted tree or
// rock at 40, and both far more than a wanted one at 8.
constexpr uint8_t kZoneCost = 60;          // a zone that would take the load, best driven around
// Trees and rocks on the way: the blade cuts what it touches while the truck has room.
constexpr float kSourceAvoid = 2.0f;   // units around a source's middle the blade reaches
constexpr uint8_t kUnwantedCost = 40;  // a kind nobody wants: it would take room for nothing
constexpr uint8_t kDetourCost = 8;     // a wanted kind, not the goal's: a short hold on the way

// In every ground point the second component, y, holds the world z.
glm::vec2 Ground(const glm::vec3& p) {
  return {p.x, p.z};
}

// A vector shorter than 1e-6 gives zero instead of a division by almost nothing; callers compare
// the result with zero to choose a fallback direction.
glm::vec2 Unit(glm::vec2 v) {
  const float l = glm::length(v);
  return l > 1e-6f ? v / l : glm::vec2(0.0f);
}

// The first button under `content` (itself included) whose click goes to a handler ending in
// `handler`; any button when none does.
UiButton* ButtonOf(GameObject* content, const char* handler) {
  if (!content) return nullptr;
  UiButton* any = nullptr;
  // The leading dot makes the whole method name match: "Panel.Close" ends in ".Close", but
  // "Panel.ForceClose" does not.
  const std::string suffix = std::string(".") + handler;
  for (UiButton* b : content->GetComponentsInChildren<UiButton>(true)) {
    if (!any) any = b;
    for (const HandlerRef& h : b->onClick)
      if (h.target.size() >= suffix.size() &&
          h.target.compare(h.target.size() - suffix.size(), suffix.size(), suffix) == 0)
        return b;
  }
  return any;
}

// A house that is neither a station nor a brick factory counts as a carpentry, so a new house
// class needs its own test here.
Role RoleOf(const TaskableBuilding& house) {
  if (dynamic_cast<const UpgradeBuilding*>(&house)) return Role::Station;
  if (dynamic_cast<const BrickFactoryBuilding*>(&house)) return Role::BrickFactory;
  return Role::Carpentry;
}

// The -1 for a missing piece is the same "unknown" mark that callers test for with k < 0.
int KindOfPiece(const BuildingMaterial* piece) {
  return piece ? KindOf(piece->MaterialType()) : -1;
}

void PaintZone(AutopilotRoute& route, const Zone& z) {
  route.PaintBox(z.center, z.half, z.axis, kZoneAvoid, kZoneCost);
}
}  // namespace

// Only widens the box, so Attach must first set both corners to a real point, the truck's.
// Starting from stale corners would keep the last level's ground in the route.
void AutopilotView::Grow(glm::vec2 p) {
  boundsMin_ = glm::min(boundsMin_, p);
  boundsMax_ = glm::max(boundsMax_, p);
}

// The steps build on each other: areas come before the sources that index them, sources before the
// area middles, and houses before the factories and the station's start levels. Detach runs first,
// so a failed Attach leaves empty lists rather than the previous level's.
bool AutopilotView::Attach(Game& game, Scene& scene) {
  Detach();
  (void)game;
  GameManager* manager = GameManager::Instance();
  // A manager belonging to another scene does not count: its buildings would not be the ones of
  // the level being attached.
  if (!manager || &manager->gameObject().GetScene() != &scene) return false;
  const auto trucks = scene.FindObjectsOfType<CarriageData>(true);
  if (trucks.empty()) return false;
  manager_ = manager;
  truck_ = trucks.front();
  if (InputManager* input = InputManager::Instance()) pad_ = input->Pad;
  boundsMin_ = boundsMax_ = Ground(truck_->transform().Position());

  // the screens
  for (StartPanel* p : scene.FindObjectsOfType<StartPanel>(true)) {
    startContent_ = p->content;
    startButton_ = ButtonOf(p->content.get(), "TapToStart");
    break;
  }
  for (VictoryPanel* p : scene.FindObjectsOfType<VictoryPanel>(true)) {
    victoryContent_ = p->content;
    victoryButton_ = ButtonOf(p->content.get(), "NextLevel");
    break;
  }

  // the sites, in the GameManager's order
  for (const Ref<Building>& b : manager->Buildings()) {
    // Empty entries are skipped, so an index into sites_ can differ from the index in the
    // manager's own list.
    if (!b) continue;
    SiteRef ref;
    ref.site = b;
    ref.zone = ZoneOf(b->buildingTrigger.get(), b->gameObject(), kSiteHalf);
    sites_.push_back(ref);
    Grow(ref.zone.center);
  }

  // the fields: areas, and their trees and rocks by their skins
  for (ResourcesAreaData* a : scene.FindObjectsOfType<ResourcesAreaData>(true)) {
    AreaRef ref;
    ref.area = a;
    // Whatever is not a rocks area is taken for wood; sources are sorted the same way below.
    ref.kind = dynamic_cast<RocksAreaData*>(a) ? kStone : kWood;
    ref.center = Ground(a->transform().Position());
    // A bounding trigger without a collider still sets hasBounds; ZoneOf then supplies the square
    // around the area's object.
    ref.hasBounds = a->boundingTrigger.get() != nullptr;
    if (ref.hasBounds) ref.bounds = ZoneOf(a->boundingTrigger.get(), a->gameObject(), kSiteHalf);
    areas_.push_back(ref);
  }
  for (BuildingMaterialSourceSkin* skin :
       scene.FindObjectsOfType<BuildingMaterialSourceSkin>(true)) {
    const BuildingMaterialSource* source = skin->parentData.get();
    if (!source) continue;
    SourceRef ref;
    ref.skin = skin;
    ref.kind = dynamic_cast<const RockData*>(source) ? kStone : kWood;
    ref.area = -1;
    // Stays -1 when the source belongs to none of the areas found. The number is an index into
    // areas_, so that list must not be reordered afterwards.
    for (size_t a = 0; a < areas_.size(); ++a)
      if (areas_[a].area.get() == source->resourcesAreaData.get()) ref.area = static_cast<int>(a);
    ref.position = Ground(source->transform().Position());
    sources_.push_back(ref);
    Grow(ref.position);
  }
  // the middle of an area: of its sources, else of its bounding volume's object
  for (size_t a = 0; a < areas_.size(); ++a) {
    glm::vec2 sum(0.0f);
    int n = 0;
    for (const SourceRef& src : sources_)
      if (src.area == static_cast<int>(a)) {
        sum += src.position;
        ++n;
      }
    if (n > 0) areas_[a].center = sum / static_cast<float>(n);
  }

  // the houses and their factories, the station and its panel, the ship
  for (TaskableBuilding* h : scene.FindObjectsOfType<TaskableBuilding>(true)) {
    HouseRef ref;
    ref.house = h;
    ref.role = RoleOf(*h);
    ref.zone = ZoneOf(h->carriageTrigger.get(), h->gameObject(), kSiteHalf);
    // Taken before the push_back, so the current size is the index this house is about to get.
    // With several stations the last one found wins.
    if (ref.role == Role::Station) station_ = static_cast<int>(houses_.size());
    houses_.push_back(ref);
    Grow(ref.zone.center);
  }
  for (FactoryBuilding* f : scene.FindObjectsOfType<FactoryBuilding>(true)) {
    FactoryRef ref;
    ref.factory = f;
    ref.house = -1;
    // Links the factory to its house by index, with -1 when no listed house matches.
    for (size_t h = 0; h < houses_.size(); ++h)
      if (houses_[h].house.get() == f->taskableBuilding.get()) ref.house = static_cast<int>(h);
    ref.input = KindOfPiece(f->inputMaterial.get());
    ref.output = KindOfPiece(f->outputMaterial.get());
    // Skipped before its zones are added, so such a factory neither widens the bounds nor shows up
    // in the state.
    if (ref.input < 0 || ref.output < 0) continue;  // a factory of nothing known
    ref.load = ZoneOf(f->carriageTrigger.get(), f->gameObject(), kSiteHalf);
    ref.release = ZoneOf(f->releaseTrigger.get(), f->gameObject(), kSiteHalf);
    factories_.push_back(ref);
    Grow(ref.load.center);
    Grow(ref.release.center);
  }
  for (UpgradeBuildingPanel* p : scene.FindObjectsOfType<UpgradeBuildingPanel>(true)) {
    panel_ = p;
    panelContent_ = p->content;
    panelClose_ = ButtonOf(p->content.get(), "Close");
    break;
  }
  // An upgrade counts as bought once its level is past the one a fresh level starts with (the
  // record's default), so a level played on after a restart does not buy it twice.
  if (station_ >= 0) {
    const GameResourceManager* values = GameResourceManager::Instance();
    if (const TruckSpecs* truckSpecs = values ? values->truckSpecs : nullptr) {
      startLevels_[kPower] = truckSpecs->defaultValue.bladesPower;
      startLevels_[kCapacity] = truckSpecs->defaultValue.trailersCapacity;
      startLevels_[kTrailers] = truckSpecs->defaultValue.trailersCount;
    } else {
      // Without the record the current levels become the baseline, so only upgrades bought after
      // this Attach count as bought.
      startLevels_[kPower] = TruckSpecs::BladesPower();
      startLevels_[kCapacity] = TruckSpecs::TrailersCapacity();
      startLevels_[kTrailers] = TruckSpecs::TrailersCount();
    }
  }
  // The namespace is spelled out because plan has a Ship of its own, and the using directive makes
  // both visible here.
  for (hw::Ship* ship : scene.FindObjectsOfType<hw::Ship>(false)) {
    ship_ = ship;
    shipZone_ = ZoneOf(ship->loadingTrigger.get(), ship->gameObject(), kSiteHalf);
    Grow(shipZone_.center);
    break;
  }

  // the tutorials' arrows
  auto addArrow = [this](GameObject* arrow) {
    if (!arrow) return;
    for (const Ref<GameObject>& known : arrows_)
      if (known.get() == arrow) return;
    arrows_.push_back(arrow);
  };
  for (TutorialManager* m : scene.FindObjectsOfType<TutorialManager>(true)) {
    addArrow(m->tutorialArrow.get());
    for (RectTransform* r : m->gameObject().GetComponentsInChildren<RectTransform>(true))
      screenArrows_.push_back(r);
  }
  for (TutorialBase* t : scene.FindObjectsOfType<TutorialBase>(true))
    if (Transform* arrow = t->arrowTransform.get()) addArrow(&arrow->gameObject());

  // the obstacles
  if (ObstaclesManager* obstacles = ObstaclesManager::Instance())
    obstacleMask_ = static_cast<uint32_t>(obstacles->layerMask);
  // Each collider on an obstacle becomes a box of its own, measured in world space at this moment.
  // PrepareRoute works from these boxes and does not ask the colliders again.
  for (ObstacleTrigger* o : scene.FindObjectsOfType<ObstacleTrigger>(false)) {
    std::vector<Collider*> colliders;
    o->gameObject().GetComponents(colliders);
    for (Collider* c : colliders) {
      ColliderShape shape;
      c->ComputeWorldShape(shape);
      ObstacleBox box;
      box.center = Ground(shape.center);
      if (shape.kind == ColliderShape::Kind::Sphere) {
        // The square encloses the whole circle, so a round obstacle is blocked slightly too large
        // at the corners. ZoneOf does the opposite and stays inside the circle.
        box.half = glm::vec2(shape.radius);
        box.axis = {1.0f, 0.0f};
      } else {
        box.half = {shape.halfExtents.x, shape.halfExtents.z};
        box.axis = Ground(shape.axis[0]);
      }
      obstacles_.push_back(box);
      Grow(box.center);
    }
  }
  return true;
}

// Comparing with the current instance also catches a new level whose manager has replaced the one
// attached.
bool AutopilotView::Attached() const {
  return manager_ && manager_.get() == GameManager::Instance() && truck_;
}

// The start levels, ship zone and bounds keep old values: the first two are read only while
// station_ or ship_ is set, and Attach restarts the bounds. The per-house read flags go with
// houses_, so the cache is cleared along with them.
void AutopilotView::Detach() {
  manager_ = nullptr;
  truck_ = nullptr;
  pad_ = nullptr;
  startButton_ = nullptr;
  startContent_ = nullptr;
  victoryButton_ = nullptr;
  victoryContent_ = nullptr;
  sites_.clear();
  areas_.clear();
  sources_.clear();
  houses_.clear();
  houseCache_.clear();
  factories_.clear();
  station_ = -1;
  panel_ = nullptr;
  panelContent_ = nullptr;
  panelClose_ = nullptr;
  ship_ = nullptr;
  arrows_.clear();
  screenArrows_.clear();
  obstacles_.clear();
  obstacleMask_ = 0;
}

Zone AutopilotView::ZoneOf(const Component* trigger, const GameObject& owner, float half) {
  const Collider* collider = trigger ? trigger->gameObject().GetComponent<Collider>() : nullptr;
  // On this path the zone keeps its default axis and out direction.
  if (!collider) return ZoneAround(owner, half);
  ColliderShape shape;
  collider->ComputeWorldShape(shape);
  Zone z;
  z.center = Ground(shape.center);
  if (shape.kind == ColliderShape::Kind::Sphere) {
    // A square with half side 0.7 r lies just inside the circle: for a radius of 2 the half side
    // is 1.4 and a corner is 1.98 from the middle. Every point of the zone is therefore really
    // inside the trigger.
    z.half = glm::vec2(shape.radius * 0.7f);
  } else {
    z.half = {shape.halfExtents.x, shape.halfExtents.z};
    const glm::vec2 axis = Unit(Ground(shape.axis[0]));
    // An axis pointing straight up or down has no ground direction, so the zone's default axis
    // stays.
    if (axis != glm::vec2(0.0f)) z.axis = axis;
  }
  // Points from the owner to the trigger's middle, and is zero when both share the same ground
  // point.
  z.out = Unit(z.center - Ground(owner.transform().Position()));
  return z;
}

Zone AutopilotView::ZoneAround(const GameObject& object, float half) {
  Zone z;
  z.center = Ground(object.transform().Position());
  z.half = glm::vec2(half);
  return z;
}

glm::vec3 AutopilotView::ArrowPoint(const GameObject* point, const GameObject& fallback) {
  return point ? point->transform().Position() : fallback.transform().Position();
}

// On false `tap` is left untouched, so callers must check the result before using it. A button
// that shows but cannot be pressed also gives false.
bool AutopilotView::ButtonCentre(const UiButton* button, glm::vec2& tap) {
  if (!button || !button->gameObject().ActiveInHierarchy() || !button->Interactable()) return false;
  const RectTransform* rect = button->gameObject().GetComponent<RectTransform>();
  if (!rect) return false;
  const RectTransform::Frame& f = rect->GetFrame();
  // The rectangle's middle goes through the canvas transform first, then the scale turns canvas
  // units into pixels.
  tap = glm::vec2(f.toCanvas * glm::vec3(f.rect.Center(), 1.0f)) * f.scale;
  return true;
}

bool AutopilotView::StartScreen(glm::vec2& tap) const {
  if (!startContent_ || !startContent_->ActiveInHierarchy()) return false;
  return ButtonCentre(startButton_.get(), tap);
}

bool AutopilotView::VictoryScreen(glm::vec2& tap) const {
  if (!victoryContent_ || !victoryContent_->ActiveInHierarchy()) return false;
  return ButtonCentre(victoryButton_.get(), tap);
}

// Zero without a level, which keeps Won false then, although SitesOpen is zero as well.
int AutopilotView::SitesCount() const {
  return manager_ ? static_cast<int>(manager_->Buildings().size()) : 0;
}

int AutopilotView::SitesOpen() const {
  return manager_ ? manager_->RemainedBuildings() : 0;
}

const JoyPad* AutopilotView::Pad() const {
  return pad_.get();
}

// Pass the same state every frame: a site's counts are left standing in it between reads, so a
// fresh state would lack them. The names in it are pointers into the game's objects and last only
// as long as those objects.
void AutopilotView::Read(Game& game, State& s) const {
  s.time = game.TimeExact();
  // Inside this class plain Truck would name the accessor, hence the qualified type.
  plan::Truck& t = s.truck;
  t = plan::Truck();
  if (CarriageData* truck = truck_.get()) {
    t.position = Ground(truck->transform().Position());
    glm::vec2 heading = Unit(Ground(truck->forwardVec));
    // The carriage's own direction may be zero on the ground; then the transform's forward is
    // tried, and +z as a last resort, so the heading is never zero.
    if (heading == glm::vec2(0.0f)) heading = Unit(Ground(truck->transform().Forward()));
    t.heading = heading == glm::vec2(0.0f) ? glm::vec2(0.0f, 1.0f) : heading;
    for (const auto& [kind, stack] : truck->LoadedMaterials()) {
      const int k = KindOf(kind.c_str());
      // Unknown materials are left out of the carried counts, though they can still take up room
      // that HasSpace reports.
      if (k < 0) continue;
      for (const Ref<BuildingMaterial>& piece : stack)
        if (piece) ++t.carried[k];
    }
    t.hasSpace = truck->HasSpace();
    // At least 1, so that the division below cannot be by zero.
    const int cells = std::max(1, truck->stackCellsCount);
    for (const auto& column : truck->StackPoses())
      if (column) t.freeColumns += column->freeCells / cells;
    t.busy = truck->IsBusy();
    t.cutting = truck->IsCutting;
    t.blocked = truck->IsObstacle;
  }

  // A site's remaining counts change only while the truck stands in it: they are read then
  // (and once after), its completion every frame.
  s.sites.resize(sites_.size());
  for (size_t i = 0; i < sites_.size(); ++i) {
    Site& site = s.sites[i];
    const SiteRef& ref = sites_[i];
    const Building* b = ref.site.get();
    // A site that has gone reads as complete, so no load is planned for it.
    if (!b) {
      site = Site();
      site.zone = ref.zone;
      site.position = site.zone.center;
      site.complete = true;
      continue;
    }
    const bool unloading = b->isLoading;
    // With unloading on frames 1 to 3, the counts are read on each of them and once more on frame
    // 4, which catches the last piece dropped; frame 5 leaves them alone.
    if (!ref.read || unloading || ref.wasUnloading) {
      ref.read = true;
      ref.wasUnloading = unloading;
      site = Site();
      site.zone = ref.zone;
      site.position = site.zone.center;
      site.name = &b->buildingName;
      site.need[kWood] = b->RemainedWoods();
      site.need[kStone] = b->RemainedStones();
      site.need[kPlank] = b->RemainedWoodPlanks();
      site.need[kBrick] = b->RemainedBricks();
      site.arrow = ArrowPoint(b->tutorialArrowPos.get(), b->gameObject());
    }
    site.complete = b->Completed();
  }

  // A house's lock and price live in the store under keys the house spells out afresh at every
  // read; they change only while the truck pays, so a house is read again only then, a few
  // times a second, and once more after it.
  houseCache_.resize(houses_.size());
  for (size_t i = 0; i < houses_.size(); ++i) {
    const TaskableBuilding* house = houses_[i].house.get();
    const HouseRef& ref = houses_[i];
    const bool paying = house && house->IsLoading();
    // not there until its tutorial reveals it; read again until it is
    const bool hidden = house && !house->IsActive();
    const House& cached = houseCache_[i];
    // A locked house cached as owing nothing was probably read while hidden, when its price is
    // left out. Reading it again picks up the price on the first frame it is active.
    const bool readHidden = ref.read && !cached.unlocked &&
                            std::all_of(std::begin(cached.owed), std::end(cached.owed),
                                        [](int owed) { return owed == 0; });
    if (ref.read && !paying && !ref.wasPaying && !hidden && !readHidden) continue;
    // A payment's first frame is normally read at once, since the last read is long past; after a
    // read at 10.00 the next comes at about 10.15. If the clock has jumped back behind readAt, the
    // house is read rather than left waiting.
    if (ref.read && paying && s.time - ref.readAt < kPayingReadEvery && s.time >= ref.readAt)
      continue;
    ref.read = true;
    ref.readAt = s.time;
    ref.wasPaying = paying;
    House& h = houseCache_[i];
    // Starts from an empty record, because the prices below are added up.
    h = House();
    h.role = ref.role;
    h.zone = ref.zone;
    if (!house) {
      h.unlocked = true;  // gone: nothing to pay
      continue;
    }
    h.name = &house->gameObject().Name();
    h.unlocked = house->IsUnlocked();
    for (const RequiredBuildingMaterial& price : house->requiredBuildingMaterials) {
      const int k = KindOf(price.MaterialType());
      // Prices of the same kind add up: 5 wood and 3 wood make 8 owed. Unlocked and hidden houses
      // owe nothing.
      if (k >= 0 && !h.unlocked && !hidden) h.owed[k] += price.Amount();
    }
    h.arrow = ArrowPoint(house->tutorialArrowPos.get(), house->gameObject());
  }
  s.houses.assign(houseCache_.begin(), houseCache_.end());

  s.factories.resize(factories_.size());
  for (size_t i = 0; i < factories_.size(); ++i) {
    Factory& f = s.factories[i];
    const FactoryRef& ref = factories_[i];
    f = Factory();
    f.house = ref.house;
    f.input = ref.input;
    f.output = ref.output;
    f.load = ref.load;
    f.release = ref.release;
    const FactoryBuilding* factory = ref.factory.get();
    // A factory that has gone keeps its zones and kinds, but its counts stay at their defaults.
    if (!factory) continue;
    f.loaded = factory->LoadedMaterialsCount();
    f.produced = factory->ProducedMaterialsCount();
    f.loading = factory->IsLoading();
    f.releasing = factory->IsReleasing();
    // A stack of 10 with its index at 7 has room for 3; an index past the capacity gives 0, not a
    // negative number.
    if (const FactoryStack* input = factory->inputStack.get())
      f.inputRoom = std::max(0, input->Capacity() - input->currentCellIndex);
    f.arrow = ArrowPoint(factory->tutorialArrowPos.get(), factory->gameObject());
  }

  ReadStation(s);
  s.ship = plan::Ship();
  if (ship_) {
    s.ship.present = true;
    s.ship.zone = shipZone_;
  }
  s.areas.resize(areas_.size());
  for (size_t a = 0; a < areas_.size(); ++a) {
    Area& area = s.areas[a];
    area.kind = areas_[a].kind;
    area.center = areas_[a].center;
    area.hasBounds = areas_[a].hasBounds;
    area.bounds = areas_[a].bounds;
    const ResourcesAreaData* data = areas_[a].area.get();
    area.arrow = data ? ArrowPoint(data->tutorialArrowPos.get(), data->gameObject())
                      : glm::vec3(area.center.x, 0.0f, area.center.y);
  }
  s.sources.resize(sources_.size());
  for (size_t i = 0; i < sources_.size(); ++i) {
    Source& src = s.sources[i];
    const SourceRef& ref = sources_[i];
    src.position = ref.position;
    src.kind = ref.kind;
    src.area = ref.area;
    const BuildingMaterialSourceSkin* skin = ref.skin.get();
    // A cut source that is still growing back does not count as standing, even if its object is
    // active.
    src.standing = skin && skin->gameObject().ActiveInHierarchy() && !skin->IsRegrowing();
  }
  s.tutorial = Tutorial();
  for (const Ref<GameObject>& arrow : arrows_)
    if (arrow && arrow->ActiveInHierarchy()) {
      s.tutorial.arrow = true;
      s.tutorial.arrowAt = arrow->transform().Position();
      break;
    }
  // Screen arrows are every RectTransform found under the tutorial managers, and the first active
  // one is reported.
  for (const Ref<RectTransform>& r : screenArrows_)
    if (r && r->gameObject().ActiveInHierarchy()) {
      s.tutorial.uiArrow = true;
      s.tutorial.uiArrowScreen = r->ScreenPosition();
      break;
    }
}

void AutopilotView::ReadStation(State& s) const {
  Station& st = s.station;
  st = Station();
  if (station_ < 0) return;
  st.house = station_;
  const TaskableBuilding* house = houses_[static_cast<size_t>(station_)].house.get();
  // The cast gives null for a missing house too, and `inside` then keeps its default.
  if (const auto* station = dynamic_cast<const UpgradeBuilding*>(house))
    st.inside = station->CarriageInside();
  st.upgrades[kPower].level = TruckSpecs::BladesPower();
  st.upgrades[kPower].max = TruckSpecs::MaxBladesPower();
  st.upgrades[kCapacity].level = TruckSpecs::TrailersCapacity();
  st.upgrades[kCapacity].max = TruckSpecs::MaxTrailersCapacity();
  st.upgrades[kTrailers].level = TruckSpecs::TrailersCount();
  st.upgrades[kTrailers].max = TruckSpecs::MaxTrailersCount();
  // With a start level of 1, level 1 is not bought and level 2 is.
  for (int u = 0; u < kUpgrades; ++u)
    st.upgrades[u].bought = st.upgrades[u].level > startLevels_[u];
  const UpgradeBuildingPanel* panel = panel_.get();
  if (!panel) return;
  st.upgrades[kPower].price = panel->morePowerPrice;
  st.upgrades[kCapacity].price = panel->moreCapacityPrice;
  st.upgrades[kTrailers].price = panel->trailerPrice;
  st.panelShown = panelContent_ && panelContent_->ActiveInHierarchy();
  // Prices are filled in even while the panel is hidden; button positions only while it shows, so
  // there is nothing to tap otherwise.
  if (!st.panelShown) return;
  const UiButton* buttons[kUpgrades] = {panel->morePowerBtn.get(), panel->moreCapacityBtn.get(),
                                        panel->addTrailerBtn.get()};
  for (int u = 0; u < kUpgrades; ++u)
    st.upgrades[u].button = ButtonCentre(buttons[u], st.upgrades[u].screen);
  st.closeButton = ButtonCentre(panelClose_.get(), st.closeScreen);
}

void AutopilotView::PrepareRoute(AutopilotRoute& route) const {
  // Bounds from (-10, 0) to (30, 40) give a grid from (-30, -20) to (50, 60), leaving ground to
  // drive around things at the edge.
  route.Reset(boundsMin_ - glm::vec2(kRouteMargin), boundsMax_ + glm::vec2(kRouteMargin));
  for (const ObstacleBox& o : obstacles_)
    route.BlockBox(o.center, o.half, o.axis, kObstacleMargin, kObstacleSoftMargin);
}

void AutopilotView::PaintRoute(const State& s, const Goal& goal, const AutopilotPlanner& planner,
                               AutopilotRoute& route) const {
  route.ClearPaint();
  // A full truck cuts nothing on its way, so sources cost it no detour.
  if (s.truck.hasSpace)
    for (size_t i = 0; i < s.sources.size(); ++i) {
      const Source& src = s.sources[i];
      if (!src.standing) continue;
      // Every source of the goal's kind stays unpainted, not just the nearest, since cutting any
      // of them serves the goal.
      if (goal.type == Goal::Type::Cut && src.kind == goal.kind) continue;
      route.PaintDisc(src.position, kSourceAvoid,
                      planner.Wanted(src.kind) > 0 ? kDetourCost : kUnwantedCost);
    }
  const bool standing = goal.type == Goal::Type::Stand;
  // Centres are compared exactly, so the goal's zone must be a copy of the one in the state, not
  // computed anew. For goals other than standing, no zone is exempt.
  auto isGoal = [&](const Zone& z) { return standing && z.center == goal.zone.center; };
  // places that would take the load or open a panel on the way
  if (s.ship.present && !isGoal(s.ship.zone)) PaintZone(route, s.ship.zone);
  // A locked house would take material as payment, and the station opens its panel even when
  // unlocked. Other unlocked houses may be driven through.
  for (const House& h : s.houses)
    if (!isGoal(h.zone) && (!h.unlocked || h.role == Role::Station)) PaintZone(route, h.zone);
  // The two zones are exempted separately: on the way to the release zone, the same factory's
  // loading zone is still painted.
  for (const Factory& f : s.factories) {
    if (!isGoal(f.load)) PaintZone(route, f.load);
    if (!isGoal(f.release)) PaintZone(route, f.release);
  }
}

}  // namespace hw
