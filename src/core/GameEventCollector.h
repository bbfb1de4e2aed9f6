#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

class GameEventBase;

// Remembers every event that got a listener in its scene and, when the scene ends, clears each
// of them (inactive again, no listeners), so the next scene starts with fresh events. An event
// raised in a scene where nothing listened to it is not remembered and stays active.
class GameEventCollector : public Component {
  HW_COMPONENT(GameEventCollector)
 public:
  void Awake() override;
  void OnDestroy() override;

  // class-level
  static GameEventCollector* Instance() { return instance; }
  // Adds the event to the current collector unless it is there already; throws without one.
  static void Add(GameEventBase& gameEvent);

  const std::vector<GameEventBase*>& GameEvents() const { return gameEvents; }

 private:
  static GameEventCollector* instance;
  std::vector<GameEventBase*> gameEvents;  // no duplicates
};

}  // namespace hw
