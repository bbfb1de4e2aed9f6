/*
 * Runs the raising, listening and scene-end reset of the game events, and keeps prepare-to-victory
 * and prepare-to-over from both becoming active. Registering a listener also puts the event in the
 * scene's collector, whose destruction clears it; event assets are shared between scenes, so
 * otherwise a finished level would leave them active. Victory takes two steps: the prepare event
 * starts a timed sequence on the GameEventsManager, and that sequence invokes VictoryEvent and its
 * panel.
 */
#include "core/Events.h"

#include <algorithm>
#include <limits>

#include "core/Panels.h"
#include "core/Values.h"
#include "platform/engine/Reflect.h"

namespace hw {

void GameEventBase::Clear() {
  isActive = false;
}

void GameEventBase::ResetActivation() {
  isActive = false;
}

// Tests and marks in one call, so use it once per raise: for a run-once event the first call
// answers true, the second false. The flag is set before listeners run, so a listener raising the
// same run-once event again does not recurse.
bool GameEventBase::CanRaise() {
  if (RunOnce() && isActive) return false;
  isActive = true;
  return true;
}

void GameEventBase::RegisterToGameEventCollector(GameEventBase& gameEvent) {
  GameEventCollector::Add(gameEvent);
}

void GameEventBase::RequireCollector(const char* what) {
  RequireInstance(GameEventCollector::Instance(), what, "no GameEventCollector in the scene");
}

void GameEvent::Raise() {
  if (CanRaise() && !listener.Empty()) listener.Invoke();
}

void GameEvent::RegisterListener(Listener callback) {
  RequireCollector(Name().c_str());
  listener += std::move(callback);
  RegisterToGameEventCollector(*this);
}

void GameEvent::UnRegisterListener(const Listener& callback) {
  listener -= callback;
}

void GameEvent::Clear() {
  GameEventBase::Clear();
  listener.Clear();
}

HW_DEFINE_ASSET(GamePrepareToStartEvent)
HW_DEFINE_ASSET(GameStartEvent)
HW_DEFINE_ASSET(GamePrepareToVictoryEvent)
HW_DEFINE_ASSET(VictoryEvent)
HW_DEFINE_ASSET(GamePrepareToOverEvent)
HW_DEFINE_ASSET(GameOverEvent)
HW_DEFINE_ASSET(ReviveEvent)

void GamePrepareToVictoryEvent::Raise() {
  GameEventsManager& manager = RequireInstance(GameEventsManager::Instance(), Name().c_str(),
                                               "no GameEventsManager in the scene");
  const GamePrepareToOverEvent* over = manager.gamePrepareToOverEvent;
  // GameEvent::Raise does not tell its caller whether it fired, so repeats are turned away here;
  // otherwise a second raise would start another countdown and count another level.
  if ((over && over->Active()) || isActive) return;
  GameEvent::Raise();
  manager.StartSequence(CallVictoryEvent());
  const int level = RealLevelNumber::Value();
  // Level 7 is stored as 8; the largest int stays as it is, since adding 1 would overflow.
  if (level < std::numeric_limits<int>::max()) RealLevelNumber::SetValue(level + 1);
}

Sequence GamePrepareToVictoryEvent::CallVictoryEvent() {
  co_await Seconds{kVictoryDelay};
  VictoryEvent::Invoke();
}

// Hides the base's static Invoke rather than overriding it, so calling Raise on the asset runs the
// listeners without reaching ShowPanel.
void VictoryEvent::Invoke() {
  ManagedGameEvent::Invoke();
  VictoryPanelEvent::ShowPanel();
}

void GamePrepareToOverEvent::Raise() {
  // Raised straight on the asset (an animation event) with no manager in the scene, there is no
  // victory to exclude.
  const GameEventsManager* manager = GameEventsManager::Instance();
  const GamePrepareToVictoryEvent* victory = manager ? manager->gamePrepareToVictoryEvent : nullptr;
  if (victory && victory->Active()) return;
  GameEvent::Raise();
}

void GameOverEvent::Invoke() {
  ManagedGameEvent::Invoke();
  GameOverPanelEvent::ShowPanel();
}

HW_DEFINE_COMPONENT(GameEventCollector)

void GameEventCollector::Awake() {
  game().SetManager(this);
}

void GameEventCollector::OnDestroy() {
  for (GameEventBase* gameEvent : gameEvents) gameEvent->Clear();
  gameEvents.clear();
  game().ClearManager(this);
}

void GameEventCollector::Add(GameEventBase& gameEvent) {
  GameEventCollector& collector =
      RequireInstance(Instance(), gameEvent.Name().c_str(), "no GameEventCollector in the scene");
  auto& list = collector.gameEvents;
  // An event with three listeners is added three times but held once.
  if (std::find(list.begin(), list.end(), &gameEvent) == list.end()) list.push_back(&gameEvent);
}

HW_DEFINE_COMPONENT(GameEventsManager)

void GameEventsManager::Reflect(Fields& fields) {
  fields("gameOverEvent", gameOverEvent);
  fields("gamePrepareToOverEvent", gamePrepareToOverEvent);
  fields("gamePrepareToStartEvent", gamePrepareToStartEvent);
  fields("gamePrepareToVictoryEvent", gamePrepareToVictoryEvent);
  fields("gameStartEvent", gameStartEvent);
  fields("reviveEvent", reviveEvent);
  fields("victoryEvent", victoryEvent);
  fields("gameOverPanelEvent", gameOverPanelEvent);
  fields("upgradeBuildingPanelEvent", upgradeBuildingPanelEvent);
  fields("victoryPanelEvent", victoryPanelEvent);
}

void GameEventsManager::Awake() {
  game().SetManager(this);
}

void GameEventsManager::OnDestroy() {
  game().ClearManager(this);
}

}  // namespace hw
