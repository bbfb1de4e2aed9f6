#pragma once
#include <string>

namespace hw {

class PrefStore;

// The one encoding of a true/false flag in the preference store: the integer 1 for true, 0 for
// false. A flag reads true exactly when the stored integer is 1 (any other number reads false);
// an absent flag reads its default.
class PrefFlags {
 public:
  // Returns false when the store reports a failure.
  static bool SetBool(PrefStore& prefs, const std::string& key, bool value);
  static bool GetBool(const PrefStore& prefs, const std::string& key, bool defaultValue = false);
};

}  // namespace hw
