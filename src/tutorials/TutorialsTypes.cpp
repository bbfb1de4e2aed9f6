/*
 * Adds the tutorial managers and the concrete tutorial classes to the registry the caller passes,
 * one AddComponent call per class, and keeps no state of its own. The shared bases
 * UnlockBuildingTutorial and UpgradeTutorial have pure virtual methods and cannot be instantiated,
 * so their subclasses stand here instead.
 */
#include "tutorials/TutorialsTypes.h"

#include "tutorials/DebugTargetTutorial.h"
#include "tutorials/GotoFirstBuildingTutorial.h"
#include "tutorials/LoadFactoryTutorial.h"
#include "tutorials/LoadProductTutorial.h"
#include "tutorials/MineRocksTutorial.h"
#include "tutorials/MineTreesTutorial.h"
#include "tutorials/TutorialManager.h"
#include "tutorials/UnlockBuildingTutorial.h"
#include "tutorials/UpgradeTutorial.h"

namespace hw {

void RegisterTutorialsTypes(TypeRegistry& registry) {
  registry.AddComponent<TutorialManager>();
  registry.AddComponent<TutorialManagerLevel1>();
  registry.AddComponent<DebugTargetTutorial>();
  // mining
  registry.AddComponent<MineTreesTutorial>();
  registry.AddComponent<MineRocksTutorial>();
  registry.AddComponent<GotoFirstBuildingTutorial>();
  // factories
  registry.AddComponent<UnlockCarpentryFactoryTutorial>();
  registry.AddComponent<LoadCarpentryFactoryTutorial>();
  registry.AddComponent<LoadWoodPlanksTutorial>();
  registry.AddComponent<UnlockBrickFactoryTutorial>();
  registry.AddComponent<LoadBrickFactoryTutorial>();
  registry.AddComponent<LoadBricksTutorial>();
  // upgrades
  registry.AddComponent<UnlockUpgradeBuildingTutorial>();
  // A further subclass of UpgradeTutorial needs its own line here as well as its
  // HW_DEFINE_COMPONENT.
  registry.AddComponent<UpgradePowerTutorial>();
  registry.AddComponent<UpgradeCapacityTutorial>();
  registry.AddComponent<UpgradeTrailersTutorial>();
}

}  // namespace hw
