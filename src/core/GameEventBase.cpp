/*
 * Keeps the active flag that decides whether an event may fire, and links events to the scene's
 * collector.
 */
#include "core/GameEventBase.h"

#include "core/GameEventCollector.h"
#include "core/RequireInstance.h"

namespace hw {

void GameEventBase::Clear() {
  isActive = false;
}

void GameEventBase::ResetActivation() {
  isActive = false;
}

bool GameEventBase::CanRaise() {
  // With RunOnce true, a second call answers false until Clear or ResetActivation.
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

}  // namespace hw
