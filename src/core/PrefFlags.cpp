/*
 * Encodes the default like a stored flag, so an absent key with default true compares 1 == 1.
 */
#include "core/PrefFlags.h"

#include "platform/services/Services.h"

namespace hw {

bool PrefFlags::SetBool(PrefStore& prefs, const std::string& key, bool value) {
  return prefs.SetInt(key, value ? 1 : 0);
}

bool PrefFlags::GetBool(const PrefStore& prefs, const std::string& key, bool defaultValue) {
  return prefs.GetInt(key, defaultValue ? 1 : 0) == 1;
}

}  // namespace hw
