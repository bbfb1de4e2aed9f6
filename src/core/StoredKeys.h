#pragma once
// The keys the game keeps in the preference store and the kind of value each takes, for the
// tools that write the store by hand (`haulwright prefs set`) and their checks.
#include <string>

namespace hw {

// What a stored key holds, by its name:
//
//   "PlayerMoney"                       Integer (any 32-bit number)
//   "RLN"                               Integer, 1 or more (the real level number)
//   "{level}_{site}_rw|_rs|_rwp|_rb"    Integer, 0 or more (what a site still needs)
//   "L{level}_{building}_{kind}"        Integer, 0 or more (what a building is still owed)
//   "L{level}_TruckSpecs"               Record: the truck specs' JSON text
//   "{level}_{site}", "..._start", "{building}_Active", "skin_{name}_Unlock|_Selected",
//   the tutorials' names ("...Tutorial"), "Soundplayerprefs", "HapticsEnabled"
//                                       Flag: 0 or 1
//
// Any other key is Unknown: the game does not read it, and it takes either kind.
struct StoredKey {
  enum class Kind { Unknown, Integer, Flag, Record };
  Kind kind = Kind::Unknown;
  int minimum = 0;           // Integer: the smallest value the game takes
  bool anyInteger = false;   // Integer: every 32-bit value (money)
  const char* meaning = "";  // for messages: "the real level number"

  static StoredKey Of(const std::string& key);
  // Empty when `text` is a value the key takes, else what is wrong ("RLN takes ...").
  std::string Check(const std::string& key, const std::string& text) const;
};

}  // namespace hw
