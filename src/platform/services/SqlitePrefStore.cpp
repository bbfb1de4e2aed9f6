#include "platform/services/SqlitePrefStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace hw {

namespace {

const char* const kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// Renames without ever replacing `to`: a hard link fails when `to` exists; where the file
// system has no hard links, fall back to a checked rename (the store is single-process).
bool MoveNoClobber(const std::string& from, const std::string& to, int* error) {
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST || errno == ENOENT) {
    *error = errno;
    return false;
  }
  if (Exists(to)) {
    *error = EEXIST;
    return false;
  }
  if (rename(from.c_str(), to.c_str()) == 0) return true;
  *error = errno;
  return false;
}

bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// One statement that is stepped to its end; the first column of each row goes to `rows`.
int Run(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (rows) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      rows->push_back(text ? reinterpret_cast<const char*>(text) : "");
    }
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

SqlitePrefStore::SqlitePrefStore(std::string path) : path_(std::move(path)) {}

SqlitePrefStore::~SqlitePrefStore() {
  Close();
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const std::string& path,
                                                       std::string* message) {
  std::string ignored;
  if (!message) message = &ignored;
  message->clear();

  std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(path));
  std::string reason;
  OpenResult result = store->OpenFile(&reason);
  if (result == OpenResult::Failed) {
    *message = "cannot open the preference store " + path + ": " + reason;
    return nullptr;
  }
  std::string damage;
  if (result == OpenResult::Damaged) {
    store->Close();
    std::string movedTo, error;
    if (!MoveAside(path, std::time(nullptr), &movedTo, &error)) {
      *message = "the preference store " + path + " cannot be read (" + reason +
                 ") and could not be moved aside (" + error + "); it was left untouched";
      return nullptr;
    }
    store.reset(new SqlitePrefStore(path));
    std::string again;
    if (store->OpenFile(&again) != OpenResult::Ok) {
      *message = "the preference store " + path + " cannot be read (" + reason +
                 "); it was moved to " + movedTo + ", but a new store cannot be created: " + again;
      return nullptr;
    }
    damage = "the preference store " + path + " cannot be read (" + reason + "); it was moved to " +
             movedTo + " and the game starts with empty preferences";
  }
  if (!store->skippedKeys_.empty()) {
    std::string list;
    for (const std::string& key : store->skippedKeys_) list += (list.empty() ? "" : ", ") + key;
    damage += std::string(damage.empty() ? "" : "; ") + "the preference store " + path + " has " +
              std::to_string(store->skippedKeys_.size()) +
              " value(s) that are neither a 32-bit integer nor a text, ignored and left in the "
              "file: " +
              list;
  }
  *message = damage;
  return store;
}

SqlitePrefStore::OpenResult SqlitePrefStore::OpenFile(std::string* reason) {
  auto fail = [&](int rc) {
    *reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
  };
  int rc =
      sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);
  // Until the file has proved sound, closing must not fold a WAL into it (or remove the WAL).
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sqlite3_db_readonly(db_, "main") == 1) {
    *reason = "the file is read-only";
    return OpenResult::Failed;
  }

  // Look before writing anything: a damaged file must reach MoveAside as it was found.
  std::vector<std::string> rows;
  if ((rc = Run(db_, "PRAGMA quick_check(1)", &rows)) != SQLITE_OK) return fail(rc);
  if (rows.empty() || rows[0] != "ok") {
    std::string first = rows.empty() ? std::string("no check result") : rows[0];
    if (first.size() > 200) first = first.substr(0, 197) + "...";
    *reason = "database disk image is malformed: " + first;
    return OpenResult::Damaged;
  }
  rows.clear();
  if ((rc = Run(db_, "SELECT name FROM sqlite_master WHERE type = 'table'", &rows)) != SQLITE_OK)
    return fail(rc);
  bool hasPrefs = false;
  std::string others;
  for (const std::string& table : rows) {
    if (table == "prefs")
      hasPrefs = true;
    else if (table.rfind("sqlite_", 0) != 0)
      others += (others.empty() ? "" : ", ") + table;
  }
  if (!hasPrefs && !others.empty()) {
    *reason = "a database of something else (tables " + others + ")";
    return OpenResult::Damaged;
  }
  if (hasPrefs) {
    std::vector<std::string> info;
    sqlite3_stmt* stmt = nullptr;
    if ((rc = sqlite3_prepare_v2(db_, "PRAGMA table_info(prefs)", -1, &stmt, nullptr)) != SQLITE_OK)
      return fail(rc);
    while (sqlite3_step(stmt) == SQLITE_ROW)
      info.push_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
    sqlite3_finalize(stmt);
    bool key = false, value = false;
    for (const std::string& column : info) {
      key = key || column == "key";
      value = value || column == "value";
    }
    if (!key || !value) {
      *reason = "its table prefs has no key and value columns";
      return OpenResult::Damaged;
    }
  }

  // WAL where the platform has it; the store still works in another journal mode.
  if ((rc = Run(db_, "PRAGMA journal_mode = WAL")) != SQLITE_OK) return fail(rc);
  if ((rc = Run(db_, "PRAGMA synchronous = NORMAL")) != SQLITE_OK) return fail(rc);
  sqlite3_wal_autocheckpoint(db_, 0);
  if (!hasPrefs) {
    // `value` has no declared type, so an INTEGER stays an integer and a TEXT stays a text.
    rc = Run(db_,
             "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) "
             "WITHOUT ROWID");
    if (rc != SQLITE_OK) return fail(rc);
  }

  sqlite3_stmt* select = nullptr;
  if ((rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select, nullptr)) !=
      SQLITE_OK)
    return fail(rc);
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const void* keyBytes = sqlite3_column_blob(select, 0);
    std::string key =
        keyBytes ? std::string(static_cast<const char*>(keyBytes), sqlite3_column_bytes(select, 0))
                 : std::string();
    Entry entry;
    int type = sqlite3_column_type(select, 1);
    sqlite3_int64 i = type == SQLITE_INTEGER ? sqlite3_column_int64(select, 1) : 0;
    if (type == SQLITE_INTEGER && i >= INT_MIN && i <= INT_MAX) {
      entry.i = static_cast<int>(i);
    } else if (type == SQLITE_TEXT) {
      entry.isInt = false;
      const unsigned char* text = sqlite3_column_text(select, 1);
      if (text)
        entry.s.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(select, 1));
    } else {
      skippedKeys_.push_back(key);
      continue;
    }
    values_[key] = std::move(entry);
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) return fail(rc);

  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  if ((rc = sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1,
                               SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr)) != SQLITE_OK)
    return fail(rc);
  if ((rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1,
                               SQLITE_PREPARE_PERSISTENT, &erase_, nullptr)) != SQLITE_OK)
    return fail(rc);
  return OpenResult::Ok;
}

void SqlitePrefStore::Close() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  upsert_ = erase_ = nullptr;
  if (db_) sqlite3_close(db_);  // the last connection also checkpoints and removes the WAL
  db_ = nullptr;
}

bool SqlitePrefStore::HasKey(const std::string& key) const {
  return values_.count(key) > 0;
}

int SqlitePrefStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.isInt ? it->second.i : defaultValue;
}

std::string SqlitePrefStore::GetString(const std::string& key,
                                       const std::string& defaultValue) const {
  auto it = values_.find(key);
  return it != values_.end() && !it->second.isInt ? it->second.s : defaultValue;
}

bool SqlitePrefStore::SetInt(const std::string& key, int value) {
  Entry entry;
  entry.i = value;
  return Write(key, entry);
}

bool SqlitePrefStore::SetString(const std::string& key, const std::string& value) {
  Entry entry;
  entry.isInt = false;
  entry.s = value;
  return Write(key, entry);
}

bool SqlitePrefStore::Write(const std::string& key, const Entry& entry) {
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (entry.isInt)
    sqlite3_bind_int(upsert_, 2, entry.i);
  else
    sqlite3_bind_text(upsert_, 2, entry.s.data(), static_cast<int>(entry.s.size()), SQLITE_STATIC);
  int rc = sqlite3_step(upsert_);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  if (rc != SQLITE_DONE) return Fail("write");
  values_[key] = entry;
  return true;
}

bool SqlitePrefStore::DeleteKey(const std::string& key) {
  sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(erase_);
  sqlite3_reset(erase_);
  sqlite3_clear_bindings(erase_);
  if (rc != SQLITE_DONE) return Fail("delete");
  return values_.erase(key) > 0;
}

bool SqlitePrefStore::HoldsInt(const std::string& key) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.isInt;
}

std::vector<std::string> SqlitePrefStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, entry] : values_) keys.push_back(key);
  return keys;
}

void SqlitePrefStore::Checkpoint() {
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) Fail("checkpoint");
}

bool SqlitePrefStore::Fail(const char* what) {
  lastError_ = std::string(what) + " failed in " + path_ + ": " + sqlite3_errmsg(db_);
  return false;
}

bool SqlitePrefStore::MoveAside(const std::string& path, std::time_t when, std::string* movedTo,
                                std::string* error) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const std::string base = path + ".corrupt-" + stamp;
  for (int n = 1; n < 1000; ++n) {
    std::string stem = n == 1 ? base : base + "-" + std::to_string(n);
    bool taken = Exists(stem);
    for (const char* suffix : kJournalSuffixes) taken = taken || Exists(stem + suffix);
    if (taken) continue;
    int err = 0;
    if (!MoveNoClobber(path, stem, &err)) {
      if (err == EEXIST) continue;
      *error = "cannot rename " + path + " to " + stem + ": " + std::strerror(err);
      return false;
    }
    // A WAL left beside a new file would be replayed into it, so the journals go along.
    for (const char* suffix : kJournalSuffixes) {
      if (!Exists(path + suffix)) continue;
      if (!MoveNoClobber(path + suffix, stem + suffix, &err)) {
        *error = "moved " + path + " to " + stem + " but cannot move " + path + suffix + ": " +
                 std::strerror(err);
        return false;
      }
    }
    *movedTo = stem;
    return true;
  }
  *error = "every name " + base + "-N up to 999 is taken";
  return false;
}

}  // namespace hw
