#pragma once
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/physics/Collider.h"
#include "truck/CarriageData.h"

namespace hw {

// The truck found for each collider a trigger volume has heard: the first CarriageData on the
// collider's object or an ancestor. A collider with no truck above it is not kept; a collider
// that is destroyed leaves the cache, so a new collider in its place is looked up afresh.
class CarriageCache {
 public:
  CarriageData* Find(Collider& collider);
  size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    Ref<Collider> collider;
    Ref<CarriageData> carriage;
  };
  std::vector<Entry> entries_;
};

}  // namespace hw
