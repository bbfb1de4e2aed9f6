#include "tutorials/TutorialsTypes.h"

namespace hw {

void RegisterTutorialsTypes(TypeRegistry& /*registry*/) {}

}  // namespace hw
