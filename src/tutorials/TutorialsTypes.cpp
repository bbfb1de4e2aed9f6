/*
 * Makes the tutorial components known to the type registry, with one call for each concrete class.
 */
#include "tutorials/TutorialsTypes.h"

#include "tutorials/EdgeArrow.h"
#include "tutorials/Factories.h"
#include "tutorials/FirstSteps.h"
#include "tutorials/Tutorial.h"
#include "tutorials/UpgradeTutorial.h"

namespace hw {

// The shared bases, such as TutorialBase, UnlockBuildingTutorial and LoadFactoryTutorial, have
// pure virtual methods and cannot be created, so only the classes derived from them are added. A
// new concrete tutorial needs its own line here as well as its HW_COMPONENT declaration.
void RegisterTutorialsTypes(TypeRegistry& registry) {
  registry.AddComponent<TutorialManager>();
  registry.AddComponent<TutorialManagerLevel1>();
  registry.AddComponent<DebugTargetTutorial>();
  registry.AddComponent<EdgeArrow>();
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
  registry.AddComponent<UpgradePowerTutorial>();
  registry.AddComponent<UpgradeCapacityTutorial>();
  registry.AddComponent<UpgradeTrailersTutorial>();
}

}  // namespace hw
