/*
 * Turns the first permitted raise into a won level: listeners run, the countdown starts, and the
 * stored level number goes up.
 */
#include "core/GamePrepareToVictoryEvent.h"

#include <limits>

#include "core/GameEventsManager.h"
#include "core/GamePrepareToOverEvent.h"
#include "core/RealLevelNumber.h"
#include "core/RequireInstance.h"
#include "core/VictoryEvent.h"

namespace hw {

HW_DEFINE_ASSET(GamePrepareToVictoryEvent)

void GamePrepareToVictoryEvent::Raise() {
  // The manager is required before anything changes, so a throw here leaves the event inactive and
  // the level number untouched.
  GameEventsManager& manager = RequireInstance(GameEventsManager::Instance(), Name().c_str(),
                                               "no GameEventsManager in the scene");
  const GamePrepareToOverEvent* over = manager.gamePrepareToOverEvent;
  if ((over && over->Active()) || isActive) return;
  GameEvent::Raise();
  manager.StartSequence(CallVictoryEvent());
  const int level = RealLevelNumber::Value();
  if (level < std::numeric_limits<int>::max()) RealLevelNumber::SetValue(level + 1);
}

Sequence GamePrepareToVictoryEvent::CallVictoryEvent() {
  // The manager runs this wait, so if it is destroyed first, the victory event is not raised.
  co_await Seconds{kVictoryDelay};
  VictoryEvent::Invoke();
}

}  // namespace hw
