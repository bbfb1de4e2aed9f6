/*
 * Carries one preference command from its arguments to an exit code. The action, the argument
 * count and the value for set are all checked before the data directory is prepared, so a wrong
 * command line never reaches the store. list and get then print stored values and confirm that the
 * output was taken, while set and delete change the open store and succeed only if Flush does.
 */
#include "app/PrefsCommand.h"

#include <algorithm>
#include <charconv>
#include <iostream>

#include "platform/services/DataDirectory.h"
#include "platform/services/SqlitePrefStore.h"

namespace hw {

namespace {

// How long set and delete wait for another program's lock on the store.
constexpr int kWaitMs = 2000;

const char* const kUsage =
    "usage: haulwright prefs list | get KEY | set KEY VALUE | delete KEY [--data-dir DIR]";

// OutOfRange is kept apart from Text so that a number too large for the store's integers is
// refused instead of quietly becoming a string.
enum class Kind { Text, Int, OutOfRange };

// Writes number only when the result is Int. "-", "+5", "1.5" and an empty value are Text; "007"
// is Int and gives 7, so its leading zeros are lost; "2147483648" is OutOfRange.
Kind Classify(const std::string& value, int* number) {
  const char* first = value.data();
  const char* last = first + value.size();
  const char* digits = first != last && *first == '-' ? first + 1 : first;
  if (digits == last) return Kind::Text;
  for (const char* c = digits; c != last; ++c)
    if (*c < '0' || *c > '9') return Kind::Text;
  // Everything after an optional minus is known to be digits by now, so a failure here can only
  // mean that the number does not fit.
  auto [end, ec] = std::from_chars(first, last, *number);
  if (ec != std::errc() || end != last) return Kind::OutOfRange;
  return Kind::Int;
}

// A row the game does not read (a real, a blob, NULL, a 64-bit integer put in by hand) shows
// as its SQL literal.
std::string ValueText(const SqlitePrefStore& store, const std::string& key) {
  std::string literal;
  if (store.SkippedValue(key, &literal)) return literal;
  return store.HoldsInt(key) ? std::to_string(store.GetInt(key)) : store.GetString(key);
}

// True when `out` took everything written to it; else says so on `err`.
bool Delivered(std::ostream& out, std::ostream& err, const char* action) {
  // Buffered output may fail only when it is written out, so the flush has to come before the
  // stream's state is tested.
  out.flush();
  if (out) return true;
  err << "haulwright prefs " << action << ": the output could not be written\n";
  return false;
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir) {
  return RunPrefsCommand(args, dataDir, std::cout, std::cerr);
}

int RunPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir,
                    std::ostream& out, std::ostream& err) {
  const std::string action = args.empty() ? std::string() : args[0];
  // The count includes the action itself, and 0 marks an unknown action. For get it is 2, which
  // the message below reports as 1 expected argument.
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
  int number = 0;
  // Actions other than set stay at Text, so the range check below cannot stop them.
  Kind kind = action == "set" ? Classify(args[2], &number) : Kind::Text;
  if (kind == Kind::OutOfRange) {
    err << "haulwright prefs set: " << args[2]
        << " is an integer outside the 32-bit range (-2147483648 to 2147483647)\n";
    return 2;
  }

  std::string error;
  std::string dir = DataDirectory::Prepare(dataDir, &error);
  if (dir.empty()) {
    err << "haulwright prefs: " << error << "\n";
    return 1;
  }
  std::string message;
  SqlitePrefStore::Options options;
  options.closeWaitMs = -1;  // after a failed Flush nothing is written behind the message
  auto store = SqlitePrefStore::Open(DataDirectory::PrefsFile(dir), &message, options);
  // A message can come with an open store, and is then only a warning; a null store is what ends
  // the command.
  if (!message.empty()) err << "haulwright prefs: " << message << "\n";
  if (!store) return 1;

  if (action == "list") {
    std::vector<std::string> keys = store->Keys();
    // Keys of kinds the game does not read come from a separate list, so both are joined before
    // sorting to give one order.
    for (const std::string& key : store->SkippedKeys()) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    for (const std::string& key : keys) out << key << "=" << ValueText(*store, key) << "\n";
    return Delivered(out, err, "list") ? 0 : 1;
  }
  const std::string& key = args[1];
  // A null second argument asks only whether such a row exists. set skips the test below because
  // it may create the key.
  const bool known = store->HasKey(key) || store->SkippedValue(key, nullptr);
  if (action != "set" && !known) {
    err << "haulwright prefs " << action << ": no key '" << key << "' in " << store->Path() << "\n";
    return 1;
  }
  if (action == "get") {
    out << ValueText(*store, key) << "\n";
    return Delivered(out, err, "get") ? 0 : 1;
  }
  if (action == "set") {
    if (kind == Kind::Int)
      store->SetInt(key, number);
    else
      store->SetString(key, args[2]);
  } else {
    store->DeleteKey(key);
  }
  // This decides the outcome of set and delete: when the change cannot be written within kWaitMs,
  // the command returns 1.
  if (!store->Flush(kWaitMs)) {
    err << "haulwright prefs " << action << ": " << store->LastError()
        << "; nothing was changed (is the game running?)\n";
    return 1;
  }
  return 0;
}

}  // namespace hw
