#pragma once
#include "core/StoredIntResource.h"

namespace hw {

// The number of the level the player is on, from 1 upward, stored under "RLN". It chooses the
// level scene; it must stay at least 1. A stored number below 1 (a damaged or hand-edited
// store) is read as 1, logged once per run, and 1 is written back for the store to commit.
class RealLevelNumber : public StoredIntResource {
  HW_ASSET(RealLevelNumber)
 public:
  // class-level: the value of the current scene's manager
  static int Value();
  static void SetValue(int value);

 protected:
  std::string PrefsKey() const override { return "RLN"; }
  int LoadValue() override;

 private:
  bool belowOneLogged_ = false;
};

}  // namespace hw
