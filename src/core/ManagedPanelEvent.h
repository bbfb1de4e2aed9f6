#pragma once
#include <utility>

#include "core/GameEventsManager.h"
#include "core/PanelEvent.h"

namespace hw {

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

}  // namespace hw
