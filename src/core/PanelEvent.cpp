#include "core/PanelEvent.h"

namespace hw {

void PanelEvent::Show() {
  if (isActive) return;
  if (showListener.call) {
    auto call = showListener.call;  // the listener may clear the event
    call();
  }
  isActive = true;
}

void PanelEvent::Hide() {
  if (!isActive) return;
  if (hideListener.call) {
    auto call = hideListener.call;
    call();
  }
  isActive = false;
}

void PanelEvent::RegisterShowListener(Listener callback) {
  if (showListener.call) return;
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
