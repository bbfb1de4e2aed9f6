#include "core/VictoryEvent.h"

#include "core/GameEventsManager.h"
#include "core/VictoryPanelEvent.h"

namespace hw {

HW_DEFINE_ASSET(VictoryEvent)

namespace {
VictoryEvent& Current() {
  return GameEventsManager::Require(&GameEventsManager::victoryEvent, "VictoryEvent");
}
}  // namespace

void VictoryEvent::Invoke() {
  Current().Raise();
  VictoryPanelEvent::ShowPanel();
}
void VictoryEvent::Register(Listener callback) {
  Current().RegisterListener(std::move(callback));
}
void VictoryEvent::UnRegister(const Listener& callback) {
  Current().UnRegisterListener(callback);
}

}  // namespace hw
