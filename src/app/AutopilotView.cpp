#include "app/AutopilotView.h"

#include <algorithm>
#include <cmath>

#include "app/AutopilotRoute.h"
#include "buildings/Building.h"
#include "flow/GameManager.h"
#include "flow/GameUIPanel.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiButton.h"
#include "truck/CarriageData.h"
#include "truck/InputManager.h"
#include "truck/JoyPad.h"
#include "truck/ObstacleTrigger.h"
#include "truck/ObstaclesManager.h"

namespace hw {

using namespace plan;

namespace {
constexpr float kSiteHalf = 3.0f;  // a site without a trigger: the ground around its middle

glm::vec2 Ground(const glm::vec3& p) {
  return {p.x, p.z};
}

// The first button under `content` (itself included) whose click goes to a handler ending in
// `handler`; any button when none does.
UiButton* ButtonOf(GameObject* content, const char* handler) {
  if (!content) return nullptr;
  UiButton* any = nullptr;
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

void Grow(glm::vec2& lo, glm::vec2& hi, glm::vec2 p) {
  lo = glm::min(lo, p);
  hi = glm::max(hi, p);
}
}  // namespace

bool AutopilotView::Attach(Game& game, Scene& scene) {
  Detach();
  (void)game;
  GameManager* manager = GameManager::Instance();
  if (!manager || &manager->gameObject().GetScene() != &scene) return false;
  const auto trucks = scene.FindObjectsOfType<CarriageData>(true);
  if (trucks.empty()) return false;
  manager_ = manager;
  truck_ = trucks.front();
  if (InputManager* input = InputManager::Instance()) pad_ = input->Pad;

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

  boundsMin_ = boundsMax_ = Ground(truck_->transform().Position());
  for (const Ref<Building>& b : manager->Buildings()) {
    if (!b) continue;
    SiteRef ref;
    ref.site = b;
    ref.zone = ZoneAround(b->gameObject(), kSiteHalf);
    sites_.push_back(ref);
    Grow(boundsMin_, boundsMax_, ref.zone.center);
  }

  if (ObstaclesManager* obstacles = ObstaclesManager::Instance())
    obstacleMask_ = static_cast<uint32_t>(obstacles->layerMask);
  for (ObstacleTrigger* o : scene.FindObjectsOfType<ObstacleTrigger>(false)) {
    std::vector<Collider*> colliders;
    o->gameObject().GetComponents(colliders);
    for (Collider* c : colliders) {
      ColliderShape shape;
      c->ComputeWorldShape(shape);
      ObstacleBox box;
      box.center = Ground(shape.center);
      if (shape.kind == ColliderShape::Kind::Sphere) {
        box.half = glm::vec2(shape.radius);
        box.axis = {1.0f, 0.0f};
      } else {
        box.half = {shape.halfExtents.x, shape.halfExtents.z};
        box.axis = Ground(shape.axis[0]);
      }
      obstacles_.push_back(box);
      Grow(boundsMin_, boundsMax_, box.center);
    }
  }
  return true;
}

bool AutopilotView::Attached() const {
  return manager_ && manager_.get() == GameManager::Instance() && truck_;
}

void AutopilotView::Detach() {
  manager_ = nullptr;
  truck_ = nullptr;
  pad_ = nullptr;
  startButton_ = nullptr;
  startContent_ = nullptr;
  victoryButton_ = nullptr;
  victoryContent_ = nullptr;
  sites_.clear();
  obstacles_.clear();
  obstacleMask_ = 0;
}

Zone AutopilotView::ZoneOf(const Collider& collider) {
  ColliderShape shape;
  collider.ComputeWorldShape(shape);
  Zone z;
  z.center = Ground(shape.center);
  if (shape.kind == ColliderShape::Kind::Sphere) {
    z.half = glm::vec2(shape.radius * 0.7f);
  } else {
    z.half = {shape.halfExtents.x, shape.halfExtents.z};
    const glm::vec2 axis = Ground(shape.axis[0]);
    const float l = glm::length(axis);
    z.axis = l > 1e-6f ? axis / l : glm::vec2(1.0f, 0.0f);
  }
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

bool AutopilotView::ButtonCentre(const UiButton* button, glm::vec2& tap) {
  if (!button || !button->gameObject().ActiveInHierarchy() || !button->Interactable()) return false;
  const RectTransform* rect = button->gameObject().GetComponent<RectTransform>();
  if (!rect) return false;
  const RectTransform::Frame& f = rect->GetFrame();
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

int AutopilotView::SitesCount() const {
  return manager_ ? static_cast<int>(manager_->Buildings().size()) : 0;
}

int AutopilotView::SitesOpen() const {
  return manager_ ? manager_->RemainedBuildings() : 0;
}

const JoyPad* AutopilotView::Pad() const {
  return pad_.get();
}

void AutopilotView::Read(Game& game, State& s) const {
  s.time = game.TimeExact();
  plan::Truck& t = s.truck;
  t = plan::Truck();
  if (CarriageData* truck = truck_.get()) {
    t.position = Ground(truck->transform().Position());
    glm::vec2 heading = Ground(truck->forwardVec);
    if (glm::length(heading) < 1e-4f) heading = Ground(truck->transform().Forward());
    const float l = glm::length(heading);
    t.heading = l > 1e-6f ? heading / l : glm::vec2(0.0f, 1.0f);
    for (const auto& [kind, stack] : truck->LoadedMaterials()) {
      const int k = KindOf(kind.c_str());
      if (k < 0) continue;
      for (const Ref<BuildingMaterial>& piece : stack)
        if (piece) ++t.carried[k];
    }
    t.hasSpace = truck->HasSpace();
    const int cells = std::max(1, truck->stackCellsCount);
    for (const auto& column : truck->StackPoses())
      if (column) t.freeColumns += column->freeCells / cells;
    t.busy = truck->IsBusy();
    t.cutting = truck->IsCutting;
    t.blocked = truck->IsObstacle;
  }

  s.sites.resize(sites_.size());
  for (size_t i = 0; i < sites_.size(); ++i) {
    Site& site = s.sites[i];
    const Building* b = sites_[i].site.get();
    site = Site();
    site.zone = sites_[i].zone;
    site.position = site.zone.center;
    if (!b) {
      site.complete = true;
      continue;
    }
    site.name = &b->buildingName;
    site.complete = b->Completed();
    site.need[kWood] = b->RemainedWoods();
    site.need[kStone] = b->RemainedStones();
    site.need[kPlank] = b->RemainedWoodPlanks();
    site.need[kBrick] = b->RemainedBricks();
    site.arrow = ArrowPoint(nullptr, b->gameObject());
  }
  s.areas.clear();
  s.sources.clear();
  s.houses.clear();
  s.factories.clear();
  s.station = Station();
  s.ship = Ship();
  s.tutorial = Tutorial();
}

void AutopilotView::PrepareRoute(AutopilotRoute& route) const {
  route.Reset(boundsMin_ - glm::vec2(kRouteMargin), boundsMax_ + glm::vec2(kRouteMargin));
  for (const ObstacleBox& o : obstacles_) route.BlockBox(o.center, o.half, o.axis, kObstacleMargin);
}

void AutopilotView::PaintRoute(const State& s, const Goal& goal, AutopilotRoute& route) const {
  (void)s;
  (void)goal;
  route.ClearPaint();
}

}  // namespace hw
