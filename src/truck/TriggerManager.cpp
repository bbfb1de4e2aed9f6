/*
 * Filters trigger enter and exit events by the other collider's layer and passes those that match
 * to the wired handlers in list order.
 */
#include "truck/TriggerManager.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

namespace hw {

HW_DEFINE_COMPONENT(TriggerManager)

namespace {
bool OnLayer(const Collider& collider, int layerMask) {
  const int layer = collider.gameObject().Layer();
  // The range test comes first because shifting a 32-bit value by 32 or more is undefined; mask
  // 2048 accepts layer 11.
  return layer >= 0 && layer < 32 && (static_cast<uint32_t>(layerMask) >> layer) & 1u;
}
void Run(const std::vector<HandlerRef>& handlers) {
  for (const HandlerRef& handler : handlers) handler();
}
}  // namespace

void TriggerManager::Reflect(Fields& fields) {
  fields("enterEvent", enterEvent);
  fields("exitEvent", exitEvent);
  fields("layerMask", layerMask);
}

void TriggerManager::OnTriggerEnter(Collider& other) {
  if (OnLayer(other, layerMask)) Run(enterEvent);
}
void TriggerManager::OnTriggerExit(Collider& other) {
  if (OnLayer(other, layerMask)) Run(exitEvent);
}

}  // namespace hw
