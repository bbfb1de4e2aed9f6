#include "truck/TruckTypes.h"

#include "truck/CarriageData.h"
#include "truck/InputTypes.h"
#include "truck/TruckData.h"
#include "truck/TruckSpecs.h"

namespace hw {

void RegisterTruckTypes(TypeRegistry& registry) {
  registry.AddAsset<TruckSpecs>();
  registry.AddComponent<TruckData>();
  registry.AddComponent<CarriageData>();
  RegisterInputTypes(registry);
}

}  // namespace hw
