#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/services/ReadOnlyFolder.h"
#include "platform/services/SqlitePrefStore.h"
#include "support/TempDir.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

// Every test gets its own directory ("hw-prefs-…").
struct TempDir : test::TempDir {
  TempDir() : test::TempDir("hw-prefs") {}
};
using test::ReadFile;

// Binary mode and the string's own length keep zero bytes and line ends exactly as given. The
// temporary stream closes at the end of the statement, so the caller can open the file straight
// away.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on the file with a connection of its own, as the sqlite3 tool would.
void Sql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT leaves this helper but not the test that called it; the test goes on and fails
  // in its later checks.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  // The message stays null when the SQL succeeds, and sqlite3_free accepts null.
  sqlite3_free(error);
  sqlite3_close(db);
}

// Directory iteration has no defined order, so the names are sorted to make results and failure
// messages repeatable.
std::vector<std::string> Files(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A real store with enough rows to span several pages, closed. `live` and `wal` (when given)
// receive the file and its journal as they stood while the last writes were not checkpointed.
std::string ValidStoreBytes(const TempDir& dir, std::string* live = nullptr,
                            std::string* wal = nullptr) {
  std::string path = dir.File("valid.sqlite");
  {
    auto store = SqlitePrefStore::Open(path, nullptr);
    // The values alone take 400 * 40 = 16000 bytes, and the keys push the file past the four
    // 4096-byte pages that the damage tests need to have something to break in the middle.
    for (int i = 0; i < 400; ++i)
      store->SetString("key" + std::to_string(i), std::string(40, static_cast<char>('a' + i % 26)));
    // The checkpoint moves the 400 rows into the main file before the late rows are written, so
    // the journal read below holds the late commits on top of a complete database.
    store->Checkpoint();
    EXPECT_TRUE(store->Flush());
    for (int i = 0; i < 20; ++i) {
      store->SetInt("late" + std::to_string(i), i);
      EXPECT_TRUE(store->Flush());  // one commit each
    }
    // Both files must be read while the store is open: when the last connection closes, SQLite
    // folds the journal into the database and deletes it.
    if (live) *live = ReadFile(path);
    if (wal) *wal = ReadFile(path + "-wal");
  }
  // With the store closed, this one file holds everything, the late rows included.
  std::string bytes = ReadFile(path);
  fs::remove(path);
  return bytes;
}

// Keys() lists every key sorted, whichever order they were written or loaded in, and without
// the deleted ones.
TEST(SqlitePrefStore, KeysComeSortedWhateverTheOrderOfWriting) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  const std::vector<std::string> written = {"Level", "Cash",  "L12_Site", "L3_Site", "B",
                                            "A2",    "Sound", "a",        "Zed"};
  {
    auto store = SqlitePrefStore::Open(path, nullptr);
    for (size_t i = 0; i < written.size(); ++i)
      if (i % 2)
        store->SetInt(written[i], int(i));
      else
        store->SetString(written[i], written[i]);
    store->DeleteKey("Sound");
    std::vector<std::string> expected = written;
    expected.erase(std::find(expected.begin(), expected.end(), "Sound"));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(store->Keys(), expected);
    ASSERT_TRUE(store->Flush());
  }
  auto reopened = SqlitePrefStore::Open(path, nullptr);
  reopened->SetInt("Aardvark", 1);
  const std::vector<std::string> keys = reopened->Keys();
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  EXPECT_EQ(keys.front(), "A2");
  EXPECT_EQ(keys[1], "Aardvark");
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "Sound"), 0);
}

TEST(SqlitePrefStore, KeepsIntsAndStringsAcrossReopen) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  // The explicit length of 4 is needed because the second byte is zero: built from the literal
  // alone, the string would end after "a". The last byte is not valid UTF-8 either, so this checks
  // that strings are kept as plain bytes.
  const std::string binary("a\0b\xff", 4);
  {
    // Starts out filled to show that a successful Open clears the message and does not just leave
    // it alone.
    std::string message = "stale";
    auto store = SqlitePrefStore::Open(path, &message);
    ASSERT_TRUE(store) << message;
    EXPECT_EQ(message, "");
    EXPECT_TRUE(store->SetInt("RLN", 3));
    // The lowest 32-bit int, written as a subtraction because the literal 2147483648 does not fit
    // an int.
    EXPECT_TRUE(store->SetInt("PlayerMoney", -2147483647 - 1));
    EXPECT_TRUE(store->SetString("L3_TruckSpecs", R"({"trailersCount":2})"));
    EXPECT_TRUE(store->SetString("Empty", ""));
    EXPECT_TRUE(store->SetString("Bytes", binary));
    EXPECT_TRUE(store->SetString("Kind", "text"));
    EXPECT_TRUE(store->SetInt("Kind", 7));  // the other kind replaces the first
    EXPECT_TRUE(store->SetInt("Gone", 1));
    EXPECT_TRUE(store->DeleteKey("Gone"));
    // Deleting a missing key answers false but is no error: LastError is still empty below.
    EXPECT_FALSE(store->DeleteKey("NeverThere"));
    EXPECT_EQ(store->LastError(), "");
  }
  std::string message;
  auto store = SqlitePrefStore::Open(path, &message);
  ASSERT_TRUE(store) << message;
  // Keys come back sorted. Kind appears once although it was written as both kinds, and Gone does
  // not appear.
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"Bytes", "Empty", "Kind", "L3_TruckSpecs",
                                                     "PlayerMoney", "RLN"}));
  EXPECT_EQ(store->GetInt("RLN"), 3);
  EXPECT_EQ(store->GetInt("PlayerMoney"), -2147483647 - 1);
  EXPECT_EQ(store->GetString("L3_TruckSpecs"), R"({"trailersCount":2})");
  EXPECT_TRUE(store->HasKey("Empty"));
  // An empty string is a stored value, so the default must not take its place.
  EXPECT_EQ(store->GetString("Empty", "default"), "");
  EXPECT_EQ(store->GetString("Bytes"), binary);
  EXPECT_EQ(store->GetInt("Kind"), 7);
  EXPECT_EQ(store->GetString("Kind", "none"), "none");  // an int key answers the string default
  EXPECT_EQ(store->GetInt("L3_TruckSpecs", -1), -1);    // and a string key the int default
  EXPECT_FALSE(store->HasKey("Gone"));
  EXPECT_EQ(store->GetInt("Gone", 9), 9);
}

TEST(SqlitePrefStore, CheckpointsOnlyWhenAsked) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  auto store = SqlitePrefStore::Open(path, nullptr);
  ASSERT_TRUE(store);
  // SQLite's automatic checkpoint would fold the WAL back at 1000 pages; this goes well past it.
  for (int i = 0; i < 2500; ++i) {
    // Each commit adds at least one page to the journal, so 2500 of them exceed the 2000 pages
    // checked below. Had the journal been folded back at 1000 pages, SQLite would have started
    // over at its beginning and the file would have stayed at about half that size.
    ASSERT_TRUE(store->SetInt("Cash", i));
    ASSERT_TRUE(store->Flush());  // one commit each, as writes a frame apart would be
  }
  EXPECT_GT(fs::file_size(path + "-wal"), 2000u * 4096u);
  store->Checkpoint();
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(store->LastError(), "");
  // The checkpoint cuts the journal to nothing but leaves the file there; file_size would throw if
  // it were gone.
  EXPECT_EQ(fs::file_size(path + "-wal"), 0u);
  // No Flush follows, so the value can only reach the file if closing the store commits what is
  // still waiting.
  EXPECT_TRUE(store->SetInt("Cash", 5000));
  store.reset();
  EXPECT_EQ(SqlitePrefStore::Open(path, nullptr)->GetInt("Cash"), 5000);
}

// Both ways of committing, each with a log that records the store's lines.
struct WriterCase {
  // Shown by SCOPED_TRACE, so that a failure tells which way of committing it belongs to.
  const char* name;
  SqlitePrefStore::Writer writer;
};
const WriterCase kWriters[] = {{"writer thread", SqlitePrefStore::Writer::Thread},
                               {"once per frame", SqlitePrefStore::Writer::PerFrame}};

// The log callback keeps a pointer to this object, so it has to stay where it was built for as
// long as the store lives.
struct LoggedStore {
  LoggedStore(const std::string& path, SqlitePrefStore::Writer writer, int busyWaitMs = 50,
              int closeWaitMs = 2000) {
    SqlitePrefStore::Options options;
    options.writer = writer;
    options.busyWaitMs = busyWaitMs;
    options.closeWaitMs = closeWaitMs;
    options.log = [this](const std::string& line) { lines.push_back(line); };
    std::string message;
    store = SqlitePrefStore::Open(path, &message, options);
    // A constructor cannot return from a failed ASSERT, so this only records the failure. Tests
    // have to check `store` themselves before they use it.
    EXPECT_TRUE(store) << message;
  }
  // Lines that contain `part`.
  size_t Count(const std::string& part) const {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
      return l.find(part) != std::string::npos;
    }));
  }
  std::vector<std::string> lines;  // declared first: the store logs into it while it closes
  std::unique_ptr<SqlitePrefStore> store;
};

// A second connection that holds the write lock, as the sqlite3 tool or another game would.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would take it at the first
    // write. The row stays invisible to other connections until Release commits it. The table must
    // already exist, so a store has to have opened the file before.
    Exec("BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs VALUES ('Theirs', 5)");
  }
  // Can be called twice: the first call sets db_ to null, so the destructor after an explicit
  // Release commits nothing, and sqlite3_close accepts null.
  void Release() {
    if (db_) Exec("COMMIT");
    sqlite3_close(db_);
    db_ = nullptr;
  }
  ~LockHolder() { Release(); }

 private:
  void Exec(const char* sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
  }
  sqlite3* db_ = nullptr;
};

TEST(SqlitePrefStore, WritesReachTheFileOffTheCallersPathAndReadBackAtOnce) {
  for (const WriterCase& w : kWriters) {
    SCOPED_TRACE(w.name);
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    LoggedStore s(path, w.writer);
    ASSERT_TRUE(s.store);
    EXPECT_EQ(s.store->WriterKind(), w.writer);
    ASSERT_TRUE(s.store->SetInt("Cash", 1));
    ASSERT_TRUE(s.store->SetString("Name", "a"));
    ASSERT_TRUE(s.store->SetInt("Cash", 2));  // merged with the first while it waits
    EXPECT_EQ(s.store->GetInt("Cash"), 2);
    EXPECT_EQ(s.store->GetString("Name"), "a");
    // Counts calls, not rows: the two writes to Cash end up as one row but count as two, so three
    // writes to two keys give 3, and the committed count below must reach the same 3.
    EXPECT_EQ(s.store->WritesMade(), 3u);
    // Only this mode has a predictable count before Flush. A writer thread may commit at any
    // moment, so checking it here would depend on timing.
    if (w.writer == SqlitePrefStore::Writer::PerFrame) {
      EXPECT_EQ(s.store->WritesCommitted(), 0u) << "committed before the frame ended";
      s.store->EndFrame();
      EXPECT_EQ(s.store->WritesCommitted(), 3u) << "the frame's writes wait for the next frame";
    }
    EXPECT_TRUE(s.store->Flush());
    EXPECT_EQ(s.store->WritesCommitted(), 3u);
    // A second store on the same file, opened while the first is still running, shows that the
    // values are in the file and not just in the first store's memory.
    std::unique_ptr<SqlitePrefStore> other = SqlitePrefStore::Open(path, nullptr);
    EXPECT_EQ(other->GetInt("Cash"), 2);
    EXPECT_EQ(other->GetString("Name"), "a");
    EXPECT_TRUE(s.lines.empty()) << ::testing::PrintToString(s.lines);
  }
}

// With another writer holding the lock, no call waits for it: the values read back as written,
// the failure is logged once with the file, the writes are retried and land once the lock goes,
// and the other writer's own rows stay.
TEST(SqlitePrefStore, AnotherWritersLockStallsNoFrameAndTheWritesLandLater) {
  for (const WriterCase& w : kWriters) {
    SCOPED_TRACE(w.name);
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    // A busy wait as long as the old store's: any call that waited for it would take 2 s.
    LoggedStore s(path, w.writer, 2000);
    ASSERT_TRUE(s.store);
    s.store->SetInt("Cash", 1);
    // Commits Cash = 1 before the lock is taken. This is the value other readers must go on seeing
    // while the later writes are held up.
    ASSERT_TRUE(s.store->Flush());

    // Declared after the store and so destroyed before it: if an ASSERT ends the test early, the
    // lock is gone by the time the store closes and tries to save.
    LockHolder holder(path);
    // Gives the writer something to commit, so that it runs into the lock before the timed frames
    // start.
    ASSERT_TRUE(s.store->SetInt("Cash", 99));
    s.store->EndFrame();
    // Time for the writer thread to be inside its busy wait while the frames go on.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 10; ++frame) {
      ASSERT_TRUE(s.store->SetInt("Cash", 100 + frame));
      ASSERT_TRUE(s.store->SetString("Site", "piece " + std::to_string(frame)));
      s.store->Checkpoint();
      s.store->EndFrame();
      EXPECT_EQ(s.store->GetInt("Cash"), 100 + frame);
    }
    // The limit is half of one busy wait: a single call that waited its 2000 ms for the lock would
    // break it, while ten frames that do not wait stay far below.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1))
        << "a frame waited for the lock";
    // Flush gives up and answers false while the lock is held. The writes stay queued, since the
    // values below still read back and land after the release.
    EXPECT_FALSE(s.store->Flush(10));
    EXPECT_NE(s.store->LastError().find(path), std::string::npos) << s.store->LastError();
    EXPECT_NE(s.store->LastError().find("locked"), std::string::npos) << s.store->LastError();
    EXPECT_FALSE(s.store->Flush(10));
    s.store->EndFrame();
    // The lock has by now defeated several attempts, yet one line is logged for the whole spell.
    // The next check shows that no other line names the file.
    EXPECT_EQ(s.Count("cannot take writes"), 1u) << ::testing::PrintToString(s.lines);
    EXPECT_EQ(s.Count(path), 1u);
    EXPECT_EQ(s.store->GetString("Site"), "piece 9");
    // In WAL mode a reader is not held up by the writer and sees the last commit, so a new store
    // opens under the lock and finds 1, with none of the frames' values from 100 up.
    EXPECT_EQ(SqlitePrefStore::Open(path, nullptr)->GetInt("Cash"), 1) << "nothing half-written";

    holder.Release();
    EXPECT_TRUE(s.store->Flush());
    EXPECT_EQ(s.Count("takes writes again"), 1u) << ::testing::PrintToString(s.lines);
    auto reopened = SqlitePrefStore::Open(path, nullptr);
    // 109 is 100 + 9, the value of the last frame: the held-up writes arrive as their final state.
    EXPECT_EQ(reopened->GetInt("Cash"), 109);
    EXPECT_EQ(reopened->GetString("Site"), "piece 9");
    EXPECT_EQ(reopened->GetInt("Theirs"), 5);
  }
}

// A file that refuses every write (someone dropped the table under the running store): the
// game's values read back as written for the whole run, the failure is logged once, and at
// close the store says how many values it could not keep.
TEST(SqlitePrefStore, RefusedWritesReadBackAsWrittenAndAreCountedAtClose) {
  for (const WriterCase& w : kWriters) {
    SCOPED_TRACE(w.name);
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    std::vector<std::string> lines;
    {
      // Short waits, because nothing can be saved once the table is gone and closing would
      // otherwise hold up the test for its full default of 2000 ms.
      LoggedStore s(path, w.writer, 50, 50);
      ASSERT_TRUE(s.store);
      s.store->SetInt("Cash", 1);
      s.store->SetString("Name", "a");
      ASSERT_TRUE(s.store->Flush());
      // Works from another connection because the Flush above left the store with nothing to write
      // and no lock held.
      Sql(path, "DROP TABLE prefs");
      EXPECT_TRUE(s.store->SetInt("Cash", 2));
      EXPECT_TRUE(s.store->SetString("Name", "b"));
      // Succeeds although the table is gone: whether the key exists is answered from the store's
      // own values, not from the file.
      EXPECT_TRUE(s.store->DeleteKey("Cash"));
      EXPECT_TRUE(s.store->SetInt("Cash", 3));
      for (int frame = 0; frame < 3; ++frame) s.store->EndFrame();
      EXPECT_FALSE(s.store->Flush(10));
      EXPECT_NE(s.store->LastError().find("write failed in " + path), std::string::npos)
          << s.store->LastError();
      EXPECT_NE(s.store->LastError().find("no such table"), std::string::npos)
          << s.store->LastError();
      EXPECT_FALSE(s.store->Flush(10));
      EXPECT_EQ(s.store->GetInt("Cash"), 3);
      EXPECT_EQ(s.store->GetString("Name"), "b");
      EXPECT_EQ(s.Count("cannot take writes"), 1u) << ::testing::PrintToString(s.lines);
      // Closing logs the final line, so the store is reset before the lines are copied out of the
      // object that is about to go.
      s.store.reset();
      lines = s.lines;
    }
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    // The four calls after the drop touch two keys, Cash and Name, and values are counted by key,
    // so the line says 2.
    EXPECT_NE(lines[1].find("2 value(s) written in this run could not be saved to the "
                            "preference store " +
                            path),
              std::string::npos)
        << lines[1];
  }
}

TEST(SqlitePrefStore, UnusablePlaceGivesNoStoreAndSaysWhy) {
  TempDir dir;
  fs::create_directory(dir.File("adir"));
  // The first path has no parent directory, the second is itself a directory; SQLite can open
  // neither as a file.
  for (const std::string& path : {dir.File("missing/prefs.sqlite"), dir.File("adir")}) {
    std::string message;
    EXPECT_EQ(SqlitePrefStore::Open(path, &message), nullptr) << path;
    EXPECT_NE(message.find("cannot open the preference store " + path), std::string::npos)
        << message;
  }
  // A damaged file would be moved aside, but a directory in its place must stay where it is.
  EXPECT_TRUE(fs::is_directory(dir.File("adir")));
}

TEST(SqlitePrefStore, RowsEditedIntoOtherKindsAreSkippedAndKept) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  // The temporary store closes at the end of this statement, which commits the row and frees the
  // file for the SQL below.
  SqlitePrefStore::Open(path, nullptr)->SetInt("Cash", 10);
  // One row for each kind the store does not hold: a real, an integer beyond 32 bits, a blob and a
  // null.
  Sql(path,
      "INSERT INTO prefs VALUES ('Pi', 3.14), ('Huge', 10000000000), ('Blob', x'00'), "
      "('Nothing', NULL)");
  std::string message;
  auto store = SqlitePrefStore::Open(path, &message);
  ASSERT_TRUE(store) << message;
  // Open succeeds and still fills the message: here it is a warning that names the skipped rows,
  // not a reason for failure.
  EXPECT_NE(message.find("4 value(s)"), std::string::npos) << message;
  for (const char* key : {"Pi", "Huge", "Blob", "Nothing"}) {
    EXPECT_NE(message.find(key), std::string::npos) << message;
    EXPECT_FALSE(store->HasKey(key));
  }
  EXPECT_EQ(store->SkippedKeys().size(), 4u);
  const std::pair<const char*, const char*> literals[] = {
      {"Pi", "3.14"}, {"Huge", "10000000000"}, {"Blob", "x'00'"}, {"Nothing", "NULL"}};
  for (const auto& [key, literal] : literals) {
    std::string text;
    EXPECT_TRUE(store->SkippedValue(key, &text)) << key;
    EXPECT_EQ(text, literal);
  }
  // Cash was read normally, so it is not among the skipped keys. The text pointer may be null when
  // only the answer matters.
  EXPECT_FALSE(store->SkippedValue("Cash", nullptr));
  EXPECT_EQ(store->GetInt("Cash"), 10);
  EXPECT_TRUE(store->SetInt("Pi", 3));  // writing a skipped key replaces it
  EXPECT_FALSE(store->SkippedValue("Pi", nullptr));
  EXPECT_TRUE(store->DeleteKey("Nothing"));  // and a skipped row can be deleted
  EXPECT_FALSE(store->SkippedValue("Nothing", nullptr));
  store.reset();
  store = SqlitePrefStore::Open(path, &message);
  EXPECT_EQ(store->GetInt("Pi"), 3);
  // Pi is now an ordinary int and the row of Nothing is gone, so two skipped rows remain; the
  // untouched ones survived the other rows' changes and the reopening.
  EXPECT_EQ(store->SkippedKeys(), (std::vector<std::string>{"Blob", "Huge"}));
}

// SQLite deletes a write-ahead journal that has no database beside it, and with it the last
// progress it holds: the store moves it aside instead, whole, and starts empty.
TEST(SqlitePrefStore, AJournalWithoutItsDatabaseIsMovedAsideNotDeleted) {
  TempDir scratch;
  std::string wal;
  // Only the journal is wanted; the database it belongs to is deliberately left out of the
  // directories below.
  ValidStoreBytes(scratch, nullptr, &wal);
  ASSERT_GT(wal.size(), 4096u);
  const char* const cases[] = {"no database", "an empty database"};
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    WriteFile(path + "-wal", wal);
    // A database file of zero bytes counts as missing too: it has no content for the journal to
    // belong to.
    if (std::string(c) == "an empty database") WriteFile(path, "");
    std::string message;
    auto store = SqlitePrefStore::Open(path, &message);
    ASSERT_TRUE(store) << message;
    EXPECT_NE(message.find("is missing but its journal " + path + "-wal is there"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("the game starts with empty preferences"), std::string::npos);
    std::string aside;
    // Looks for the moved journal: the name begins with the stamp prefix and ends in "-wal". The
    // length test keeps f.size() - 4 from wrapping below zero.
    for (const std::string& f : Files(dir.Path()))
      if (f.rfind("prefs.sqlite.corrupt-", 0) == 0 && f.size() > 4 &&
          f.compare(f.size() - 4, 4, "-wal") == 0)
        aside = f;
    ASSERT_FALSE(aside.empty()) << ::testing::PrintToString(Files(dir.Path()));
    EXPECT_NE(message.find(dir.File(aside)), std::string::npos) << message;
    // Compared with == inside EXPECT_TRUE so that a failure prints the note and not kilobytes of
    // binary data.
    EXPECT_TRUE(ReadFile(dir.File(aside)) == wal) << "the journal was not kept whole";
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_TRUE(store->SetInt("RLN", 2));
    store.reset();
    EXPECT_EQ(SqlitePrefStore::Open(path, nullptr)->GetInt("RLN"), 2);
  }
  TempDir empty;  // an empty journal holds nothing to keep
  WriteFile(empty.File("prefs.sqlite-wal"), "");
  std::string message;
  EXPECT_TRUE(SqlitePrefStore::Open(empty.File("prefs.sqlite"), &message));
  EXPECT_EQ(message, "");
}

// Each damaged file is moved aside byte for byte and the store starts empty and working.
TEST(SqlitePrefStore, DamagedFileIsMovedAsideAndStoreStartsEmpty) {
  TempDir scratch;
  std::string live, liveWal;
  const std::string valid = ValidStoreBytes(scratch, &live, &liveWal);
  // Twenty late commits of at least one page each, plus the journal's own headers, must exceed
  // twenty pages. A smaller journal would mean that it had been folded back too early.
  ASSERT_GT(liveWal.size(), 20u * 4096u);
  ASSERT_GT(valid.size(), 4u * 4096u);
  ASSERT_EQ(valid[18], 2);  // a WAL-mode file, as the store writes them
  // A healthy SQLite file with no prefs table. It is set aside like a broken one, so that the
  // store does not write into another program's data.
  std::string foreign;
  {
    std::string path = scratch.File("foreign.sqlite");
    Sql(path,
        "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1)");
    foreign = ReadFile(path);
  }
  // Has a table of the right name but with other columns, so looking for the table name alone
  // would not tell it from a real store.
  std::string otherShape;
  {
    std::string path = scratch.File("shape.sqlite");
    Sql(path, "CREATE TABLE prefs (name TEXT, amount INTEGER)");
    otherShape = ReadFile(path);
  }
  std::string randomBytes(8192, '\0');
  // A fixed formula in place of a random generator: the bytes look mixed but are the same in every
  // run, so a failure can be repeated.
  for (size_t i = 0; i < randomBytes.size(); ++i)
    randomBytes[i] = static_cast<char>(i * 7919 % 251);

  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;  // a part of the message
    // Most cases use this text, which is no real journal, to show that whatever lies beside the
    // file moves with it unchanged.
    std::string wal = "left-over journal";
  };
  std::string brokenPage = valid;
  // Overwrites bytes 8200 to 12287, the third page without its first 8 bytes. The file's header
  // stays intact, so the file still passes for SQLite and the damage shows only when the page
  // contents are checked.
  for (size_t i = 2 * 4096 + 8; i < 3 * 4096; ++i) brokenPage[i] = static_cast<char>(0xA5);
  std::string brokenLive = live;  // a page the journal does not replace
  for (size_t i = 2 * 4096 + 8; i < 3 * 4096; ++i) brokenLive[i] = static_cast<char>(0x5A);
  std::string badHeader = valid;
  // The first 16 bytes of an SQLite file are its signature; without them the rest is not
  // recognised, however intact it is.
  for (size_t i = 0; i < 16; ++i) badHeader[i] = 'X';
  // The expected reasons differ with how far the check gets. The file cut short keeps its header
  // and so is malformed, while the one with a bad header is not taken for a database at all.
  const Case cases[] = {
      {"text", "This is not a database, it is a note.\n", "not a database"},
      {"random bytes", randomBytes, "not a database"},
      {"bad header", badHeader, "not a database"},
      {"broken page", brokenPage, "malformed"},
      {"cut short", valid.substr(0, valid.size() / 2), "malformed"},
      {"another program's database", foreign, "something else (tables scores)"},
      {"a prefs table of another shape", otherShape, "no key and value columns"},
      {"broken page under a live journal", brokenLive, "malformed", liveWal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    WriteFile(path, c.bytes);
    WriteFile(path + "-wal", c.wal);
    std::string message;
    auto store = SqlitePrefStore::Open(path, &message);
    // Damage does not make Open fail: it returns a working store, and the message tells what
    // happened to the old file.
    ASSERT_TRUE(store) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_NE(message.find("the game starts with empty preferences"), std::string::npos) << message;
    EXPECT_TRUE(store->Keys().empty());

    std::vector<std::string> files = Files(dir.Path());
    std::string aside;  // the shortest name: the file itself, not one of its journals
    for (const std::string& f : files)
      if (f.rfind("prefs.sqlite.corrupt-", 0) == 0 && (aside.empty() || f.size() < aside.size()))
        aside = f;
    ASSERT_FALSE(aside.empty()) << ::testing::PrintToString(files);
    EXPECT_NE(message.find(dir.File(aside)), std::string::npos) << message;
    EXPECT_TRUE(ReadFile(dir.File(aside)) == c.bytes) << "the moved file differs from the original";
    EXPECT_TRUE(ReadFile(dir.File(aside + "-wal")) == c.wal) << "the journal was not kept";
    // The new store may have a journal of its own under this name, so the file may exist. What
    // must not be there is the old content, which SQLite could otherwise apply to the new
    // database.
    EXPECT_FALSE(fs::exists(path + "-wal") && ReadFile(path + "-wal") == c.wal);

    EXPECT_TRUE(store->SetInt("RLN", 2));
    store.reset();
    store = SqlitePrefStore::Open(path, &message);
    ASSERT_TRUE(store);
    // The second opening finds a normal store, so the report of the damage is not repeated.
    EXPECT_EQ(message, "");
    EXPECT_EQ(store->GetInt("RLN"), 2);
  }
}

TEST(SqlitePrefStore, RepeatedDamageNeverOverwritesAnEarlierCopy) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  for (int round = 0; round < 3; ++round) {
    WriteFile(path, "garbage " + std::to_string(round));
    // The rounds can fall within the same second and so get the same time stamp, which is when a
    // careless name would overwrite the previous copy. Each opening also leaves a new store at the
    // path for the next round to overwrite.
    ASSERT_TRUE(SqlitePrefStore::Open(path, nullptr));
  }
  std::vector<std::string> contents;
  for (const std::string& f : Files(dir.Path()))
    if (f.rfind("prefs.sqlite.corrupt-", 0) == 0) contents.push_back(ReadFile(dir.File(f)));
  // The names depend on the clock, so the copies are compared by content, in sorted order.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"garbage 0", "garbage 1", "garbage 2"}));
}

TEST(SqlitePrefStore, MoveAsidePicksAFreeName) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  // Time 0 is passed to MoveAside below, which makes the stamp in the name known in advance.
  const std::string stamp = path + ".corrupt-19700101-000000";
  WriteFile(stamp, "first");
  WriteFile(stamp + "-2-shm", "second's index");  // any journal of a name makes it taken
  WriteFile(path, "third");
  WriteFile(path + "-shm", "third's index");
  std::string movedTo, error;
  ASSERT_TRUE(SqlitePrefStore::MoveAside(path, 0, &movedTo, &error)) << error;
  // The plain stamp is taken by the first file and "-2" by an index alone, so "-3" is the first
  // free name. The third file's own index must follow it under the same name.
  EXPECT_EQ(movedTo, stamp + "-3");
  EXPECT_EQ(ReadFile(stamp), "first");
  EXPECT_EQ(ReadFile(stamp + "-2-shm"), "second's index");
  EXPECT_EQ(ReadFile(stamp + "-3"), "third");
  EXPECT_EQ(ReadFile(stamp + "-3-shm"), "third's index");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(fs::exists(path + "-shm"));
}

// The value a fresh connection reads from the file, as the next start would; "" when absent.
std::string InFile(const std::string& path, const std::string& key) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  std::string value;
  if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) ==
      SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW)
      value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return value;
}

// A purchase is two writes in one frame, the unlock and the payment: neither reaches the file
// before the frame ends, and both do once it has. (The writer thread used to commit the unlock
// alone as soon as it was made: a kill between the two gave a free skin.)
TEST(SqlitePrefStore, AFramesWritesReachTheFileTogether) {
  for (const WriterCase& w : kWriters) {
    SCOPED_TRACE(w.name);
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    LoggedStore s(path, w.writer);
    ASSERT_TRUE(s.store);
    s.store->SetInt("PlayerMoney", 300);
    s.store->EndFrame();
    ASSERT_TRUE(s.store->Flush());
    s.store->SetInt("skin_Lagoon_Unlock", 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the writer thread's chance
    EXPECT_EQ(InFile(path, "skin_Lagoon_Unlock"), "") << "half a purchase reached the file";
    s.store->SetInt("PlayerMoney", 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(InFile(path, "PlayerMoney"), "300");
    EXPECT_EQ(s.store->WritesCommitted(), 1u);
    s.store->EndFrame();
    ASSERT_TRUE(s.store->Flush());
    EXPECT_EQ(InFile(path, "skin_Lagoon_Unlock"), "1");
    EXPECT_EQ(InFile(path, "PlayerMoney"), "0");
    EXPECT_EQ(s.store->WritesCommitted(), 3u);
  }
}

// A folder that cannot be written (read-only, or a full disk) still holds the player's progress:
// the store opens it for reading, the game plays from it, and says nothing will be saved. The
// writes of the session stay in memory; the folder is left exactly as it was. A journal left by
// a killed game is read too.
TEST(SqlitePrefStore, AStoreThatCannotBeWrittenIsOpenedReadOnly) {
  for (const bool journal : {false, true}) {
    SCOPED_TRACE(journal ? "with the journal of a killed game" : "closed cleanly");
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    {
      auto store = SqlitePrefStore::Open(path, nullptr);
      store->SetInt("RLN", 6);
      ASSERT_TRUE(store->Flush());
      if (journal) {
        store->SetInt("RLN", 7);  // in the journal only: the store stays open, as if killed
        ASSERT_TRUE(store->Flush());
        TempDir copy;
        for (const char* suffix : {"", "-wal", "-shm"})
          fs::copy_file(path + suffix, copy.File(std::string("prefs.sqlite") + suffix));
        store.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) {
          fs::remove(path + suffix);
          fs::copy_file(copy.File(std::string("prefs.sqlite") + suffix), path + suffix);
        }
      }
    }
    const std::vector<std::string> before = Files(dir.Path());
    const std::string bytes = ReadFile(path);
    std::vector<std::string> lines;
    {
      test::ReadOnlyFolder readOnly(dir.Path());
      if (!readOnly.Usable()) GTEST_SKIP() << "this process can write to any folder";
      SqlitePrefStore::Options options;
      options.log = [&lines](const std::string& l) { lines.push_back(l); };
      std::string message;
      auto store = SqlitePrefStore::Open(path, &message, options);
      ASSERT_TRUE(store) << message;
      EXPECT_TRUE(store->ReadOnly());
      EXPECT_NE(message.find("the preference store " + path + " cannot be written"),
                std::string::npos)
          << message;
      EXPECT_NE(message.find("plays from the progress stored there, but nothing of this session "
                             "will be saved"),
                std::string::npos)
          << message;
      EXPECT_EQ(store->GetInt("RLN"), journal ? 7 : 6);
      EXPECT_FALSE(store->SetInt("RLN", 8));
      EXPECT_EQ(store->GetInt("RLN"), 8) << "the session's value";
      store->EndFrame();
      EXPECT_FALSE(store->Flush());
    }
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("1 change(s) of this run were not saved"), std::string::npos)
        << lines[0];
    EXPECT_EQ(Files(dir.Path()), before);
    EXPECT_EQ(ReadFile(path), bytes);
  }
}

// Open for reading only: a missing file is an empty store and nothing is created.
TEST(SqlitePrefStore, AReadOnlyOpenCreatesNothing) {
  TempDir dir;
  SqlitePrefStore::Options options;
  options.readOnly = true;
  std::string message;
  auto store = SqlitePrefStore::Open(dir.File("prefs.sqlite"), &message, options);
  ASSERT_TRUE(store) << message;
  EXPECT_TRUE(store->Keys().empty());
  EXPECT_FALSE(store->SetInt("RLN", 2));
  store.reset();
  EXPECT_TRUE(Files(dir.Path()).empty());
}

// A row of the other kind than the game reads (the level as "12abc", put in with the sqlite3
// tool) is named once and left in the file: the session plays on with its own value in memory
// and never writes over the stored one. The other keys are saved as usual.
TEST(SqlitePrefStore, ARowOfTheOtherKindIsNamedAndNeverWrittenOver) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  SqlitePrefStore::Open(path, nullptr).reset();
  Sql(path, "INSERT INTO prefs VALUES ('RLN', '12abc'), ('L1_TruckSpecs', 3)");
  {
    LoggedStore s(path, SqlitePrefStore::Writer::Thread);
    EXPECT_EQ(s.store->GetInt("RLN", 1), 1);
    EXPECT_EQ(s.store->GetInt("RLN", 1), 1);
    EXPECT_EQ(s.store->GetString("L1_TruckSpecs", "{}"), "{}");
    ASSERT_EQ(s.lines.size(), 2u) << ::testing::PrintToString(s.lines);
    EXPECT_NE(s.lines[0].find("holds a text under RLN where an integer is expected"),
              std::string::npos)
        << s.lines[0];
    EXPECT_NE(s.lines[0].find("does not save RLN in this session"), std::string::npos);
    EXPECT_NE(s.lines[1].find("holds an integer under L1_TruckSpecs (3) where a text"),
              std::string::npos)
        << s.lines[1];
    EXPECT_EQ(s.store->HeldKeys(), (std::vector<std::string>{"L1_TruckSpecs", "RLN"}));
    EXPECT_FALSE(s.store->SetInt("RLN", 2));
    EXPECT_EQ(s.store->GetInt("RLN", 1), 2);
    EXPECT_TRUE(s.store->SetInt("PlayerMoney", 40));
    s.store->EndFrame();
    EXPECT_TRUE(s.store->Flush());
  }
  EXPECT_EQ(InFile(path, "RLN"), "12abc");
  EXPECT_EQ(InFile(path, "PlayerMoney"), "40");
}

// A value larger than the cap is not read (its size is known before its bytes are): it is
// named, listed as not read, left in the file, and the rest loads.
TEST(SqlitePrefStore, AValueOverTheCapIsNotReadAndIsNamed) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  SqlitePrefStore::Open(path, nullptr).reset();
  Sql(path,
      "INSERT INTO prefs VALUES ('A', 1), ('Big', replace(hex(zeroblob(50000)), '00', 'x')), "
      "('Blob', zeroblob(9000)), ('Small', 'x'), ('Z', 2)");
  SqlitePrefStore::Options options;
  options.maxValueBytes = 4096;
  std::string message;
  auto store = SqlitePrefStore::Open(path, &message, options);
  ASSERT_TRUE(store) << message;
  EXPECT_NE(message.find("2 value(s) larger than 4096 bytes, not read and left in the file: Big, "
                         "Blob"),
            std::string::npos)
      << message;
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"A", "Small", "Z"}));
  EXPECT_EQ(store->SkippedKeys(), (std::vector<std::string>{"Big", "Blob"}));
  std::string literal;
  ASSERT_TRUE(store->SkippedValue("Big", &literal));
  EXPECT_EQ(literal, "<a value of more than 4096 bytes, not read>");
  store.reset();
  EXPECT_EQ(SqlitePrefStore::Open(path, nullptr)->GetString("Big").size(), 50000u);
}

// A child process plays frames of writes as fast as it can, acknowledging through a pipe each
// write the store reports committed, and is killed at an arbitrary point (now and then inside a
// commit or a checkpoint). Without a writer thread every write older than one frame is
// committed by then, so it is acknowledged at the frame's end.
TEST(SqlitePrefStore, KilledWriterLeavesEveryAcknowledgedWrite) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  // All rounds use the same file, so each one also starts from whatever the kill before it left
  // behind.
  const SqlitePrefStore::Writer writers[] = {SqlitePrefStore::Writer::Thread,
                                             SqlitePrefStore::Writer::PerFrame,
                                             SqlitePrefStore::Writer::Thread};
  int acknowledged[3] = {-1, -1, -1};
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // Keeps the rounds' keys apart, so that rows of an earlier round can still be checked after
    // later ones.
    const std::string prefix = "r" + std::to_string(round) + "_";
    const SqlitePrefStore::Writer writer = writers[round];
    // The child leaves only through _exit or the kill. A normal return would run the test
    // framework and the TempDir destructor a second time, in the child, and delete the directory
    // under the parent.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      SqlitePrefStore::Options options;
      options.writer = writer;
      auto store = SqlitePrefStore::Open(path, nullptr, options);
      // Each kind of failure in the child has its own exit code, which the parent prints as part
      // of the status.
      if (!store) _exit(3);
      std::vector<std::pair<int, uint64_t>> unacknowledged;  // (i, its last write)
      for (int i = 0;; ++i) {
        if (!store->SetInt(prefix + std::to_string(i), i)) _exit(4);
        if (!store->SetString(prefix + "last", std::to_string(i))) _exit(4);
        // Taken after both writes of this i, so i is acknowledged only when its number and the
        // "last" row are both committed. With two writes each, i = 0 is paired with 2, i = 1 with
        // 4.
        unacknowledged.emplace_back(i, store->WritesMade());
        if (i % 50 == 49) store->Checkpoint();
        // Five values of i, ten writes, make one frame; the frame ends at i = 4, 9, 14 and so on.
        if (i % 5 != 4) continue;
        store->EndFrame();
        const uint64_t committed = store->WritesCommitted();
        if (writer == SqlitePrefStore::Writer::PerFrame && committed != store->WritesMade())
          _exit(6);
        size_t n = 0;
        // The write counts rise along the list, so the scan can stop at the first one not yet
        // committed. With 7 writes committed, the entries at 2, 4 and 6 are sent and the one at 8
        // waits for a later frame.
        for (; n < unacknowledged.size() && unacknowledged[n].second <= committed; ++n)
          if (write(pipeFds[1], &unacknowledged[n].first, sizeof i) != sizeof i) _exit(5);
        unacknowledged.erase(unacknowledged.begin(), unacknowledged.begin() + n);
      }
    }
    // The parent must give up its copy of the writing end, or the reading loop after the kill
    // would wait forever in place of meeting the end of the pipe.
    close(pipeFds[1]);
    // The kill comes after 300, 1000 and 1700 acknowledged values, so the rounds end at different
    // points with files of growing size.
    const int killAfter = 300 + 700 * round;
    int last = -1, value = 0;
    pollfd readable{pipeFds[0], POLLIN, 0};
    // The 30 second limit on poll ends the loop if the child hangs; `last` is then too small and
    // the check below fails.
    while (last < killAfter && poll(&readable, 1, 30000) == 1 &&
           read(pipeFds[0], &value, sizeof value) == sizeof value)
      last = value;
    kill(child, SIGKILL);
    int status = 0;
    // Waits for the child to be gone before emptying the pipe. What it sent before it died is
    // still in there and counts as acknowledged, so the file has to contain it.
    waitpid(child, &status, 0);
    while (read(pipeFds[0], &value, sizeof value) == sizeof value) last = value;
    close(pipeFds[0]);
    // Tells the intended kill from a child that ended by itself with one of its error codes, in
    // which case the round would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended by itself, status " << status;
    ASSERT_GE(last, killAfter);
    acknowledged[round] = last;

    std::string message;
    auto store = SqlitePrefStore::Open(path, &message);
    ASSERT_TRUE(store) << message;
    // An empty message means that SQLite recovered the journal by itself and nothing was found
    // damaged, moved or skipped.
    EXPECT_EQ(message, "");
    for (int r = 0; r <= round; ++r) {
      const std::string p = "r" + std::to_string(r) + "_";
      for (int i = 0; i <= acknowledged[r]; ++i)
        ASSERT_EQ(store->GetInt(p + std::to_string(i), -1), i) << p << i;
      // May be higher than the acknowledged number: a commit can succeed just before the kill,
      // with no time left to report it.
      EXPECT_GE(std::stoi(store->GetString(p + "last", "-1")), acknowledged[r]);
    }
  }
}

}  // namespace
}  // namespace hw
