/*
 * Keeps preferences in memory and mirrors them to the page's storage. Open lists the items,
 * decodes each into values_ and moves damaged ones aside; from then on the getters read values_
 * alone. The setters and DeleteKey go through Write, which changes values_ first and then calls
 * Put; what Put could not deliver waits in unsaved_ until EndFrame tries again. held_ marks keys
 * whose items must stay as they are, filled by Open and by a getter that meets the wrong kind.
 * EndFrame has to be called regularly, or refused writes wait until their key is written again.
 */
#include "platform/services/BrowserPrefStore.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace hw {

namespace {
constexpr size_t kExcerptBytes = 40;

// The start of `text` for a log line, cut at a character boundary.
std::string Excerpt(const std::string& text) {
  if (text.size() <= kExcerptBytes) return "\"" + text + "\"";
  // A byte of the form 10xxxxxx continues a character, so the cut steps back to the character's
  // first byte. With a three-byte character at bytes 39 to 41, `end` goes from 40 to 39 and the
  // character is left out whole.
  size_t end = kExcerptBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return "\"" + text.substr(0, end) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

BrowserPrefStore::BrowserPrefStore(std::unique_ptr<PageStorage> storage)
    : storage_(std::move(storage)) {}

bool BrowserPrefStore::IsText(const std::string& bytes) {
  const size_t n = bytes.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == 0) return false;
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t extra;
    // `least` is the smallest code point that needs this many bytes: C0 80 would decode to 0,
    // below 0x80, and is refused as overlong.
    uint32_t cp, least;
    if ((c >> 5) == 6) {
      extra = 1, cp = c & 0x1F, least = 0x80;
    } else if ((c >> 4) == 14) {
      extra = 2, cp = c & 0x0F, least = 0x800;
    } else if ((c >> 3) == 30) {
      extra = 3, cp = c & 0x07, least = 0x10000;
    } else {
      return false;
    }
    // i + extra is the last byte of the character, so a sequence cut off by the end of the string
    // is refused before it is read.
    if (i + extra >= n) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const unsigned char d = static_cast<unsigned char>(bytes[i + k]);
      if ((d >> 6) != 2) return false;
      // Each further byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (d & 0x3F);
    }
    // overlong forms, UTF-16 surrogates and code points past U+10FFFF do not survive a trip
    // through the browser's strings
    if (cp < least || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
    i += extra + 1;
  }
  return true;
}

std::string BrowserPrefStore::Encode(const Value& value) {
  if (value.isInt) return "i:" + std::to_string(value.i);
  if (IsText(value.s)) return "s:" + value.s;
  static const char kHex[] = "0123456789abcdef";
  std::string out = "x:";
  out.reserve(2 + value.s.size() * 2);
  // Two digits per byte, high half first: the bytes 41 00 become "x:4100".
  for (unsigned char c : value.s) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

bool BrowserPrefStore::Decode(const std::string& text, Value& value, std::string* why) {
  auto fail = [&](const char* what) {
    if (why) *why = std::string(what) + ": " + Excerpt(text);
    return false;
  };
  if (text.size() < 2 || text[1] != ':') return fail("no kind mark (i:, s: or x:)");
  const std::string body = text.substr(2);
  switch (text[0]) {
    case 'i': {
      // The search starts at 1 after a leading minus, otherwise at 0. Checking here matters
      // because strtoll would also take leading spaces, a plus sign or trailing letters.
      const bool digits = !body.empty() &&
                          body.find_first_not_of("0123456789", body[0] == '-') == std::string::npos;
      if (!digits || body == "-") return fail("not an integer");
      // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would be
      // mistaken for a new one.
      errno = 0;
      const long long v = std::strtoll(body.c_str(), nullptr, 10);
      if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return fail("integer out of range");
      value = Value{true, static_cast<int>(v), {}};
      return true;
    }
    case 's':
      if (!IsText(body)) return fail("not UTF-8 text");
      value = Value{false, 0, body};
      return true;
    case 'x': {
      if (body.size() % 2) return fail("odd number of hex digits");
      std::string bytes(body.size() / 2, '\0');
      for (size_t i = 0; i < bytes.size(); ++i) {
        const int hi = HexDigit(body[2 * i]), lo = HexDigit(body[2 * i + 1]);
        if (hi < 0 || lo < 0) return fail("not hex digits");
        bytes[i] = static_cast<char>(hi * 16 + lo);
      }
      value = Value{false, 0, std::move(bytes)};
      return true;
    }
    default:
      return fail("unknown kind mark");
  }
}

std::unique_ptr<BrowserPrefStore> BrowserPrefStore::Open(std::unique_ptr<PageStorage> storage,
                                                         std::string* message, LogFunction log) {
  if (message) message->clear();
  std::vector<std::string> names;
  std::string error;
  if (!storage || !storage->Names(kKeyPrefix, names, &error)) {
    if (message) *message = "cannot read the page's storage (" + error + ")";
    return nullptr;
  }
  // A fixed order makes the messages and the "#2" numbering independent of the order of the
  // listing.
  std::sort(names.begin(), names.end());
  std::unique_ptr<BrowserPrefStore> store(new BrowserPrefStore(std::move(storage)));
  store->log_ = std::move(log);
  PageStorage& items = *store->storage_;
  std::vector<std::string> lines;
  const size_t prefix = std::string(kKeyPrefix).size();
  for (const std::string& name : names) {
    if (name.compare(0, prefix, kKeyPrefix) != 0) continue;
    const std::optional<std::string> raw = items.Get(name);
    if (!raw) continue;  // gone since the listing (another tab)
    const std::string key = name.substr(prefix);
    Value value;
    std::string why;
    if (Decode(*raw, value, &why)) {
      store->values_[key] = std::move(value);
      store->fromStorage_[key] = true;
      continue;
    }
    std::string aside = kDamagedPrefix + key;
    for (int n = 2; items.Get(aside); ++n) aside = kDamagedPrefix + key + "#" + std::to_string(n);
    std::string line = "preference store: the item \"" + name + "\" is damaged (" + why + "); ";
    // Copying comes before removing, so a stop between the two leaves two copies and never none.
    if (items.Set(aside, *raw, &error)) {
      // once the copy exists the original may go; if it stays, the next write replaces it
      items.Remove(name, &error);
      line += "it was moved to \"" + aside + "\" and \"" + key + "\" starts afresh";
    } else {
      // The key stays out of values_, so reads give the default until the game writes it; held_
      // makes Write refuse the storage part.
      store->held_[key] = "its damaged item could not be moved aside";
      line += "it could not be moved aside (" + error + "), so it stays and \"" + key +
              "\" is not written in this session";
    }
    lines.push_back(line);
  }
  if (message)
    for (const std::string& l : lines) *message += (message->empty() ? "" : "\n") + l;
  return store;
}

bool BrowserPrefStore::HasKey(const std::string& key) const {
  return values_.count(key) != 0;
}

bool BrowserPrefStore::HoldsInt(const std::string& key) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.isInt;
}

void BrowserPrefStore::Say(const std::string& line) const {
  if (log_) log_(line);
}

bool BrowserPrefStore::Held(const std::string& key, const Value& value, bool wantInt) const {
  // Only values loaded by Open count: once the game has written the key, asking for the other kind
  // gives just the default. The held_ test below keeps the message from being logged at every
  // read.
  if (value.isInt == wantInt || !fromStorage_.count(key)) return false;
  if (held_.count(key)) return true;
  held_[key] = std::string("it holds ") + (value.isInt ? "an integer" : "a text") + " where " +
               (wantInt ? "an integer" : "a text") + " is expected";
  Say("preference store: the item \"" + std::string(kKeyPrefix) + key + "\" holds " +
      (value.isInt ? "an integer" : "a text") + " where " + (wantInt ? "an integer" : "a text") +
      " is expected: the game uses its default, leaves the item as it is and does not save \"" +
      key + "\" in this session");
  return true;
}

int BrowserPrefStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (!it->second.isInt) {
    Held(key, it->second, true);
    return defaultValue;
  }
  return it->second.i;
}

std::string BrowserPrefStore::GetString(const std::string& key,
                                        const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (it->second.isInt) {
    Held(key, it->second, false);
    return defaultValue;
  }
  return it->second.s;
}

bool BrowserPrefStore::Refuse(const std::string& key, const std::string& why) {
  lastError_ = "cannot store \"" + key + "\": " + why;
  return false;
}

bool BrowserPrefStore::Put(const std::string& key, const std::optional<Value>& value,
                           std::string* error) {
  return value ? storage_->Set(kKeyPrefix + key, Encode(*value), error)
               : storage_->Remove(kKeyPrefix + key, error);
}

bool BrowserPrefStore::Write(const std::string& key, const std::optional<Value>& value) {
  // The copy changes before any check, so the game reads back its new value even when the write is
  // refused. Dropping the fromStorage_ mark records that the value is now the game's own.
  if (value)
    values_[key] = *value;
  else
    values_.erase(key);
  fromStorage_.erase(key);
  if (!IsText(key)) return Refuse(key, "the key is not UTF-8 text");
  if (auto it = held_.find(key); it != held_.end()) return Refuse(key, it->second);
  std::string error;
  if (Put(key, value, &error)) {
    unsaved_.erase(key);
    return true;
  }
  // One entry per key: a later refused write replaces the earlier one, and nullopt stands for a
  // deletion still to be done.
  unsaved_[key] = value;
  lastError_ = (value ? "cannot store \"" : "cannot delete \"") + key + "\": " + error;
  // While failing_ is set, further refusals neither log nor move the retry time.
  if (!failing_) {
    Say("preference store: the page's storage refused \"" + key + "\" (" + error +
        "); the game keeps the values in memory and saves them when it can");
    failing_ = true;
    retryDelayMs_ = 100;
    retryAt_ = Clock::now() + std::chrono::milliseconds(retryDelayMs_);
  }
  return false;
}

bool BrowserPrefStore::SetInt(const std::string& key, int value) {
  return Write(key, Value{true, value, {}});
}

bool BrowserPrefStore::SetString(const std::string& key, const std::string& value) {
  return Write(key, Value{false, 0, value});
}

bool BrowserPrefStore::DeleteKey(const std::string& key) {
  // An absent key ends here without touching the storage; a refused deletion has already left
  // values_, so it is retried from unsaved_ alone.
  if (!values_.count(key)) return false;
  return Write(key, std::nullopt);
}

void BrowserPrefStore::EndFrame() {
  if (unsaved_.empty() || Clock::now() < retryAt_) return;
  std::string error;
  for (auto it = unsaved_.begin(); it != unsaved_.end();) {
    // One refusal ends the round, so a full storage is not tried for every waiting key. Entries
    // taken before it are gone from unsaved_; the rest stay for the next round.
    if (!Put(it->first, it->second, &error)) break;
    it = unsaved_.erase(it);
  }
  if (unsaved_.empty()) {
    if (failing_)
      Say("preference store: the page's storage takes writes again; every value is saved");
    failing_ = false;
    lastError_.clear();
    return;
  }
  lastError_ = "cannot store \"" + unsaved_.begin()->first + "\": " + error;
  // The wait goes 100, 200, 400, 800, 1600, then stays at 2000 ms; the floor of 50 makes the
  // shortest new wait 100 ms.
  retryDelayMs_ = std::min(2 * std::max(retryDelayMs_, 50), 2000);
  retryAt_ = Clock::now() + std::chrono::milliseconds(retryDelayMs_);
}

void BrowserPrefStore::SetDefaultLog(LogFunction log) {
  if (!log_) log_ = std::move(log);
}

std::vector<std::string> BrowserPrefStore::HeldKeys() const {
  std::vector<std::string> keys;
  // held_ is an ordered map, so the keys come out sorted; Keys() has to sort because values_ is
  // hashed.
  for (const auto& [key, why] : held_) keys.push_back(key);
  return keys;
}

std::vector<std::string> BrowserPrefStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [k, v] : values_) keys.push_back(k);
  std::sort(keys.begin(), keys.end());
  return keys;
}

}  // namespace hw
