#pragma once
#include "core/GameResourceOf.h"

namespace hw {

// An integer value stored under PrefsKey: loads the stored integer (defaultValue when the key is
// absent) and writes every change through at once. A write the store refuses is logged; the
// value in memory keeps the new number.
class StoredIntResource : public GameResourceOf<int> {
 protected:
  int LoadValue() override;
  void SaveValue() override;
};

}  // namespace hw
