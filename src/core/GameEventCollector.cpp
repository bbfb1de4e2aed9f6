/*
 * Keeps one list per scene of the events that got a listener, and resets them when the scene's
 * collector is destroyed.
 */
#include "core/GameEventCollector.h"

#include <algorithm>

#include "core/GameEventBase.h"
#include "core/RequireInstance.h"

namespace hw {

HW_DEFINE_COMPONENT(GameEventCollector)

GameEventCollector* GameEventCollector::instance = nullptr;

void GameEventCollector::Awake() {
  instance = this;
}

void GameEventCollector::OnDestroy() {
  for (GameEventBase* gameEvent : gameEvents) gameEvent->Clear();
  gameEvents.clear();
  // If another collector has already woken and taken the slot, its pointer must survive this one's
  // end.
  if (instance == this) instance = nullptr;
}

void GameEventCollector::Add(GameEventBase& gameEvent) {
  GameEventCollector& collector =
      RequireInstance(instance, gameEvent.Name().c_str(), "no GameEventCollector in the scene");
  auto& list = collector.gameEvents;
  if (std::find(list.begin(), list.end(), &gameEvent) == list.end()) list.push_back(&gameEvent);
}

}  // namespace hw
