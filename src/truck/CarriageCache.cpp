/*
 * Finds the truck a collider belongs to and remembers the answer, so repeated reports skip the
 * walk up the ancestors.
 */
#include "truck/CarriageCache.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace hw {

CarriageData* CarriageCache::Find(Collider& collider) {
  // Entries whose truck is gone are dropped as well, so a collider that outlives its truck is
  // looked up again.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) { return !e.collider || !e.carriage; }),
                 entries_.end());
  for (const Entry& e : entries_)
    if (e.collider.get() == &collider) return e.carriage;
  CarriageData* carriage = collider.gameObject().GetComponentInParent<CarriageData>();
  if (carriage) entries_.push_back({&collider, carriage});
  return carriage;
}

}  // namespace hw
