#pragma once
// The panels' vocabulary: the panel events (PanelEvent, the victory, game-over and upgrade
// panel events, ManagedPanelEvent) and the base of every screen (GameUIPanel).
#include <utility>

#include "core/Events.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

namespace hw {

// Opens and closes a panel: one show listener and one hide listener. Showing a shown panel or
// hiding a hidden one does nothing. A side's first registration stays until the scene's
// collector clears the event; later registrations on that side are ignored.
class PanelEvent : public GameEventBase {
 public:
  using Listener = Event<>::Callback;

  virtual void Show();  // when hidden: the show listener, then shown
  virtual void Hide();  // when shown: the hide listener, then hidden

  void RegisterShowListener(Listener callback);
  void RegisterHideListener(Listener callback);

  bool HasListener() const override { return showListener.call || hideListener.call; }
  void Clear() override;

 protected:
  bool RunOnce() const override { return true; }

  Listener showListener;  // empty `call`: none
  Listener hideListener;
};

// The class-level operations of a panel event class P, acting on the asset that the current
// scene's GameEventsManager holds in its field `P::kManagerField` (failing like the plain
// events' when there is none).
template <class P>
class ManagedPanelEvent : public PanelEvent {
 public:
  static P& Current() { return GameEventsManager::Require(P::kManagerField, P::StaticType().name); }
  static bool IsActive() { return Current().Active(); }
  static void ShowPanel() { Current().Show(); }
  static void HidePanel() { Current().Hide(); }
  static void RegisterShow(Listener callback) {
    Current().RegisterShowListener(std::move(callback));
  }
  static void RegisterHide(Listener callback) {
    Current().RegisterHideListener(std::move(callback));
  }
  static void ClearEvents() { Current().Clear(); }
};

// The panel events of a level: each opens and closes one screen.

// Opens and closes the victory screen.
class VictoryPanelEvent : public ManagedPanelEvent<VictoryPanelEvent> {
  HW_ASSET(VictoryPanelEvent)
 public:
  static constexpr auto kManagerField = &GameEventsManager::victoryPanelEvent;
};

// Opens and closes the game-over screen.
class GameOverPanelEvent : public ManagedPanelEvent<GameOverPanelEvent> {
  HW_ASSET(GameOverPanelEvent)
 public:
  static constexpr auto kManagerField = &GameEventsManager::gameOverPanelEvent;
};

// Opens and closes the upgrade panel: shown when the truck enters the upgrade station or the
// station is unlocked, hidden when the truck leaves or the panel is closed.
class UpgradeBuildingPanelEvent : public ManagedPanelEvent<UpgradeBuildingPanelEvent> {
  HW_ASSET(UpgradeBuildingPanelEvent)
 public:
  static constexpr auto kManagerField = &GameEventsManager::upgradeBuildingPanelEvent;
};

class HandlerTable;

// The base of every screen: shows and hides `content`, the block of interface it stands for.
// The screens answer game events; their button handlers are bound by the designers.
class GameUIPanel : public Component {
 public:
  void Reflect(Fields& fields) override;
  static void RegisterHandlers(HandlerTable& table);

  // in slot order
  virtual void Show();  // activates content
  virtual void Hide();  // deactivates content

  bool Shown() const;  // content is active

  // designer-set
  Ref<GameObject> content;
};

}  // namespace hw
