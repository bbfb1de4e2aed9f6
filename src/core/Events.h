#pragma once
// The game's events: the event assets (GameEventBase, GameEvent, GameEventOf), the named
// events of a level's life (start, victory, game over, revive), the listener that forwards one
// to designer handlers (ManagedGameEvent), the scene's event manager and collector.
#include <utility>
#include <vector>

#include "core/Values.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Event.h"
#include "platform/engine/Game.h"
#include "platform/engine/Sequence.h"

namespace hw {

// A moment of a level that components listen to and anyone can raise: an event asset shared by
// every scene. A plain event is active once raised; a panel event is active while shown. The
// scene's GameEventCollector resets every event that got a listener when the scene ends.
class GameEventBase : public Asset {
 public:
  virtual bool HasListener() const = 0;
  // Back to inactive; subclasses also drop their listeners.
  virtual void Clear();
  void ResetActivation();  // back to inactive, listeners kept
  bool Active() const { return isActive; }

 protected:
  // True when the event may fire only once until it is reset.
  virtual bool RunOnce() const = 0;
  // False when the event fires once and is active; otherwise makes it active and answers true.
  bool CanRaise();
  // Hands the event to the current scene's collector (throws when the scene has none).
  static void RegisterToGameEventCollector(GameEventBase& gameEvent);
  // Throws naming `what` unless the current scene has a collector; registrations check first,
  // so a listener is never left behind where no collector will drop it.
  static void RequireCollector(const char* what);

  bool isActive = false;
};

// A parameterless game event. Raising runs the listeners in registration order (once per
// registration) unless the event fires once and is already active; an event with no listener
// still becomes active when raised.
class GameEvent : public GameEventBase {
 public:
  using Listener = Event<>::Callback;

  virtual void Raise();

  // listeners; registering adds the event to the scene's collector, which resets it at the
  // scene's end. Removing takes the most recent registration; the collector keeps the event.
  void RegisterListener(Listener callback);
  void UnRegisterListener(const Listener& callback);
  size_t ListenerCount() const { return listener.Count(); }

  bool HasListener() const override { return !listener.Empty(); }
  void Clear() override;

 protected:
  Event<> listener;
};

// A game event with a payload: as GameEvent, with Raise(obj) passing `obj` to every listener.
// Concrete payload events derive from it and add HW_ASSET and RunOnce.
template <class T>
class GameEventOf : public GameEventBase {
 public:
  using Listener = typename Event<T>::Callback;

  virtual void Raise(T obj) {
    if (CanRaise() && !listener.Empty()) listener.Invoke(std::move(obj));
  }

  void RegisterListener(Listener callback) {
    RequireCollector(Name().c_str());
    listener += std::move(callback);
    RegisterToGameEventCollector(*this);
  }
  void UnRegisterListener(const Listener& callback) { listener -= callback; }

  bool HasListener() const override { return !listener.Empty(); }
  void Clear() override {
    GameEventBase::Clear();
    listener.Clear();
  }

 protected:
  Event<T> listener;
};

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
  static GameEventsManager* Instance() { return Game::CurrentManager<GameEventsManager>(); }
  // The event a field of the current manager holds; throws naming `what` when there is no
  // manager or the field is unassigned.
  template <class T>
  static T& Require(T* GameEventsManager::*field, const char* what) {
    GameEventsManager& manager =
        RequireInstance(Instance(), what, "no GameEventsManager in the scene");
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
};

// The class-level operations of a plain event class E. They act on the asset that the current
// scene's GameEventsManager holds in its field `E::kManagerField`, and fail (throwing, naming the
// event) when there is no manager or the field is unassigned.
template <class E>
class ManagedGameEvent : public GameEvent {
 public:
  static E& Current() { return GameEventsManager::Require(E::kManagerField, E::StaticType().name); }
  static void Invoke() { Current().Raise(); }
  static bool IsActive() { return Current().Active(); }
  static void Register(Listener callback) { Current().RegisterListener(std::move(callback)); }
  static void UnRegister(const Listener& callback) { Current().UnRegisterListener(callback); }
};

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

// Remembers every event that got a listener in its scene and, when the scene ends, clears each
// of them (inactive again, no listeners), so the next scene starts with fresh events. An event
// raised in a scene where nothing listened to it is not remembered and stays active.
class GameEventCollector : public Component {
  HW_COMPONENT(GameEventCollector)
 public:
  void Awake() override;
  void OnDestroy() override;

  // class-level
  static GameEventCollector* Instance() { return Game::CurrentManager<GameEventCollector>(); }
  // Adds the event to the current collector unless it is there already; throws without one.
  static void Add(GameEventBase& gameEvent);

  const std::vector<GameEventBase*>& GameEvents() const { return gameEvents; }

 private:
  std::vector<GameEventBase*> gameEvents;  // no duplicates
};

}  // namespace hw
