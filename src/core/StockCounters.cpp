/*
 * Gives the four stock counters their class-level operations, generated by one macro so that they
 * behave alike. Each operation looks up the counter in the current scene's manager and throws,
 * naming the class, when it is missing. SetValue replaces the whole number, so adding a piece
 * means reading Value() and writing it back plus one; listeners hear each write.
 */
#include "core/StockCounters.h"

#include "core/GameResourceManager.h"

namespace hw {

// A further counter needs a definition here, a line in the macro list below and a field in
// GameResourceManager.
HW_DEFINE_ASSET(Woods)
HW_DEFINE_ASSET(Stones)
HW_DEFINE_ASSET(WoodPlanks)
HW_DEFINE_ASSET(Bricks)

#define HW_COUNTER_OPERATIONS(Class, field)                                            \
  int Class::Value() {                                                                 \
    return GameResourceManager::Require(&GameResourceManager::field, #Class).value();  \
  }                                                                                    \
  void Class::SetValue(int value) {                                                    \
    GameResourceManager::Require(&GameResourceManager::field, #Class).setValue(value); \
  }                                                                                    \
  void Class::Register(Listener callback) {                                            \
    GameResourceManager::Require(&GameResourceManager::field, #Class)                  \
        .RegisterListener(std::move(callback));                                        \
  }                                                                                    \
  void Class::UnRegister(const Listener& callback) {                                   \
    GameResourceManager::Require(&GameResourceManager::field, #Class)                  \
        .UnRegisterListener(callback);                                                 \
  }

HW_COUNTER_OPERATIONS(Woods, woods)
HW_COUNTER_OPERATIONS(Stones, stones)
HW_COUNTER_OPERATIONS(WoodPlanks, woodPlanks)
HW_COUNTER_OPERATIONS(Bricks, bricks)

#undef HW_COUNTER_OPERATIONS

}  // namespace hw
