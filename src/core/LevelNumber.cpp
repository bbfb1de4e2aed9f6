/*
 * Copies the real level number at load instead of reading a key; without a manager or real number
 * it uses defaultValue.
 */
#include "core/LevelNumber.h"

#include "core/GameResourceManager.h"
#include "core/RealLevelNumber.h"

namespace hw {

HW_DEFINE_ASSET(LevelNumber)

int LevelNumber::LoadValue() {
  GameResourceManager* manager = GameResourceManager::Instance();
  RealLevelNumber* real = manager ? manager->realLevelNumber : nullptr;
  if (!real) return defaultValue;
  // The manager loads this value first, so in a run's first scene `real` is not loaded yet.
  if (!real->Loaded()) real->OnAwake();
  return real->value();
}

int LevelNumber::Value() {
  return GameResourceManager::Require(&GameResourceManager::levelNumber, "LevelNumber").value();
}

void LevelNumber::SetValue(int value) {
  GameResourceManager::Require(&GameResourceManager::levelNumber, "LevelNumber").setValue(value);
}

}  // namespace hw
