/*
 * Gates vibration requests on the stored setting, read anew each time; SetEnabled keeps a choice
 * in memory only while the store refuses it.
 */
#include "platform/services/StoredHaptics.h"

namespace hw {

StoredHaptics::StoredHaptics(PrefStore& store, Device device)
    : store_(store), device_(std::move(device)) {}

void StoredHaptics::Vibrate(int milliseconds) {
  if (milliseconds <= 0 || !Enabled()) return;
  if (device_)
    device_(milliseconds);
  else
    vibrations.push_back(milliseconds);
}

bool StoredHaptics::Enabled() const {
  // Outranks the stored value until a later SetInt succeeds.
  if (unsaved_) return *unsaved_;
  return store_.GetInt(kSettingKey, 1) == 1;
}

void StoredHaptics::SetEnabled(bool enabled) {
  if (store_.SetInt(kSettingKey, enabled ? 1 : 0))
    unsaved_.reset();
  else
    unsaved_ = enabled;
}

}  // namespace hw
