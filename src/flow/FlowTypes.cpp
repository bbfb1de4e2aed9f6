#include "flow/FlowTypes.h"

#include "flow/AudioPlayer.h"
#include "flow/AudioSource.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/LoadedMaterialsCounterUI.h"
#include "flow/Loading.h"
#include "flow/SceneList.h"
#include "flow/ToastManager.h"
#include "platform/content/HandlerTable.h"
#include "truck/InputTypes.h"

namespace hw {

void RegisterFlowTypes(TypeRegistry& registry) {
  registry.AddAsset<SceneList>();
  registry.AddComponent<Loading>();
  registry.AddComponent<LevelManager>();
  registry.AddComponent<GameManager>();
  registry.AddComponent<AudioSource>();
  registry.AddComponent<AudioPlayer>();
  AddComponentWithHandlers<ToastManager>(registry);
  registry.AddComponent<LoadedMaterialsCounterUI>();
  // until RegisterTruckTypes makes this call
  RegisterInputTypes(registry);
}

}  // namespace hw
