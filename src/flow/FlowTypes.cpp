#include "flow/FlowTypes.h"

#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/Loading.h"
#include "flow/SceneList.h"

namespace hw {

void RegisterFlowTypes(TypeRegistry& registry) {
  registry.AddAsset<SceneList>();
  registry.AddComponent<Loading>();
  registry.AddComponent<LevelManager>();
  registry.AddComponent<GameManager>();
}

}  // namespace hw
