#pragma once
#include "core/GameResourceOf.h"

namespace hw {

// The number of the level being played: copied from the real level number's in-memory value
// when the scene's manager starts and never stored, so it keeps addressing the level being
// played after a win raises the real number. Part of every per-level key.
//
// When the real level number has not been loaded yet in this run (the first scene of the run),
// it is loaded first, so a level scene started directly uses the stored number too.
class LevelNumber : public GameResourceOf<int> {
  HW_ASSET(LevelNumber)
 public:
  // class-level: the value of the current scene's manager
  static int Value();
  static void SetValue(int value);

 protected:
  std::string PrefsKey() const override { return {}; }
  int LoadValue() override;
  void SaveValue() override {}
};

}  // namespace hw
