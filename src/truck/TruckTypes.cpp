#include "truck/TruckTypes.h"

#include "truck/TruckSpecs.h"

namespace hw {

void RegisterTruckTypes(TypeRegistry& registry) {
  registry.AddAsset<TruckSpecs>();
}

}  // namespace hw
