#pragma once
#include <vector>

#include "platform/content/ContentCheck.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

class Building;
class GameObject;

// Watches the construction sites of a level and stages the win. Placed above every site of the
// level in the hierarchy; publishes itself as `Instance`.
//
// Every frame: once no site is incomplete it invokes the prepare-to-victory event (only the
// first call of the level raises it) and orbits the camera rig at 20 degrees per second; until
// then it follows `lastBuilding`, the site the victory shot will show.
//
// `lastBuilding` starts at the first site. When it is complete it moves to the first incomplete
// site that still needs material; when every incomplete site already has all its material
// (they are playing their completion), to the first incomplete site, so it ends on the site
// completed last. A scene without any site is logged and never won. The content check refuses
// a scene in which two sites share one name (they would share their stored progress).
class GameManager : public Component, public ContentCheck {
  HW_COMPONENT(GameManager)
 public:
  static constexpr float kOrbitSpeed = 20.0f;    // degrees per second about the rig's up axis
  static constexpr float kConfettiDelay = 0.5f;  // seconds from the win to the confetti

  void Reflect(Fields& fields) override;
  void CheckContent(std::vector<std::string>& problems) const override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // class-level
  static GameManager* Instance() { return instance; }

  // victory staging
  void OnBuildingsFinished();  // the prepare-to-victory listener
  void ActivateConfetties();   // shows confettiParticles

  // queries
  int RemainedBuildings() const;  // sites whose Completed is false
  const std::vector<Ref<Building>>& Buildings() const { return buildings; }
  Building* LastBuilding() const { return lastBuilding.get(); }
  // The victory camera's look-at target, set at the win (also on the victory camera's
  // VirtualCamera, when it has one).
  GameObject* VictoryLookAt() const { return victoryLookAt.get(); }

  // designer-set
  Ref<GameObject> cameraTransform;    // the rig moved to the last site and orbited
  Ref<GameObject> confettiParticles;  // hidden until the victory shot
  Ref<GameObject> victoryCamera;      // inactive until the victory shot

 private:
  static GameManager* instance;
  std::vector<Ref<Building>> buildings;  // active sites at and below this object, hierarchy order
  Ref<Building> lastBuilding;
  Ref<GameObject> victoryLookAt;
};

}  // namespace hw
