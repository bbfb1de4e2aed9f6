#pragma once
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/Services.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hw {

// The preference store on disk: one SQLite file (table `prefs`, one row per key, the value an
// INTEGER or a TEXT), readable with the sqlite3 tool.
//
// Durability and timing: the journal is a WAL with synchronous=NORMAL and automatic
// checkpoints off. Each Set/Delete is one autocommit statement that appends to the WAL without
// waiting for the disk, so a write during play stays well under 2 ms, and every write that
// returned true survives the process being killed (a power cut may lose the last few). The WAL
// is folded back into the file only in Checkpoint(), which the game calls at scene loads, and
// when the store is closed.
//
// Reads are served from an in-memory copy loaded at Open and kept in step with every successful
// write: nothing on the frame path reads the disk. Another process changing the file while the
// store is open is not seen until the next Open.
//
// A file that is not a database, is damaged, or is a database of something else is never
// written to or deleted: Open moves it (with its journal files) aside under a timestamped name
// that does not exist yet, explains that in the message, and starts an empty store.
class SqlitePrefStore : public PrefStore {
 public:
  // opening
  // Opens or creates the store at `path`. Returns nullptr when no store can be used there (the
  // directory is missing or read-only, the file is locked, ...); `message` then says why. A
  // non-empty `message` with a store is a warning to pass on to the player's log: the old file
  // was moved aside, or some rows could not be read (SkippedKeys).
  static std::unique_ptr<SqlitePrefStore> Open(const std::string& path, std::string* message);
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  // PrefStore; a key holds one kind, writing the other kind replaces it. GetInt of a string key
  // and GetString of an integer key answer the default.
  bool HasKey(const std::string& key) const override;
  int GetInt(const std::string& key, int defaultValue = 0) const override;
  std::string GetString(const std::string& key,
                        const std::string& defaultValue = "") const override;
  bool SetInt(const std::string& key, int value) override;
  bool SetString(const std::string& key, const std::string& value) override;
  // False when the key was absent, or when the store could not remove it (LastError says).
  bool DeleteKey(const std::string& key) override;
  std::vector<std::string> Keys() const override;
  void Checkpoint() override;  // folds the WAL into the file and truncates it

  // queries beyond PrefStore
  bool HoldsInt(const std::string& key) const;  // false for a string key and an absent one

  // diagnostics
  const std::string& Path() const { return path_; }
  const std::string& LastError() const { return lastError_; }  // of the last failed operation
  // Rows Open could not read as an int or a string (kept in the file, not loaded).
  const std::vector<std::string>& SkippedKeys() const { return skippedKeys_; }

  // recovery
  // Moves `path` and its -wal/-shm/-journal files to "<path>.corrupt-YYYYMMDD-HHMMSS" (UTC of
  // `when`), adding "-2", "-3", ... until no file of that name exists. Never overwrites.
  static bool MoveAside(const std::string& path, std::time_t when, std::string* movedTo,
                        std::string* error);

 private:
  struct Entry {
    bool isInt = true;
    int i = 0;
    std::string s;
  };
  enum class OpenResult { Ok, Damaged, Failed };

  explicit SqlitePrefStore(std::string path);
  OpenResult OpenFile(std::string* reason);
  bool Write(const std::string& key, const Entry& entry);
  bool Fail(const char* what);
  void Close();

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  std::map<std::string, Entry> values_;
  std::vector<std::string> skippedKeys_;
  std::string lastError_;
};

}  // namespace hw
