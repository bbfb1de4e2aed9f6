/*
 * Makes the screens, HUD parts, sound players and helpers of the game flow known to the type
 * registry, so that content can name them. One call adds them all: assets through AddAsset, plain
 * components through AddComponent, and those with handlers for buttons or animation events through
 * AddComponentWithHandlers.
 */
#include "flow/FlowTypes.h"

#include "buildings/Building.h"
#include "core/Feedback.h"
#include "flow/Goal.h"
#include "flow/Levels.h"
#include "flow/Screens.h"
#include "platform/content/HandlerTable.h"
#include "truck/Cargo.h"

namespace hw {

void RegisterFlowTypes(TypeRegistry& registry) {
  registry.AddAsset<SceneList>();
  registry.AddComponent<Loading>();
  registry.AddComponent<LevelManager>();
  registry.AddComponent<GameManager>();

  // screens and HUD
  AddComponentWithHandlers<StartPanel>(registry);
  // GameUIPanel, the base of these four screens, is not registered itself: it carries no
  // HW_COMPONENT, so content names one of the derived screens.
  AddComponentWithHandlers<GameplayPanel>(registry);
  AddComponentWithHandlers<VictoryPanel>(registry);
  AddComponentWithHandlers<GameOverPanel>(registry);
  registry.AddComponent<CoinsUI>();
  registry.AddComponent<CashUIManager>();
  registry.AddComponent<BuildingMaterialUI>();
  registry.AddComponent<GoalBanner>();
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
  registry.AddComponent<AnimatorActivator>();
  registry.AddComponent<Billboard>();
  registry.AddAsset<PlayTimeline>();
  registry.AddComponent<uGUITools>();
  registry.AddComponent<ScreenShot>();
  registry.AddComponent<PlayerData>();
  registry.AddAsset<GameStat>();
}

}  // namespace hw
