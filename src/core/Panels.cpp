/*
 * Panel events gate a show and a hide callback behind one active flag, while GameUIPanel switches
 * its content object on and off. The two halves meet through listeners: an event reaches a screen
 * when a callback registered on it calls that screen's Show or Hide.
 */
#include "core/Panels.h"

#include "platform/content/HandlerTable.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"

namespace hw {

void PanelEvent::Show() {
  if (isActive) return;
  if (showListener.call) {
    const Listener listener = showListener;  // the listener may clear the event
    listener.Run();
  }
  // Flips even when no listener is registered, and only after a listener has returned, so code
  // running inside it still finds isActive false.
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
  // Comes before the assignment, so a throw here leaves the slot empty for a later registration.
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

HW_DEFINE_ASSET(VictoryPanelEvent)
HW_DEFINE_ASSET(GameOverPanelEvent)
HW_DEFINE_ASSET(UpgradeBuildingPanelEvent)

void GameUIPanel::Reflect(Fields& fields) {
  fields("content", content);
}

void GameUIPanel::RegisterHandlers(HandlerTable& table) {
  // A pointer to a virtual method dispatches on the object, so a screen's override runs under the
  // same handler name.
  table.Add<GameUIPanel>("Show", &GameUIPanel::Show);
  table.Add<GameUIPanel>("Hide", &GameUIPanel::Hide);
}

void GameUIPanel::Show() {
  if (content) content->SetActive(true);
}

void GameUIPanel::Hide() {
  if (content) content->SetActive(false);
}

bool GameUIPanel::Shown() const {
  return content && content->ActiveSelf();
}

}  // namespace hw
