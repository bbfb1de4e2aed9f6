/*
 * Joins its arguments into one message, such as "Woods: no GameResourceManager in the scene", and
 * throws.
 */
#include "core/RequireInstance.h"

#include <stdexcept>
#include <string>

namespace hw {

void ThrowMissingInstance(const char* what, const char* missing) {
  throw std::logic_error(std::string(what) + ": " + missing +
                         " (every scene that uses it must hold its manager with the asset set)");
}

}  // namespace hw
