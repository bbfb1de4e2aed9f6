#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "app/AutopilotPlanner.h"
#include "platform/engine/Ref.h"

namespace hw {

class AutopilotPlanner;
class AutopilotRoute;
class Building;
class BuildingMaterialSourceSkin;
class CarriageData;
class Collider;
class Component;
class FactoryBuilding;
class Game;
class GameManager;
class GameObject;
class JoyPad;
class Scene;
class RectTransform;
class ResourcesAreaData;
class Ship;
class TaskableBuilding;
class UiButton;
class UpgradeBuildingPanel;

// The autopilot's eyes: what a player reads off the screen, taken from the scene. It finds the
// level's objects once when a level scene starts (Attach) and keeps them as handles; Read fills
// a plan::State from them every frame without touching the heap once the state's lists have
// their size. It never writes to the game.
//
// The screen taps it offers are the centres of the buttons where they show (RectTransform),
// in the pixels of the input state.
class AutopilotView {
 public:
  // units between the truck's middle and an obstacle's volume: never less (its body's half
  // width and a little), and rather not less than the soft margin
  static constexpr float kObstacleMargin = 1.4f;
  static constexpr float kObstacleSoftMargin = 3.0f;
  static constexpr float kRouteMargin = 20.0f;  // units of ground around the level's things

  // Finds the objects of `scene`'s level; false when the scene is no level (no GameManager or
  // no truck).
  bool Attach(Game& game, Scene& scene);
  // The objects read still belong to the running level (its GameManager is alive and current).
  bool Attached() const;
  void Detach();

  // every frame
  void Read(Game& game, plan::State& state) const;

  // flow: the button to tap, when its screen shows
  bool StartScreen(glm::vec2& tap) const;
  bool VictoryScreen(glm::vec2& tap) const;
  // the level's sites: how many, how many still open; the win
  int SitesCount() const;
  int SitesOpen() const;
  bool Won() const { return SitesCount() > 0 && SitesOpen() == 0; }

  // steering
  const JoyPad* Pad() const;
  CarriageData* Truck() const { return truck_.get(); }
  uint32_t ObstacleMask() const { return obstacleMask_; }
  // Sizes `route` to the level and blocks its obstacles.
  void PrepareRoute(AutopilotRoute& route) const;
  // Paints what is best driven around on the way to `goal`: trees and rocks the truck should
  // not cut (those of kinds `planner` no longer wants dearest), and places that would take its
  // load, but never the goal itself.
  void PaintRoute(const plan::State& state, const plan::Goal& goal, const AutopilotPlanner& planner,
                  AutopilotRoute& route) const;

 private:
  struct SiteRef {
    Ref<Building> site;
    plan::Zone zone;
  };
  struct AreaRef {
    Ref<ResourcesAreaData> area;
    int kind;
    glm::vec2 center;
    bool hasBounds;
    plan::Zone bounds;
  };
  struct SourceRef {
    Ref<BuildingMaterialSourceSkin> skin;
    int kind;
    int area;
    glm::vec2 position;
  };
  struct HouseRef {
    Ref<TaskableBuilding> house;
    plan::Role role;
    plan::Zone zone;
    mutable bool read = false;       // houseCache_ holds it
    mutable bool wasPaying = false;  // the truck paid at the last read
    mutable double readAt = 0.0;
  };
  struct FactoryRef {
    Ref<FactoryBuilding> factory;
    int house;
    int input, output;
    plan::Zone load, release;
  };
  struct ObstacleBox {
    glm::vec2 center, half, axis;
  };

  static bool ButtonCentre(const UiButton* button, glm::vec2& tap);
  // The zone of the trigger volume on `trigger`'s object, entered from the side away from
  // `owner`; around the owner when the trigger has no collider.
  static plan::Zone ZoneOf(const Component* trigger, const GameObject& owner, float half);
  static plan::Zone ZoneAround(const GameObject& object, float half);
  void ReadStation(plan::State& s) const;
  void Grow(glm::vec2 p);
  static glm::vec3 ArrowPoint(const GameObject* point, const GameObject& fallback);

  Ref<GameManager> manager_;
  Ref<CarriageData> truck_;
  Ref<JoyPad> pad_;
  Ref<UiButton> startButton_;
  Ref<GameObject> startContent_;
  Ref<UiButton> victoryButton_;
  Ref<GameObject> victoryContent_;
  std::vector<SiteRef> sites_;
  std::vector<AreaRef> areas_;
  std::vector<SourceRef> sources_;
  std::vector<HouseRef> houses_;
  mutable std::vector<plan::House> houseCache_;  // as last read
  std::vector<FactoryRef> factories_;
  int station_ = -1;  // index into houses_
  Ref<UpgradeBuildingPanel> panel_;
  Ref<GameObject> panelContent_;
  Ref<UiButton> panelClose_;
  int startLevels_[plan::kUpgrades] = {};  // the upgrade levels a fresh level starts with
  Ref<Ship> ship_;
  plan::Zone shipZone_;
  // the tutorials' pointers: the 3D arrows, and the interface elements of the tutorial manager
  // (the arrow over the upgrade panel's buttons among them)
  std::vector<Ref<GameObject>> arrows_;
  std::vector<Ref<RectTransform>> screenArrows_;
  std::vector<ObstacleBox> obstacles_;
  uint32_t obstacleMask_ = 0;
  glm::vec2 boundsMin_{0.0f}, boundsMax_{0.0f};
};

}  // namespace hw
