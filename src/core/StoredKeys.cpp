/*
 * Classifies a preference key by its spelling and then checks a candidate text against the class
 * found. StoredKey::Of tries exact names first, then suffixes, then the level-prefixed forms, and
 * the first match wins. Check relies on the kind, minimum and meaning that Of filled in, and
 * reports a problem as a message instead of throwing. Neither touches the preference store.
 */
#include "core/StoredKeys.h"

#include <cctype>
#include <charconv>

#include "core/Feedback.h"
#include "core/TruckSpecs.h"
#include "platform/services/StoredHaptics.h"

namespace hw {

namespace {

// The comparison of sizes is strict, so a key that consists of the suffix alone does not match:
// "_Active" by itself is no flag.
bool EndsWith(const std::string& s, const char* suffix) {
  const std::string tail(suffix);
  return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// "{digits}_" at `from`; the position after it, or npos.
size_t AfterLevel(const std::string& s, size_t from) {
  size_t i = from;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  // At least one digit and the underscore are both required. For "L12_TruckSpecs" with `from` 1,
  // the scan stops at index 3 and the result is 4; "L_x" gives npos.
  if (i == from || i >= s.size() || s[i] != '_') return std::string::npos;
  return i + 1;
}

bool ParseInt(const std::string& text, int& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  auto [end, ec] = std::from_chars(first, last, out);
  // Requiring `end == last` rejects trailing characters such as "12a". A number too large for int
  // fails through `ec`, and from_chars takes neither leading spaces nor a plus sign.
  return ec == std::errc() && end == last && !text.empty();
}

StoredKey Integer(int minimum, const char* meaning, bool any = false) {
  StoredKey k;
  k.kind = StoredKey::Kind::Integer;
  k.minimum = minimum;
  k.anyInteger = any;
  k.meaning = meaning;
  return k;
}

StoredKey Flag(const char* meaning) {
  StoredKey k;
  k.kind = StoredKey::Kind::Flag;
  k.meaning = meaning;
  return k;
}

}  // namespace

StoredKey StoredKey::Of(const std::string& key) {
  // With `any` set, Check skips the minimum, so negative money is accepted.
  if (key == "PlayerMoney") return Integer(0, "the player's money", true);
  if (key == "RLN") return Integer(1, "the real level number");
  if (key == AudioPlayer::kMuteKey) return Flag("the sound switch (1: muted)");
  if (key == StoredHaptics::kSettingKey) return Flag("the vibration switch (1: on)");
  if (EndsWith(key, "Tutorial")) return Flag("a tutorial's done flag");
  if (EndsWith(key, "_Active")) return Flag("a building's revealed flag");
  if (key.rfind("skin_", 0) == 0 && (EndsWith(key, "_Unlock") || EndsWith(key, "_Selected")))
    return Flag("a skin's flag");
  // Reading index 0 of an empty string yields the null character, so an empty key falls through to
  // Unknown.
  if (key[0] == 'L') {
    const size_t rest = AfterLevel(key, 1);
    if (rest != std::string::npos) {
      // The whole remainder must match, unlike the suffix tests below, which leave room for a
      // building name.
      if (key.compare(rest, std::string::npos, "TruckSpecs") == 0) {
        StoredKey k;
        k.kind = Kind::Record;
        k.meaning = "the truck's TruckSpecs record";
        return k;
      }
      for (const char* kind : {"_Wood", "_Stone", "_WoodPlank", "_Brick"})
        if (EndsWith(key, kind)) return Integer(0, "what a building is still owed");
    }
  }
  if (!key.empty() && std::isdigit(static_cast<unsigned char>(key[0])) &&
      AfterLevel(key, 0) != std::string::npos) {
    for (const char* count : {"_rw", "_rs", "_rwp", "_rb"})
      if (EndsWith(key, count)) return Integer(0, "what a construction site still needs");
    if (EndsWith(key, "_start")) return Flag("a construction site's started flag");
    // The fallback for a key led by digits and an underscore: "3_dock" lands here, while
    // "3_dock_rw" was already taken as an Integer.
    return Flag("a construction site's complete flag");
  }
  return {};
}

std::string StoredKey::Check(const std::string& key, const std::string& text) const {
  int number = 0;
  switch (kind) {
    case Kind::Unknown:
      return {};
    case Kind::Integer:
      if (!ParseInt(text, number))
        return key + " is " + meaning + " and takes an integer" +
               (anyInteger ? std::string() : " of " + std::to_string(minimum) + " or more") +
               "; '" + text + "' is not one";
      if (!anyInteger && number < minimum)
        return key + " is " + meaning + " and takes " + std::to_string(minimum) + " or more; " +
               text + " is below";
      return {};
    case Kind::Flag:
      // Compared as text, so "01" is refused although it parses as 1.
      if (text != "0" && text != "1")
        return key + " is " + meaning + " and takes 0 or 1; '" + text + "' is neither";
      return {};
    case Kind::Record: {
      TruckSpecsData record;
      std::string error;
      // Only readability is tested here. Numbers outside the truck's limits pass, and
      // TruckSpecs::LoadValue clamps them when the record is loaded.
      if (!TruckSpecsData::FromJson(text, record, error))
        return key + " is " + meaning + R"( and takes its JSON text, e.g. {"trailersCount":2,)" +
               R"("trailersCapacity":15,"bladesPower":0}; )" + error;
      return {};
    }
  }
  return {};
}

}  // namespace hw
