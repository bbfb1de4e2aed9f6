#include "app/PrefsCommand.h"

#include <charconv>
#include <iostream>

#include "platform/services/DataDirectory.h"
#include "platform/services/SqlitePrefStore.h"

namespace hw {

namespace {

const char* const kUsage =
    "usage: haulwright prefs list | get KEY | set KEY VALUE | delete KEY [--data-dir DIR]";

enum class Kind { Text, Int, OutOfRange };

Kind Classify(const std::string& value, int* number) {
  const char* first = value.data();
  const char* last = first + value.size();
  const char* digits = first != last && *first == '-' ? first + 1 : first;
  if (digits == last) return Kind::Text;
  for (const char* c = digits; c != last; ++c)
    if (*c < '0' || *c > '9') return Kind::Text;
  auto [end, ec] = std::from_chars(first, last, *number);
  if (ec != std::errc() || end != last) return Kind::OutOfRange;
  return Kind::Int;
}

std::string ValueText(const SqlitePrefStore& store, const std::string& key) {
  return store.HoldsInt(key) ? std::to_string(store.GetInt(key)) : store.GetString(key);
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir) {
  return RunPrefsCommand(args, dataDir, std::cout, std::cerr);
}

int RunPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir,
                    std::ostream& out, std::ostream& err) {
  const std::string action = args.empty() ? std::string() : args[0];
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
  auto store = SqlitePrefStore::Open(DataDirectory::PrefsFile(dir), &message);
  if (!message.empty()) err << "haulwright prefs: " << message << "\n";
  if (!store) return 1;

  if (action == "list") {
    for (const std::string& key : store->Keys())
      out << key << "=" << ValueText(*store, key) << "\n";
    return 0;
  }
  const std::string& key = args[1];
  if (action == "set") {
    bool ok = kind == Kind::Int ? store->SetInt(key, number) : store->SetString(key, args[2]);
    if (!ok) {
      err << "haulwright prefs set: " << store->LastError() << "\n";
      return 1;
    }
    return 0;
  }
  if (!store->HasKey(key)) {
    err << "haulwright prefs " << action << ": no key '" << key << "' in " << store->Path() << "\n";
    return 1;
  }
  if (action == "get") {
    out << ValueText(*store, key) << "\n";
    return 0;
  }
  if (!store->DeleteKey(key)) {
    err << "haulwright prefs delete: " << store->LastError() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace hw
