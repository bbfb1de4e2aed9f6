#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace hw {

// `haulwright prefs ...`: reads and edits the player's preference store, for designers and
// testers. Run it while the game is not running: the game reads the store when it starts and
// would write over changes made meanwhile.
//
//   list               every key as KEY=VALUE, one per line, sorted by key
//   get KEY            the value alone
//   set KEY VALUE      VALUE is stored as an integer when it is one ('-' and digits, within
//                      32 bits), else as a string; the key takes the new kind
//   delete KEY         removes the key
//
// Rows of kinds the game does not read (put in by hand: a real, a blob, NULL, an integer beyond
// 32 bits) are listed, read and deleted like the others, their values shown as SQL literals.
// set and delete wait up to 2 s for another program's lock on the file, then fail and change
// nothing.
//
// `dataDir` is the --data-dir override, empty for the default data directory. Returns the exit
// code: 0 done; 1 the key is unknown (get, delete), the store cannot be opened or written, or
// `out` refuses the output;
// 2 the command line is wrong (unknown action, wrong number of arguments, an integer VALUE
// beyond 32 bits). Messages go to `err`; a warning from opening the store (a damaged file moved
// aside) is printed there too and the action still runs.
int RunPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir);
int RunPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir,
                    std::ostream& out, std::ostream& err);

}  // namespace hw
