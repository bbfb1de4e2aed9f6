#include "GameComponents.h"

namespace hw {

void RegisterGameTypes(TypeRegistry& registry) {
  (void)registry;
}

}  // namespace hw
