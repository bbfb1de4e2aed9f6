/*
 * Passes one registry through the registration function of each folder in turn, from core to
 * skins, and registers nothing of its own, so a type gets in only through its folder's function.
 */
#include "app/GameTypes.h"

#include "buildings/BuildingsTypes.h"
#include "core/CoreTypes.h"
#include "fields/FieldsTypes.h"
#include "flow/FlowTypes.h"
#include "skins/SkinsTypes.h"
#include "truck/TruckTypes.h"
#include "tutorials/TutorialsTypes.h"

namespace hw {

void RegisterGameTypes(TypeRegistry& registry) {
  RegisterCoreTypes(registry);
  RegisterFlowTypes(registry);
  RegisterTruckTypes(registry);
  RegisterFieldsTypes(registry);
  RegisterBuildingsTypes(registry);
  RegisterTutorialsTypes(registry);
  RegisterSkinsTypes(registry);
}

}  // namespace hw
