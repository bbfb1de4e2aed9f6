#pragma once
#include <utility>

#include "core/GameEvent.h"
#include "core/GameEventsManager.h"

namespace hw {

// The class-level operations of a plain event class E. They act on the asset that the current
// scene's GameEventsManager holds in its field `E::kManagerField`, and fail (throwing, naming the
// event) when there is no manager or the field is unassigned.
template <class E>
class ManagedGameEvent : public GameEvent {
 public:
  static E& Current() { return GameEventsManager::Require(E::kManagerField, E::StaticType().name); }
  static void Invoke() { Current().Raise(); }
  static bool IsActive() { return Current().Active(); }
  static void Register(Listener callback) { Current().RegisterListener(std::move(callback)); }
  static void UnRegister(const Listener& callback) { Current().UnRegisterListener(callback); }
};

}  // namespace hw
