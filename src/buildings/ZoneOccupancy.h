#pragma once

namespace hw {

// How many of the truck's colliders stand in one trigger volume. The volumes report every
// collider of the truck on its own (CarriageTrigger, BuildingTrigger), so a building that asks
// "is the truck here?" counts them: +1 at each enter, -1 at each exit, never below 0. The truck
// is in the zone while the count is above 0; it has left when the last collider has.
//
// The physics reports the exit of a collider that is disabled, deactivated or destroyed inside
// the volume, so a truck losing a part in the zone does not keep the count up.
class ZoneOccupancy {
 public:
  void Enter() { ++count_; }
  // True when this exit emptied the zone (an exit with nothing counted leaves it empty too).
  bool Exit() {
    if (count_ > 0) --count_;
    return count_ == 0;
  }

  // queries
  bool Occupied() const { return count_ > 0; }
  int Count() const { return count_; }

 private:
  int count_ = 0;
};

}  // namespace hw
