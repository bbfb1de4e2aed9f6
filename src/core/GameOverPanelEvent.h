#pragma once
#include "core/PanelEvent.h"

namespace hw {

// Opens and closes the game-over screen.
class GameOverPanelEvent : public PanelEvent {
  HW_ASSET(GameOverPanelEvent)
 public:
  // class-level: the asset of the current scene's GameEventsManager
  static void ShowPanel();
  static void HidePanel();
  static void RegisterShow(Listener callback);
  static void RegisterHide(Listener callback);
};

}  // namespace hw
