#include "platform/engine/Event.h"

#include "platform/engine/Contain.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace hw::detail {

bool RunListener(const ListenerTarget& target, void (*run)(void*), void* context) noexcept {
  if (Component* c = target.GetComponent())
    return Contained(c->game(), c, "listener", [&] { run(context); });
  if (GameObject* o = target.GetObject()) {
    // Built only for listeners bound to an object itself, which are rare.
    const std::string where = o->Path() + ": listener";
    return Contained(o->GetScene().GetGame(), nullptr, where.c_str(), [&] { run(context); });
  }
  return Contained("listener", [&] { run(context); });
}

}  // namespace hw::detail
