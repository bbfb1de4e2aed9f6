#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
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
// Reads are served from the copy Open loads; a write goes to the storage first and changes the
// copy only when the storage took it, so a value read back is always one that is stored. A
// browser flushes its storage to disk on its own; nothing here waits for it.
//
// A damaged item (a value that is none of the forms above) is never overwritten: Open copies it
// byte for byte to kDamagedPrefix + key (adding "#2", "#3", ... until the name is free), removes
// it, names it in the message and starts that key afresh. If the copy cannot be written the item
// stays where it is, the key reads as absent and writes to it are refused (LastError says why).
class BrowserPrefStore : public PrefStore {
 public:
  static constexpr const char* kKeyPrefix = "haulwright.pref:";
  static constexpr const char* kDamagedPrefix = "haulwright.damaged:";

  // opening
  // Loads every item of the store. Null with `message` when the storage cannot be read. With a
  // store, a non-empty `message` (one line per damaged item) is for the player's log.
  static std::unique_ptr<BrowserPrefStore> Open(std::unique_ptr<PageStorage> storage,
                                                std::string* message);

  // PrefStore; a key holds one kind, writing the other kind replaces it. GetInt of a string key
  // and GetString of an integer key answer the default. A key that is not UTF-8 without NUL
  // bytes cannot be stored (the write returns false).
  bool HasKey(const std::string& key) const override;
  int GetInt(const std::string& key, int defaultValue = 0) const override;
  std::string GetString(const std::string& key,
                        const std::string& defaultValue = "") const override;
  bool SetInt(const std::string& key, int value) override;
  bool SetString(const std::string& key, const std::string& value) override;
  bool DeleteKey(const std::string& key) override;  // false when absent or refused
  std::vector<std::string> Keys() const override;

  // diagnostics
  const std::string& LastError() const { return lastError_; }  // of the last failed operation
  // Keys whose damaged item could not be moved aside: absent, and refused on write.
  const std::vector<std::string>& HeldKeys() const { return heldKeys_; }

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
  explicit BrowserPrefStore(std::unique_ptr<PageStorage> storage);
  bool Write(const std::string& key, const Value& value);
  bool Refuse(const std::string& key, const std::string& why);

  std::unique_ptr<PageStorage> storage_;
  std::map<std::string, Value> values_;
  std::vector<std::string> heldKeys_;
  std::string lastError_;
};

}  // namespace hw
