#pragma once
#include "core/PanelEvent.h"

namespace hw {

// Opens and closes the upgrade panel: shown when the truck enters the upgrade station or the
// station is unlocked, hidden when the truck leaves or the panel is closed.
class UpgradeBuildingPanelEvent : public PanelEvent {
  HW_ASSET(UpgradeBuildingPanelEvent)
 public:
  // class-level: the asset of the current scene's GameEventsManager
  static bool IsActive();
  static void ShowPanel();
  static void HidePanel();
  static void RegisterShow(Listener callback);
  static void RegisterHide(Listener callback);
  static void ClearEvents();
};

}  // namespace hw
