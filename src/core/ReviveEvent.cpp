#include "core/ReviveEvent.h"

#include "core/GameEventsManager.h"

namespace hw {

HW_DEFINE_ASSET(ReviveEvent)

namespace {
ReviveEvent& Current() {
  return GameEventsManager::Require(&GameEventsManager::reviveEvent, "ReviveEvent");
}
}  // namespace

void ReviveEvent::Invoke() {
  Current().Raise();
}
void ReviveEvent::Register(Listener callback) {
  Current().RegisterListener(std::move(callback));
}
void ReviveEvent::UnRegister(const Listener& callback) {
  Current().UnRegisterListener(callback);
}

}  // namespace hw
