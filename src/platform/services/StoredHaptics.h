#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "platform/services/Services.h"

namespace hw {

// Vibrations behind the player's on/off setting, which lives in the preference store under
// "HapticsEnabled" as a flag (1 on, 0 off; absent or not an integer reads as on). The setting is
// read from the store at every request, so a store prepared before the run is obeyed.
// A request while the setting is off, or for no time at all, is dropped. The device side is a
// function; without one (headless) the vibrations carried out are kept in `vibrations`.
class StoredHaptics : public Haptics {
 public:
  using Device = std::function<void(int milliseconds)>;
  static constexpr const char* kSettingKey = "HapticsEnabled";

  explicit StoredHaptics(PrefStore& store, Device device = nullptr);

  // Haptics
  void Vibrate(int milliseconds) override;
  bool Enabled() const override;
  // Stores the setting; if the store refuses, the choice still holds for this run.
  void SetEnabled(bool enabled) override;

  std::vector<int> vibrations;  // carried out, when there is no device function

 private:
  PrefStore& store_;
  Device device_;
  std::optional<bool> unsaved_;  // a choice the store did not take
};

}  // namespace hw
