/*
 * Repairs a stored level number below 1 while loading; the class-level operations act on the
 * current manager's asset.
 */
#include "core/RealLevelNumber.h"

#include "core/GameResourceManager.h"
#include "platform/services/Services.h"

namespace hw {

HW_DEFINE_ASSET(RealLevelNumber)

int RealLevelNumber::Value() {
  return GameResourceManager::Require(&GameResourceManager::realLevelNumber, "RealLevelNumber")
      .value();
}

int RealLevelNumber::LoadValue() {
  const int stored = StoredIntResource::LoadValue();
  // With the key absent, `stored` is the designer-set default and is returned unrepaired. With 0
  // stored under the key, the steps below write 1 and return 1.
  if (stored >= 1 || !Prefs().HasKey(PrefsKey())) return stored;
  if (!belowOneLogged_)
    GetLog().Line(Name() + ": the stored level number " + std::to_string(stored) + " (" +
                  PrefsKey() + ") is below 1; it is read as 1 and stored as 1");
  belowOneLogged_ = true;
  if (!Prefs().SetInt(PrefsKey(), 1))
    GetLog().Line(Name() + ": the preference store refused to store " + PrefsKey());
  return 1;
}

void RealLevelNumber::SetValue(int value) {
  GameResourceManager::Require(&GameResourceManager::realLevelNumber, "RealLevelNumber")
      .setValue(value);
}

}  // namespace hw
