#pragma once
#include "core/ManagedGameEvent.h"
#include "platform/engine/Sequence.h"

namespace hw {

// The plain game events of a level. Each fires once until the scene's collector resets it.

// Before the start of a level (nothing in the game raises it yet; animation events can).
class GamePrepareToStartEvent : public ManagedGameEvent<GamePrepareToStartEvent> {
  HW_ASSET(GamePrepareToStartEvent)
 public:
  static constexpr auto kManagerField = &GameEventsManager::gamePrepareToStartEvent;

 protected:
  bool RunOnce() const override { return true; }
};

// The player tapped the start screen: the gameplay screen shows and the truck may move.
class GameStartEvent : public ManagedGameEvent<GameStartEvent> {
  HW_ASSET(GameStartEvent)
 public:
  static constexpr auto kManagerField = &GameEventsManager::gameStartEvent;

 protected:
  bool RunOnce() const override { return true; }
};

// Every construction site of the level is complete. The first raise of a level (unless the
// prepare-to-over event is active) runs the listeners (victory staging), starts the 5-second
// victory countdown on the scene's GameEventsManager and adds 1 to the real level number, which
// is stored at once so the level counts as won even if the program ends during the countdown.
// Once active it blocks the prepare-to-over event for the rest of the level, and the other way
// round.
class GamePrepareToVictoryEvent : public ManagedGameEvent<GamePrepareToVictoryEvent> {
  HW_ASSET(GamePrepareToVictoryEvent)
 public:
  static constexpr float kVictoryDelay = 5.0f;  // seconds of game time to the victory event

  void Raise() override;

  static constexpr auto kManagerField = &GameEventsManager::gamePrepareToVictoryEvent;

 protected:
  bool RunOnce() const override { return true; }

 private:
  Sequence CallVictoryEvent();  // runs on the GameEventsManager component
};

// The level is won and its countdown has run out. Invoke() also shows the victory panel,
// after the event's own listeners.
class VictoryEvent : public ManagedGameEvent<VictoryEvent> {
  HW_ASSET(VictoryEvent)
 public:
  static constexpr auto kManagerField = &GameEventsManager::victoryEvent;
  static void Invoke();  // raises, then shows the panel

 protected:
  bool RunOnce() const override { return true; }
};

// The level is about to be lost (nothing in the game raises it yet). Raising does nothing while
// the prepare-to-victory event is active; once active itself, it blocks that event for the rest
// of the level.
class GamePrepareToOverEvent : public ManagedGameEvent<GamePrepareToOverEvent> {
  HW_ASSET(GamePrepareToOverEvent)
 public:
  void Raise() override;

  static constexpr auto kManagerField = &GameEventsManager::gamePrepareToOverEvent;

 protected:
  bool RunOnce() const override { return true; }
};

// The level is lost (nothing in the game raises it yet). Invoke() also shows the game-over
// panel, after the event's own listeners.
class GameOverEvent : public ManagedGameEvent<GameOverEvent> {
  HW_ASSET(GameOverEvent)
 public:
  static constexpr auto kManagerField = &GameEventsManager::gameOverEvent;
  static void Invoke();  // raises, then shows the panel

 protected:
  bool RunOnce() const override { return true; }
};

// The player revives after a loss (nothing in the game raises it yet; animation events can).
class ReviveEvent : public ManagedGameEvent<ReviveEvent> {
  HW_ASSET(ReviveEvent)
 public:
  static constexpr auto kManagerField = &GameEventsManager::reviveEvent;

 protected:
  bool RunOnce() const override { return true; }
};

}  // namespace hw
