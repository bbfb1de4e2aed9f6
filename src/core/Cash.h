#pragma once
#include "core/StoredIntResource.h"

namespace hw {

// The player's money, stored under "PlayerMoney"; carries over between scenes and runs.
class Cash : public StoredIntResource {
  HW_ASSET(Cash)
 public:
  // class-level: the money value of the current scene's manager
  static int Value();
  static void SetValue(int value);
  static void Register(Listener callback);
  static void UnRegister(const Listener& callback);

 protected:
  std::string PrefsKey() const override { return "PlayerMoney"; }
};

}  // namespace hw
