#pragma once
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/services/Services.h"

namespace hw {

// The page's storage as the browser store needs it: text items under text names, all calls
// synchronous. In the page it is window.localStorage (frontend/web/LocalStorage); tests use a
// map. Names and values are UTF-8 without NUL bytes.
class PageStorage {
 public:
  virtual ~PageStorage() = default;
  // The names of every item starting with `prefix`, in any order. False with `error` when the
  // storage cannot be read at all (switched off by the player, a sandboxed frame).
  virtual bool Names(const std::string& prefix, std::vector<std::string>& names,
                     std::string* error) const = 0;
  virtual std::optional<std::string> Get(const std::string& name) const = 0;
  // False with `error` when the item was not written (quota, storage switched off).
  virtual bool Set(const std::string& name, const std::string& value, std::string* error) = 0;
  virtual bool Remove(const std::string& name, std::string* error) = 0;
};

// The preference store of the browser page: the same keys and kinds as the desktop's SQLite
// store, one storage item per key, so progress survives a reload and a closed tab.
//
// Items: the name is kKeyPrefix + key; the value is "i:" and the decimal integer, "s:" and the
// string when it is UTF-8 without NUL bytes, otherwise "x:" and the string's bytes in hex.
// Items with other names belong to someone else and are never touched.
//
// Reads are served from the copy Open loads, which is the truth for the session: a write changes
// the copy at once and then goes to the storage. A write the storage refuses (its quota is full,
// the player switched it off) answers false, keeps the new value in the copy and is retried at
// EndFrame (after 0.1 s, doubling to 2 s) until the storage takes it; the first refusal of a
// spell is logged once, and so is the recovery. A browser flushes its storage to disk on its
// own; nothing here waits for it.
//
// A damaged item (a value that is none of the forms above) is never overwritten: Open copies it
// byte for byte to kDamagedPrefix + key (adding "#2", "#3", ... until the name is free), removes
// it, names it in the message and starts that key afresh. If the copy cannot be written the item
// stays where it is and the key is held: it reads as absent, and writes to it change the copy
// only and answer false (LastError says why). An item of the other kind than the game asks for
// (GetInt of "s:...") answers the default, is logged once and is held the same way.
class BrowserPrefStore : public PrefStore {
 public:
  static constexpr const char* kKeyPrefix = "haulwright.pref:";
  static constexpr const char* kDamagedPrefix = "haulwright.damaged:";

  // opening
  // Loads every item of the store. Null with `message` when the storage cannot be read. With a
  // store, a non-empty `message` (one line per damaged item) is for the player's log.
  static std::unique_ptr<BrowserPrefStore> Open(std::unique_ptr<PageStorage> storage,
                                                std::string* message, LogFunction log = nullptr);

  // PrefStore; a key holds one kind, writing the other kind replaces it. GetInt of a string key
  // and GetString of an integer key answer the default. A key that is not UTF-8 without NUL
  // bytes cannot be stored (the write returns false).
  bool HasKey(const std::string& key) const override;
  bool HoldsInt(const std::string& key) const override;
  int GetInt(const std::string& key, int defaultValue = 0) const override;
  std::string GetString(const std::string& key,
                        const std::string& defaultValue = "") const override;
  bool SetInt(const std::string& key, int value) override;
  bool SetString(const std::string& key, const std::string& value) override;
  bool DeleteKey(const std::string& key) override;  // false when absent or refused
  std::vector<std::string> Keys() const override;
  void EndFrame() override;  // retries refused writes when due
  void SetDefaultLog(LogFunction log) override;

  // diagnostics
  const std::string& LastError() const { return lastError_; }  // of the last failed operation
  // Keys held for the session, sorted: a damaged item that could not be moved aside, or an item
  // of the other kind than the game asked for. Their items are never written.
  std::vector<std::string> HeldKeys() const;
  // Writes the storage refused and that wait for a retry.
  size_t Unsaved() const { return unsaved_.size(); }

  // the item format (for tools and tests)
  struct Value {
    bool isInt = true;
    int i = 0;
    std::string s;
  };
  static std::string Encode(const Value& value);
  // False with `why` (what is wrong, for the log) when `text` is no value of the format.
  static bool Decode(const std::string& text, Value& value, std::string* why);
  static bool IsText(const std::string& bytes);  // UTF-8 without NUL bytes

 private:
  using Clock = std::chrono::steady_clock;
  explicit BrowserPrefStore(std::unique_ptr<PageStorage> storage);
  bool Write(const std::string& key, const std::optional<Value>& value);  // nullopt: remove
  bool Put(const std::string& key, const std::optional<Value>& value, std::string* error);
  bool Refuse(const std::string& key, const std::string& why);
  bool Held(const std::string& key, const Value& value, bool wantInt) const;
  void Say(const std::string& line) const;

  std::unique_ptr<PageStorage> storage_;
  std::unordered_map<std::string, Value> values_;    // read every frame: hashed
  std::map<std::string, bool> fromStorage_;          // keys as loaded at Open, not written since
  mutable std::map<std::string, std::string> held_;  // key -> why it is never written
  std::map<std::string, std::optional<Value>> unsaved_;
  bool failing_ = false;
  int retryDelayMs_ = 0;
  Clock::time_point retryAt_{};
  LogFunction log_;
  std::string lastError_;
};

}  // namespace hw
