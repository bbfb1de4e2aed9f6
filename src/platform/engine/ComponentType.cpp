/*
 * Hands out component type ids in call order: 0, 1, 2.
 */
#include "platform/engine/ComponentType.h"

#include <cassert>

namespace hw {

int ComponentType::NextId() {
  static int next = 0;
  assert(next < kMaxTypes);
  return next++;
}

}  // namespace hw
