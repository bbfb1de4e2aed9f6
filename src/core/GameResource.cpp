/*
 * Reaches the preference store and log through the current manager's game, since an asset belongs
 * to no scene itself. Both calls throw while no manager is awake.
 */
#include "core/GameResource.h"

#include "core/GameResourceManager.h"
#include "core/RequireInstance.h"
#include "platform/engine/Game.h"

namespace hw {

PrefStore& GameResource::Prefs() {
  return RequireInstance(GameResourceManager::Instance(), "value store",
                         "no GameResourceManager in the scene")
      .game()
      .Prefs();
}

Log& GameResource::GetLog() {
  return RequireInstance(GameResourceManager::Instance(), "value log",
                         "no GameResourceManager in the scene")
      .game()
      .GetLog();
}

}  // namespace hw
