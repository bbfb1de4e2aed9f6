/*
 * Enters the flow classes into the type registry, the single place where they are made known to
 * it. Components and assets use separate calls, and classes with named handlers go through
 * AddComponentWithHandlers. A new flow class needs an entry here as well as its definition macro.
 */
#include "flow/FlowTypes.h"

#include "flow/AnimatorHelpers.h"
#include "flow/AudioPlayer.h"
#include "flow/AudioSource.h"
#include "flow/BuildingMaterialUI.h"
#include "flow/CoinsUI.h"
#include "flow/GameManager.h"
#include "flow/GameUIPanel.h"
#include "flow/InertTypes.h"
#include "flow/LevelManager.h"
#include "flow/LoadedMaterialsCounterUI.h"
#include "flow/Loading.h"
#include "flow/PlayTimeline.h"
#include "flow/SceneList.h"
#include "flow/SettingButtons.h"
#include "flow/ToastManager.h"
#include "platform/content/HandlerTable.h"

namespace hw {

void RegisterFlowTypes(TypeRegistry& registry) {
  registry.AddAsset<SceneList>();
  registry.AddComponent<Loading>();
  registry.AddComponent<LevelManager>();
  registry.AddComponent<GameManager>();

  // screens and HUD
  AddComponentWithHandlers<StartPanel>(registry);
  // The four screens are entered one by one; their base GameUIPanel is not, as it carries no
  // component macro of its own.
  AddComponentWithHandlers<GameplayPanel>(registry);
  AddComponentWithHandlers<VictoryPanel>(registry);
  AddComponentWithHandlers<GameOverPanel>(registry);
  // The coin, cash and material displays react to counters through listeners bound in code, so
  // they have no handler table to add.
  registry.AddComponent<CoinsUI>();
  registry.AddComponent<CashUIManager>();
  registry.AddComponent<BuildingMaterialUI>();
  registry.AddComponent<LoadedMaterialsCounterUI>();
  AddComponentWithHandlers<ToastManager>(registry);

  // sound, settings and animation helpers
  registry.AddComponent<AudioSource>();
  registry.AddComponent<AudioPlayer>();
  AddComponentWithHandlers<MuteBtn>(registry);
  AddComponentWithHandlers<VibrationBtn>(registry);
  AddComponentWithHandlers<SettingBtn>(registry);
  AddComponentWithHandlers<AnimatorAudioPlayer>(registry);
  AddComponentWithHandlers<AnimatorEventPlayer>(registry);
  // Driven by Awake and Update alone, hence the plain form.
  registry.AddComponent<AnimatorActivator>();
  registry.AddComponent<Billboard>();
  registry.AddAsset<PlayTimeline>();
  // Types without behaviour, entered so that content naming them still finds a type.
  registry.AddComponent<uGUITools>();
  registry.AddComponent<ScreenShot>();
  registry.AddComponent<PlayerData>();
  registry.AddAsset<GameStat>();
}

}  // namespace hw
