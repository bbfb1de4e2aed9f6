/*
 * Runs one listener per side when the panel changes between hidden and shown. Both sides share
 * isActive, which changes only after the listener returns, so a listener still sees the old state.
 */
#include "core/PanelEvent.h"

namespace hw {

void PanelEvent::Show() {
  if (isActive) return;
  if (showListener.call) {
    const Listener listener = showListener;  // the listener may clear the event
    listener.Run();
  }
  isActive = true;
}

void PanelEvent::Hide() {
  if (!isActive) return;
  if (hideListener.call) {
    const Listener listener = hideListener;
    listener.Run();
  }
  isActive = false;
}

void PanelEvent::RegisterShowListener(Listener callback) {
  if (showListener.call) return;
  // Comes before the store: if this throws, the side stays free for a later registration.
  RequireCollector(Name().c_str());
  showListener = std::move(callback);
  RegisterToGameEventCollector(*this);
}

void PanelEvent::RegisterHideListener(Listener callback) {
  if (hideListener.call) return;
  RequireCollector(Name().c_str());
  hideListener = std::move(callback);
  RegisterToGameEventCollector(*this);
}

void PanelEvent::Clear() {
  GameEventBase::Clear();
  showListener = {};
  hideListener = {};
}

}  // namespace hw
