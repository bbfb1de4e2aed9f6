#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace hw {

// `haulwright prefs ...`: reads and edits the player's preference store, for designers and
// testers.
//
//   list               every key as KEY=VALUE, one per line, sorted by key
//   get KEY            the value alone
//   set KEY VALUE      a key the game reads takes only its kind (StoredKey: an integer for an
//                      integer key, 0 or 1 for a flag, the JSON TruckSpecs record);
//                      another key takes VALUE as an integer when it is one ('-' and digits,
//                      within 32 bits), else as a string, and changes kind with it
//   delete KEY         removes the key
//
// list and get only read: they open the store read-only, create nothing (a missing data
// directory is an error, a missing store lists nothing), work on a read-only folder and while
// the game runs, and move nothing aside (a damaged store is reported). A key the game reads that
// holds a value of the other kind is named on `err` by list.
//
// set and delete write: they create the data directory when missing, refuse while a game holds
// the folder (DataFolderLock: the game would write over the change), wait up to 2 s for another
// program's lock on the file, then fail and change nothing. An empty key, or one with a control
// character (a line break) or '=', is refused, and so is a text value with a line break: list
// prints one KEY=VALUE per line.
//
// Rows of kinds the game does not read (put in by hand: a real, a blob, NULL, an integer beyond
// 32 bits, a value over the store's size cap) are listed, read and deleted like the others,
// their values shown as SQL literals or described.
//
// `dataDir` is the --data-dir override, empty for the default data directory. Returns the exit
// code: 0 done; 1 the key is unknown (get, delete), the directory or the store cannot be used,
// a game holds the folder, or `out` refuses the output; 2 the command line is wrong (unknown
// action, wrong number of arguments, a key or a value refused as above, an integer VALUE beyond
// 32 bits). Messages go to `err`; a warning from opening the store (a damaged file moved aside)
// is printed there too and the action still runs.
int RunPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir);
int RunPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir,
                    std::ostream& out, std::ostream& err);

}  // namespace hw
