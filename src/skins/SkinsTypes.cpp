#include "skins/SkinsTypes.h"

namespace hw {

void RegisterSkinsTypes(TypeRegistry& /*registry*/) {}

}  // namespace hw
