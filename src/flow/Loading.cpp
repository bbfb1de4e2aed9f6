/*
 * Hands over to LevelManager::LoadLevel from Start and ignores its result.
 */
#include "flow/Loading.h"

#include "flow/LevelManager.h"

namespace hw {

HW_DEFINE_COMPONENT(Loading)

void Loading::Start() {
  LevelManager::LoadLevel();
}

}  // namespace hw
