#pragma once
#include "core/RequireInstance.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

class GameOverEvent;
class GameOverPanelEvent;
class GamePrepareToOverEvent;
class GamePrepareToStartEvent;
class GamePrepareToVictoryEvent;
class GameStartEvent;
class ReviveEvent;
class UpgradeBuildingPanelEvent;
class VictoryEvent;
class VictoryPanelEvent;

// Holds a level scene's event assets and publishes itself as `Instance`; the events' class-level
// operations act on the assets it holds. It also runs the victory countdown, which stops when
// the manager is destroyed with its scene.
class GameEventsManager : public Component {
  HW_COMPONENT(GameEventsManager)
 public:
  void Reflect(Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;

  // class-level
  static GameEventsManager* Instance() { return instance; }
  // The event a field of the current manager holds; throws naming `what` when there is no
  // manager or the field is unassigned.
  template <class T>
  static T& Require(T* GameEventsManager::*field, const char* what) {
    GameEventsManager& manager =
        RequireInstance(instance, what, "no GameEventsManager in the scene");
    return RequireInstance(manager.*field, what, "the GameEventsManager does not hold it");
  }

  // designer-set references
  GameOverEvent* gameOverEvent = nullptr;
  GamePrepareToOverEvent* gamePrepareToOverEvent = nullptr;
  GamePrepareToStartEvent* gamePrepareToStartEvent = nullptr;
  GamePrepareToVictoryEvent* gamePrepareToVictoryEvent = nullptr;
  GameStartEvent* gameStartEvent = nullptr;
  ReviveEvent* reviveEvent = nullptr;
  VictoryEvent* victoryEvent = nullptr;
  GameOverPanelEvent* gameOverPanelEvent = nullptr;
  UpgradeBuildingPanelEvent* upgradeBuildingPanelEvent = nullptr;
  VictoryPanelEvent* victoryPanelEvent = nullptr;

 private:
  static GameEventsManager* instance;
};

}  // namespace hw
