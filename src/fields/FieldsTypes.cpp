#include "fields/FieldsTypes.h"

namespace hw {

void RegisterFieldsTypes(TypeRegistry& /*registry*/) {}

}  // namespace hw
