/*
 * Lists, reads, sets and deletes entries of the preference store from the command line. The word
 * count is checked first, then the work splits in two. Reading opens the store read-only and takes
 * no lock. Writing first validates the key and value, then prepares the directory, takes the
 * folder lock, opens the store, makes the change and flushes it; this order means a refused
 * argument leaves nothing created on disk. Exit code 2 stands for a wrong command line and 1 for a
 * failure while carrying it out.
 */
#include "app/PrefsCommand.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>

#include "core/StoredKeys.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/SqlitePrefStore.h"

namespace hw {

namespace {

// How long set and delete wait for another program's lock on the store.
constexpr int kWaitMs = 2000;

const char* const kUsage =
    "usage: haulwright prefs list | get KEY | set KEY VALUE | delete KEY [--data-dir DIR]";

// How a VALUE reads: OutOfRange is made of digits like an integer but does not fit an int, and is
// kept apart so that it can be refused and not quietly stored as text.
enum class Kind { Text, Int, OutOfRange };

// Sorts a value by its characters first and its size second. "-12" gives Int with -12 and "007"
// gives Int with 7; "+5", "1.5" and "" are Text; "2147483648" is OutOfRange. `number` is set only
// for Int.
Kind Classify(const std::string& value, int* number) {
  const char* first = value.data();
  const char* last = first + value.size();
  const char* digits = first != last && *first == '-' ? first + 1 : first;
  // Catches both the empty value and a lone "-", which have no digit to convert.
  if (digits == last) return Kind::Text;
  for (const char* c = digits; c != last; ++c)
    if (*c < '0' || *c > '9') return Kind::Text;
  auto [end, ec] = std::from_chars(first, last, *number);
  // Everything left is an optional minus and digits, so a failed conversion can only mean that the
  // number is too large or too small.
  if (ec != std::errc() || end != last) return Kind::OutOfRange;
  return Kind::Int;
}

// A row the game does not read (a real, a blob, NULL, a 64-bit integer put in by hand) shows
// as its SQL literal.
std::string ValueText(const SqlitePrefStore& store, const std::string& key) {
  std::string literal;
  // Asked first, because a skipped row has no integer or text for the getters below to return.
  if (store.SkippedValue(key, &literal)) return literal;
  return store.HoldsInt(key) ? std::to_string(store.GetInt(key)) : store.GetString(key);
}

// True when `out` took everything written to it; else says so on `err`.
bool Delivered(std::ostream& out, std::ostream& err, const char* action) {
  // A full disk or a closed pipe may show only when the buffer is written out, so the stream is
  // flushed before it is tested.
  out.flush();
  if (out) return true;
  err << "haulwright prefs " << action << ": the output could not be written\n";
  return false;
}

// Empty when `key` may be written, else why not.
std::string BadKey(const std::string& key) {
  if (key.empty()) return "a key cannot be empty";
  // Read as unsigned, so that the bytes of a UTF-8 letter, 0x80 and up, are not negative and taken
  // for control characters.
  for (unsigned char c : key) {
    if (c < 0x20 || c == 0x7f) return "a key cannot hold a control character (a line break, a tab)";
    if (c == '=') return "a key cannot hold '=' (list prints KEY=VALUE)";
  }
  return {};
}

// The store read-only, from a directory that must exist; null with the reason on `err`.
std::unique_ptr<SqlitePrefStore> OpenForReading(const std::string& dataDir,
                                                const std::string& action, std::ostream& err) {
  std::string error;
  const std::string dir = DataDirectory::Locate(dataDir, &error);
  if (dir.empty()) {
    err << "haulwright prefs " << action << ": " << error << "\n";
    return nullptr;
  }
  std::error_code ec;
  // The error_code overloads report a path that cannot be examined as false here and do not throw.
  if (!std::filesystem::is_directory(dir, ec)) {
    err << "haulwright prefs " << action << ": no data directory " << dir
        << (std::filesystem::exists(dir, ec) ? " (a file of that name is in the way)"
                                             : " (nothing is stored there yet)")
        << "\n";
    return nullptr;
  }
  SqlitePrefStore::Options options;
  options.readOnly = true;
  std::string message;
  auto store = SqlitePrefStore::Open(DataDirectory::PrefsFile(dir), &message, options);
  // A message does not mean failure: it may be a warning beside an open store, so callers go by
  // the returned pointer alone.
  if (!message.empty()) err << "haulwright prefs " << action << ": " << message << "\n";
  return store;
}

// Keys the game reads whose value is of the other kind, named on `err`.
void NameWrongKinds(const SqlitePrefStore& store, const std::vector<std::string>& keys,
                    std::ostream& err) {
  for (const std::string& key : keys) {
    const StoredKey known = StoredKey::Of(key);
    if (known.kind == StoredKey::Kind::Unknown || !store.HasKey(key)) continue;
    const bool wantsText = known.kind == StoredKey::Kind::Record;
    // The kinds agree when an integer is held and no text is wanted, or the reverse. An integer
    // key holding a text compares false with true, so it goes on to the message.
    if (store.HoldsInt(key) == !wantsText) continue;
    err << "haulwright prefs list: " << key << " holds " << (wantsText ? "an integer" : "a text")
        << " where the game reads " << (wantsText ? "a text" : "an integer") << " ("
        << known.meaning << "): the game leaves it in place and does not save " << key
        << "; `haulwright prefs set " << key << " VALUE` mends it\n";
  }
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir) {
  return RunPrefsCommand(args, dataDir, std::cout, std::cerr);
}

int RunPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir,
                    std::ostream& out, std::ostream& err) {
  const std::string action = args.empty() ? std::string() : args[0];
  // The count includes the action itself, so `set KEY VALUE` wants 3; 0 marks an unknown action.
  // The messages below take one off to speak of arguments only.
  size_t want = action == "list"                        ? 1
                : action == "get" || action == "delete" ? 2
                : action == "set"                       ? 3
                                                        : 0;
  if (want == 0) {
    err << "haulwright prefs: "
        << (action.empty() ? std::string("no action given") : "unknown action '" + action + "'")
        << "\n"
        << kUsage << "\n";
    return 2;
  }
  if (args.size() != want) {
    err << "haulwright prefs " << action << ": expected " << want - 1 << " argument"
        << (want == 2 ? "" : "s") << ", got " << args.size() - 1 << "\n"
        << kUsage << "\n";
    return 2;
  }

  if (action == "list" || action == "get") {
    auto store = OpenForReading(dataDir, action, err);
    if (!store) return 1;
    if (action == "list") {
      std::vector<std::string> keys = store->Keys();
      // Called before the skipped keys join the list, so it compares only rows whose value the
      // store can return as an integer or a text.
      NameWrongKinds(*store, keys, err);
      for (const std::string& key : store->SkippedKeys()) keys.push_back(key);
      // Sorting waits until both sets of keys are in, so that skipped rows appear in their place
      // among the others.
      std::sort(keys.begin(), keys.end());
      for (const std::string& key : keys) out << key << "=" << ValueText(*store, key) << "\n";
      return Delivered(out, err, "list") ? 0 : 1;
    }
    const std::string& key = args[1];
    // A skipped row counts as present: `get` shows its literal and does not call the key unknown.
    if (!store->HasKey(key) && !store->SkippedValue(key, nullptr)) {
      err << "haulwright prefs get: no key '" << key << "' in " << store->Path() << "\n";
      return 1;
    }
    out << ValueText(*store, key) << "\n";
    return Delivered(out, err, "get") ? 0 : 1;
  }

  const std::string& key = args[1];
  int number = 0;
  Kind kind = Kind::Text;
  if (action == "set") {
    const std::string& value = args[2];
    if (std::string bad = BadKey(key); !bad.empty()) {
      err << "haulwright prefs set: " << bad << "\n";
      return 2;
    }
    // A key the game knows is held to its own rules before the general ones, so its message can
    // say what that key takes.
    const StoredKey known = StoredKey::Of(key);
    if (std::string bad = known.Check(key, value); !bad.empty()) {
      err << "haulwright prefs set: " << bad << "; nothing was changed\n";
      return 2;
    }
    // A Record key stays text whatever its value looks like; for other keys the look of the value
    // decides the stored kind.
    kind = known.kind == StoredKey::Kind::Record ? Kind::Text : Classify(value, &number);
    if (kind == Kind::OutOfRange) {
      err << "haulwright prefs set: " << value
          << " is an integer outside the 32-bit range (-2147483648 to 2147483647)\n";
      return 2;
    }
    // Only text needs this test, since an Int holds nothing but digits and a minus.
    if (kind == Kind::Text && value.find_first_of("\r\n") != std::string::npos) {
      err << "haulwright prefs set: a value cannot hold a line break (list prints one KEY=VALUE "
             "per line)\n";
      return 2;
    }
  }

  std::string error;
  std::string dir = DataDirectory::Prepare(dataDir, &error);
  if (dir.empty()) {
    err << "haulwright prefs " << action << ": " << error << "\n";
    return 1;
  }
  // The game holds its folder while it runs and would write its own values over the change.
  DataFolderLock::Attempt lock = DataFolderLock::Take(dir);
  if (lock.outcome != DataFolderLock::Outcome::Held) {
    err << "haulwright prefs " << action << ": ";
    if (lock.outcome == DataFolderLock::Outcome::Busy)
      err << "a haulwright" << (lock.holder.empty() ? "" : " (" + lock.holder + ")")
          << " is playing on " << dir << "; close it first";
    else
      err << "cannot lock " << DataDirectory::LockFile(dir) << " (" << lock.error << ")";
    err << "; nothing was changed\n";
    return 1;
  }
  std::string message;
  SqlitePrefStore::Options options;
  options.closeWaitMs = -1;  // after a failed Flush nothing is written behind the message
  // Declared after `lock`, so on every return the store is destroyed first and its closing still
  // happens under the folder lock.
  auto store = SqlitePrefStore::Open(DataDirectory::PrefsFile(dir), &message, options);
  if (!message.empty()) err << "haulwright prefs: " << message << "\n";
  if (!store) return 1;
  // Opening can succeed and still give a store that takes no changes, so this is tested before any
  // edit is made.
  if (store->ReadOnly()) {
    err << "haulwright prefs " << action << ": the store cannot be written; nothing was changed\n";
    return 1;
  }

  // Looked up before the edit, so that deleting an absent key is reported as an error; skipped
  // rows can be deleted too.
  const bool known = store->HasKey(key) || store->SkippedValue(key, nullptr);
  if (action == "delete" && !known) {
    err << "haulwright prefs delete: no key '" << key << "' in " << store->Path() << "\n";
    return 1;
  }
  if (action == "set") {
    if (kind == Kind::Int)
      store->SetInt(key, number);
    else
      store->SetString(key, args[2]);
  } else {
    store->DeleteKey(key);
  }
  // The edit counts as done only when Flush succeeds; until then a lock held by another program
  // can still make the command fail.
  if (!store->Flush(kWaitMs)) {
    err << "haulwright prefs " << action << ": " << store->LastError()
        << "; nothing was changed (is the game running?)\n";
    return 1;
  }
  return 0;
}

}  // namespace hw
