// The store's opening: the checks of a file found on disk, the read-only way in, the rows and
// their limits, and moving a damaged file aside.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/services/SqlitePrefStore.h"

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

// A write-ahead journal with content beside a database that is missing or empty.
bool OrphanJournal(const std::string& path) {
  struct stat db, wal;
  if (stat((path + "-wal").c_str(), &wal) != 0 || !S_ISREG(wal.st_mode) || wal.st_size == 0)
    return false;
  if (stat(path.c_str(), &db) != 0) return errno == ENOENT;
  return S_ISREG(db.st_mode) && db.st_size == 0;
}

// A value the store does not load, written as the SQL literal that would store it again.
std::string Literal(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
      return "NULL";
    case SQLITE_BLOB: {
      static const char kHex[] = "0123456789abcdef";
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, column));
      const int size = sqlite3_column_bytes(stmt, column);
      std::string text = "x'";
      for (int i = 0; i < size; ++i) {
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 15];
      }
      return text + "'";
    }
    default: {  // an integer beyond 32 bits or a real: SQLite's own text for it
      const unsigned char* text = sqlite3_column_text(stmt, column);
      return text ? reinterpret_cast<const char*>(text) : "";
    }
  }
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool HasJournalContent(const std::string& path) {
  struct stat wal;
  return stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0;
}

// "file:" and the path with the characters a URI gives a meaning escaped.
std::string FileUri(const std::string& path, const char* query) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f) {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + query;
}

std::string Bytes(size_t n) {
  if (n >= (size_t{1} << 20) && n % (size_t{1} << 20) == 0) return std::to_string(n >> 20) + " MiB";
  return std::to_string(n) + " bytes";
}
}  // namespace

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const std::string& path,
                                                       std::string* message) {
  return Open(path, message, Options());
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const std::string& path,
                                                       std::string* message, Options options) {
  std::string ignored;
  if (!message) message = &ignored;
  message->clear();

  if (options.readOnly) {
    std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(path, options));
    std::string reason;
    const OpenResult result = store->OpenReadOnly(&reason);
    if (result != OpenResult::Ok) {
      *message = "cannot read the preference store " + path + ": " + reason +
                 (result == OpenResult::Damaged ? "; it was left as it is" : "");
      return nullptr;
    }
    *message = store->skippedMessage_;
    return store;
  }

  std::string damage;
  if (OrphanJournal(path)) {
    // SQLite deletes a WAL that has no database; it may hold the player's last progress.
    std::string movedTo, error;
    if (!MoveAside(path, std::time(nullptr), &movedTo, &error)) {
      *message = "the preference store " + path + " is missing but its journal " + path +
                 "-wal is there, and it could not be moved aside (" + error +
                 "); it was left untouched";
      return nullptr;
    }
    damage = "the preference store " + path + " is missing but its journal " + path +
             "-wal is there; the journal was moved to " + movedTo +
             "-wal and the game starts with empty preferences";
  }

  std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(path, options));
  std::string reason;
  OpenResult result = store->OpenFile(&reason);
  if (result == OpenResult::Failed) {
    // A store that cannot be written (a read-only folder, a full disk) is still the player's
    // progress: play from it and save nothing, rather than start from nothing.
    if (IsRegularFile(path)) {
      store.reset(new SqlitePrefStore(path, options));
      std::string why;
      if (store->OpenReadOnly(&why) == OpenResult::Ok) {
        *message = "the preference store " + path + " cannot be written (" + reason +
                   "); the game plays from the progress stored there, but nothing of this "
                   "session will be saved";
        if (!store->skippedMessage_.empty()) *message += "; " + store->skippedMessage_;
        return store;
      }
    }
    *message = "cannot open the preference store " + path + ": " + reason;
    return nullptr;
  }
  if (result == OpenResult::Damaged) {
    store->Close();
    std::string movedTo, error;
    if (!MoveAside(path, std::time(nullptr), &movedTo, &error)) {
      *message = "the preference store " + path + " cannot be read (" + reason +
                 ") and could not be moved aside (" + error + "); it was left untouched";
      return nullptr;
    }
    store.reset(new SqlitePrefStore(path, options));
    std::string again;
    if (store->OpenFile(&again) != OpenResult::Ok) {
      *message = "the preference store " + path + " cannot be read (" + reason +
                 "); it was moved to " + movedTo + ", but a new store cannot be created: " + again;
      return nullptr;
    }
    damage = "the preference store " + path + " cannot be read (" + reason + "); it was moved to " +
             movedTo + " and the game starts with empty preferences";
  }
  if (!store->skippedMessage_.empty())
    damage += std::string(damage.empty() ? "" : "; ") + store->skippedMessage_;
  *message = damage;
  store->StartWriter();
  return store;
}

SqlitePrefStore::OpenResult SqlitePrefStore::OpenFile(std::string* reason) {
  auto fail = [&](int rc) {
    *reason = db_ ? Describe(db_, rc) : sqlite3_errstr(rc);
    return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
  };
  // The journal files live beside the store: a folder that takes no new file takes no write,
  // whatever the file's own mode says (SQLite would open it and fail at the first commit).
  const size_t slash = path_.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path_.substr(0, slash + 1);
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    *reason = errno == ENOENT
                  ? "its folder does not exist"
                  : "its folder cannot be written (" + std::string(std::strerror(errno)) + ")";
    return OpenResult::Failed;
  }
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
  bool hasPrefs = false;
  if (OpenResult checked = CheckTables(&hasPrefs, reason); checked != OpenResult::Ok)
    return checked;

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
  if (OpenResult loaded = LoadRows(reason); loaded != OpenResult::Ok) return loaded;

  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  if ((rc = sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1,
                               SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr)) != SQLITE_OK)
    return fail(rc);
  if ((rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1,
                               SQLITE_PREPARE_PERSISTENT, &erase_, nullptr)) != SQLITE_OK)
    return fail(rc);
  return OpenResult::Ok;
}

SqlitePrefStore::OpenResult SqlitePrefStore::OpenReadOnly(std::string* reason) {
  readOnly_ = true;
  if (!Exists(path_)) return OpenResult::Ok;  // nothing stored yet: an empty store
  if (!IsRegularFile(path_)) {
    *reason = "it is not a file";
    return OpenResult::Failed;
  }
  auto fail = [&](int rc) {
    *reason = db_ ? Describe(db_, rc) : sqlite3_errstr(rc);
    return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
  };
  // A write-ahead file is read through its journal, which needs the journal's index (-shm);
  // in a folder that cannot be written and without a journal to replay, the file alone is
  // read as it stands.
  const char* const queries[] = {"?mode=ro", "?immutable=1"};
  int rc = SQLITE_OK;
  for (const char* query : queries) {
    if (query == queries[1] && HasJournalContent(path_)) break;
    Close();
    rc = sqlite3_open_v2(FileUri(path_, query).c_str(), &db_,
                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) continue;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    rc = Run(db_, "SELECT count(*) FROM sqlite_master");
    if (rc == SQLITE_OK || IsDamage(rc)) break;
  }
  if (rc != SQLITE_OK) return fail(rc);
  bool hasPrefs = false;
  if (OpenResult checked = CheckTables(&hasPrefs, reason); checked != OpenResult::Ok)
    return checked;
  if (!hasPrefs) return OpenResult::Ok;
  return LoadRows(reason);
}

SqlitePrefStore::OpenResult SqlitePrefStore::CheckTables(bool* hasPrefs, std::string* reason) {
  auto fail = [&](int rc) {
    *reason = Describe(db_, rc);
    return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
  };
  std::vector<std::string> rows;
  int rc;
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
  *hasPrefs = false;
  std::string others;
  for (const std::string& table : rows) {
    if (table == "prefs")
      *hasPrefs = true;
    else if (table.rfind("sqlite_", 0) != 0)
      others += (others.empty() ? "" : ", ") + table;
  }
  if (!*hasPrefs && !others.empty()) {
    *reason = "a database of something else (tables " + others + ")";
    return OpenResult::Damaged;
  }
  if (*hasPrefs) {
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
  return OpenResult::Ok;
}

namespace {
std::string ColumnKey(sqlite3_stmt* stmt) {
  const void* bytes = sqlite3_column_blob(stmt, 0);
  return bytes ? std::string(static_cast<const char*>(bytes), sqlite3_column_bytes(stmt, 0))
               : std::string();
}
}  // namespace

SqlitePrefStore::OpenResult SqlitePrefStore::LoadRows(std::string* reason) {
  auto fail = [&](int rc) {
    *reason = Describe(db_, rc);
    return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
  };
  // The keys and kinds first: typeof() reads no value, so this costs nothing however large the
  // values are.
  struct Row {
    std::string key;
    bool large = false;  // a text or a blob: may be over the cap
    bool over = false;
  };
  std::vector<Row> rows;
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, typeof(value) FROM prefs", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* type = sqlite3_column_text(stmt, 1);
    const std::string kind = type ? reinterpret_cast<const char*>(type) : "";
    rows.push_back({ColumnKey(stmt), kind == "text" || kind == "blob", false});
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return fail(rc);

  // Then the values, in the same order, with SQLite's length limit at the cap: a value over it
  // fails its row before it is read, the row is marked and the scan starts again without it.
  const int cap = static_cast<int>(std::min<size_t>(options_.maxValueBytes, INT_MAX - 1));
  const int oldLimit = sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, std::max(cap, 1024));
  std::vector<std::string> over;
  for (;;) {
    std::string sql = "SELECT key, value FROM prefs";
    for (size_t i = 0; i < over.size(); ++i)
      sql +=
          (i == 0 ? " WHERE key NOT IN (?" : ", ?") + std::string(i + 1 == over.size() ? ")" : "");
    rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr);
    if (rc != SQLITE_OK) break;
    for (size_t i = 0; i < over.size(); ++i)
      sqlite3_bind_text(stmt, static_cast<int>(i + 1), over[i].data(),
                        static_cast<int>(over[i].size()), SQLITE_STATIC);
    size_t at = 0;  // rows[at] is the next row the scan can return
    values_.clear();
    skipped_.clear();
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      std::string key = ColumnKey(stmt);
      while (at < rows.size() && (rows[at].over || rows[at].key != key)) ++at;
      if (at < rows.size()) ++at;
      Entry entry;
      entry.fromFile = true;
      const int type = sqlite3_column_type(stmt, 1);
      const sqlite3_int64 i = type == SQLITE_INTEGER ? sqlite3_column_int64(stmt, 1) : 0;
      if (type == SQLITE_INTEGER && i >= INT_MIN && i <= INT_MAX) {
        entry.i = static_cast<int>(i);
      } else if (type == SQLITE_TEXT) {
        entry.isInt = false;
        const unsigned char* text = sqlite3_column_text(stmt, 1);
        if (text)
          entry.s.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, 1));
      } else {
        skipped_[key] = Literal(stmt, 1);
        continue;
      }
      values_[std::move(key)] = std::move(entry);
    }
    sqlite3_finalize(stmt);
    if ((rc & 0xff) != SQLITE_TOOBIG) break;
    // The row that failed: the next one that may be large.
    while (at < rows.size() && (rows[at].over || !rows[at].large)) ++at;
    if (at == rows.size()) break;
    rows[at].over = true;
    over.push_back(rows[at].key);
  }
  sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, oldLimit);
  if (rc != SQLITE_DONE) return fail(rc);
  for (const std::string& key : over)
    skipped_[key] = "<a value of more than " + Bytes(options_.maxValueBytes) + ", not read>";

  std::string odd, large;
  size_t oddCount = 0;
  for (const auto& [key, literal] : skipped_) {
    if (std::find(over.begin(), over.end(), key) != over.end()) continue;
    odd += (odd.empty() ? "" : ", ") + key;
    ++oddCount;
  }
  for (const std::string& key : over) large += (large.empty() ? "" : ", ") + key;
  skippedMessage_.clear();
  if (oddCount > 0)
    skippedMessage_ = "the preference store " + path_ + " has " + std::to_string(oddCount) +
                      " value(s) that are neither a 32-bit integer nor a text, ignored and left "
                      "in the file: " +
                      odd;
  if (!over.empty())
    skippedMessage_ += std::string(skippedMessage_.empty() ? "" : "; ") + "the preference store " +
                       path_ + " has " + std::to_string(over.size()) + " value(s) larger than " +
                       Bytes(options_.maxValueBytes) + ", not read and left in the file: " + large;
  return OpenResult::Ok;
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
    if (Exists(path) && !MoveNoClobber(path, stem, &err)) {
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
