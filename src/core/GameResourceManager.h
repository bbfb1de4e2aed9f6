#pragma once
#include <vector>

#include "core/RequireInstance.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

class Bricks;
class Cash;
class GameResource;
class GroundMaterial;
class LevelNumber;
class RealLevelNumber;
class Stones;
class TruckSpecs;
class WoodPlanks;
class Woods;

// Holds the value assets of a scene. When created it publishes itself as `Instance` and loads
// every assigned value in field order (the level number before the real level number and the
// TruckSpecs, whose keys and value depend on it); when destroyed it drops every listener of
// the values it loaded, so no listener of an unloaded scene is ever called.
//
// Every scene that uses values holds one; class-level operations of the values act on it.
class GameResourceManager : public Component {
  HW_COMPONENT(GameResourceManager)
 public:
  void Reflect(Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;

  // class-level
  static GameResourceManager* Instance() { return instance; }
  static Cash* GetCash();  // the money value of the current manager, or null
  // The value a field of the current manager holds; throws naming `what` when there is no
  // manager or the field is unassigned.
  template <class T>
  static T& Require(T* GameResourceManager::*field, const char* what) {
    GameResourceManager& manager =
        RequireInstance(instance, what, "no GameResourceManager in the scene");
    return RequireInstance(manager.*field, what, "the GameResourceManager does not hold it");
  }

  // The values this manager loaded, in load order.
  const std::vector<GameResource*>& DataSources() const { return dataSources; }

  // designer-set references, in load order
  Bricks* bricks = nullptr;
  Cash* cash = nullptr;
  GroundMaterial* groundMaterial = nullptr;
  LevelNumber* levelNumber = nullptr;
  RealLevelNumber* realLevelNumber = nullptr;
  Stones* stones = nullptr;
  TruckSpecs* truckSpecs = nullptr;
  WoodPlanks* woodPlanks = nullptr;
  Woods* woods = nullptr;
  GameResource* playerSkinsHolder = nullptr;  // the selected skin's value, of the skins folder

 private:
  static GameResourceManager* instance;
  std::vector<GameResource*> dataSources;
};

}  // namespace hw
