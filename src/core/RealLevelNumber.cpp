#include "core/RealLevelNumber.h"

#include "core/GameResourceManager.h"

namespace hw {

HW_DEFINE_ASSET(RealLevelNumber)

int RealLevelNumber::Value() {
  return GameResourceManager::Require(&GameResourceManager::realLevelNumber, "RealLevelNumber")
      .value();
}

void RealLevelNumber::SetValue(int value) {
  GameResourceManager::Require(&GameResourceManager::realLevelNumber, "RealLevelNumber")
      .setValue(value);
}

}  // namespace hw
