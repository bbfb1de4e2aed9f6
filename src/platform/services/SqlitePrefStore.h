#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/services/Services.h"

// Build switch: 1 commits on a writer thread inside the store, 0 (a browser build without
// threads) commits on the caller's thread once per frame. The default follows the toolchain.
#ifndef HW_STORE_WRITER_THREAD
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define HW_STORE_WRITER_THREAD 0
#else
#define HW_STORE_WRITER_THREAD 1
#endif
#endif

#if HW_STORE_WRITER_THREAD
#include <thread>
#endif

struct sqlite3;
struct sqlite3_stmt;

namespace hw {

// The preference store on disk: one SQLite file (table `prefs`, one row per key, the value an
// INTEGER or a TEXT), readable with the sqlite3 tool.
//
// The frame thread never waits on the disk or on another writer. Reads are served from an
// in-memory copy loaded at Open; every Set/Delete changes that copy at once (so a value reads
// back as written for the rest of the run, whatever the file does) and joins the frame's batch.
// EndFrame hands the batch over whole, so the writes of one frame reach the file together or not
// at all (a purchase's unlock never lands without its payment). The batches are committed off
// the frame thread:
//   Writer::Thread    a writer thread inside the store commits each batch handed over, in one
//                     transaction (several batches when it is behind; HW_STORE_WRITER_THREAD
//                     builds);
//   Writer::PerFrame  EndFrame commits the frame's batch in one transaction, without waiting
//                     for a lock (builds without threads).
// Flush and the destructor hand over the open batch first. Checkpoint() asks for the WAL to be
// folded back into the file; the writer does it after the next commit. Changes to one key are
// merged while they wait, so the queue stays as small as the set of keys written.
//
// When the file cannot take a write (another writer holds the lock beyond a short busy wait,
// the disk is full, the file turned read-only), the changes stay pending and are retried (after
// 0.1 s, doubling to 2 s), then once more at close with a longer wait. The first failure of a
// spell is logged once, with the file and the reason, and so is the recovery; nothing already
// in the file is lost, since a batch commits whole or not at all.
//
// Read-only: a file that exists but cannot be written at Open (a read-only folder or file, a
// full disk) is opened for reading, and so is any file with Options::readOnly. The stored
// values are served as usual; writes change them in memory only and answer false. Open's
// message says plainly that nothing will be saved.
//
// Kinds: a row loaded from the file whose kind is not the one the game asks for (GetInt of a
// text: a hand edit) answers the default, is named once in the log, stays in the file and is
// held: writes to that key change it in memory only and answer false for the rest of the run.
//
// Size: a value over Options::maxValueBytes is not read (SkippedKeys; prefs list shows it as
// such) and the message names its key; the row stays in the file.
//
// Durability: journal WAL, synchronous=NORMAL, automatic checkpoints off. A committed write
// survives the process being killed (a power cut may lose the last few). WritesCommitted()
// tells which writes are in the file.
//
// A file that is not a database, is damaged, or is a database of something else is never
// written to or deleted: Open moves it (with its journal files) aside under a timestamped name
// that does not exist yet, explains that in the message, and starts an empty store. So is a
// write-ahead journal found without its database (SQLite would delete it). A read-only store
// moves nothing: it is refused with the reason.
class SqlitePrefStore : public PrefStore {
 public:
  enum class Writer { Thread, PerFrame };
  struct Options {
    Writer writer = HW_STORE_WRITER_THREAD ? Writer::Thread : Writer::PerFrame;
    // Receives the store's failure and recovery lines, always on the thread that calls the
    // store (inside Set, Delete, EndFrame, Checkpoint, Flush and the destructor).
    std::function<void(const std::string&)> log;
    int busyWaitMs = 50;  // the writer thread's wait for a lock, per attempt
    // The last attempt's wait, at close; below 0: no attempt, what is pending is dropped (a
    // tool that has reported a failed Flush).
    int closeWaitMs = 2000;
    // Open for reading only (tools that only read): nothing in the folder is created or changed.
    bool readOnly = false;
    // The largest value read at Open, in bytes (at least 1 KiB); larger ones stay in the file,
    // unread.
    size_t maxValueBytes = size_t{1} << 20;
  };

  // opening
  // Opens or creates the store at `path`. Returns nullptr when no store can be used there (the
  // directory is missing, the place is read-only and holds no store file, the file is locked,
  // ...); `message` then says why. A non-empty `message` with a store is a warning to pass on to
  // the player: the old file was moved aside, some rows could not be read (SkippedKeys), or the
  // file could only be opened read-only (ReadOnly()). Without threads in the build,
  // Writer::Thread means Writer::PerFrame. A read-only open of a missing file gives an empty
  // read-only store and creates nothing.
  static std::unique_ptr<SqlitePrefStore> Open(const std::string& path, std::string* message);
  static std::unique_ptr<SqlitePrefStore> Open(const std::string& path, std::string* message,
                                               Options options);
  // Commits what is pending (waiting up to closeWaitMs for a lock) and closes the file.
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  // PrefStore; a key holds one kind, writing the other kind replaces it. GetInt of a string key
  // and GetString of an integer key answer the default. Set and Delete always record the
  // change (true), except that DeleteKey answers false for a key that is not there.
  bool HasKey(const std::string& key) const override;
  int GetInt(const std::string& key, int defaultValue = 0) const override;
  std::string GetString(const std::string& key,
                        const std::string& defaultValue = "") const override;
  bool SetInt(const std::string& key, int value) override;
  bool SetString(const std::string& key, const std::string& value) override;
  // Also removes a skipped row (SkippedKeys).
  bool DeleteKey(const std::string& key) override;
  std::vector<std::string> Keys() const override;
  void Checkpoint() override;
  void EndFrame() override;
  void SetDefaultLog(LogFunction log) override;

  // Waits until every change made so far is committed (and a requested checkpoint is done),
  // waiting up to `busyWaitMs` for another writer's lock. False when the file did not take
  // them (LastError says why; they stay pending). For tools and tests: a frame never calls it.
  bool Flush(int busyWaitMs = 2000);

  // queries beyond PrefStore
  bool HoldsInt(const std::string& key) const override;
  // Opened for reading only: no write reaches the file.
  bool ReadOnly() const { return readOnly_; }
  // Keys whose stored value is of the other kind than the game asked for, sorted: left in the
  // file, never written in this run.
  std::vector<std::string> HeldKeys() const;

  // diagnostics
  const std::string& Path() const { return path_; }
  // The last failure of a write or a checkpoint; a write failure is cleared once the file
  // takes writes again.
  std::string LastError() const;
  // Rows Open could not read as a 32-bit integer or a string, or did not read because they are
  // over the size cap (kept in the file, not loaded), sorted, and a row's value as an SQL
  // literal (3.14, 10000000000, x'00ff', NULL) or, for one not read, a description in angle
  // brackets ("<a text of more than 1048576 bytes, not read>").
  std::vector<std::string> SkippedKeys() const;
  bool SkippedValue(const std::string& key, std::string* literal) const;
  // Changes numbered from 1 in the order they were made; every change up to WritesCommitted()
  // is in the file. Either may be read from any thread.
  uint64_t WritesMade() const { return made_.load(); }
  uint64_t WritesCommitted() const { return committed_.load(); }
  Writer WriterKind() const { return options_.writer; }

  // recovery
  // Moves `path` and its -wal/-shm/-journal files to "<path>.corrupt-YYYYMMDD-HHMMSS" (UTC of
  // `when`), adding "-2", "-3", ... until no file of that name exists; a missing `path` with
  // journals moves the journals alone. Never overwrites.
  static bool MoveAside(const std::string& path, std::time_t when, std::string* movedTo,
                        std::string* error);

 private:
  using Clock = std::chrono::steady_clock;
  struct Entry {
    bool isInt = true;
    bool fromFile = false;  // as loaded at Open, not written since
    int i = 0;
    std::string s;
  };
  struct Change {
    std::string key;
    bool erase = false;
    Entry entry;
  };
  enum class OpenResult { Ok, Damaged, Failed };

  SqlitePrefStore(std::string path, Options options);
  // The reason a statement failed, in the words a player can act on where SQLite's are terse.
  static std::string Describe(sqlite3* db, int rc);
  // opening (SqlitePrefStoreOpen.cpp)
  OpenResult OpenFile(std::string* reason);
  OpenResult OpenReadOnly(std::string* reason);
  OpenResult CheckTables(bool* hasPrefs, std::string* reason);
  OpenResult LoadRows(std::string* reason);
  void Close();
  bool Held(const std::string& key, const Entry& entry, bool wantInt) const;
  bool Queue(Change change);  // false when the change stays in memory (read-only, held)
  void HandOver();            // the frame's batch to the writer
  void Deliver();             // passes the writer's lines to options_.log on the calling thread
  bool Due(Clock::time_point now) const;  // under mutex_

  // the writer's side (the writer thread, or EndFrame/Flush without one)
  void Pass(int busyWaitMs);
  bool Commit(int busyWaitMs, std::string* reason);
  bool RunCheckpoint(int busyWaitMs, std::string* reason);
  void StartWriter();
  void WriterMain();

  const std::string path_;
  Options options_;  // writer: what runs (Thread falls back to PerFrame without a thread)
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;

  // the frame thread's view
  std::unordered_map<std::string, Entry> values_;    // read every frame: hashed
  std::map<std::string, std::string> skipped_;       // key -> SQL literal
  mutable std::map<std::string, std::string> held_;  // key -> the kind found
  std::deque<Change> frame_;                         // this frame's writes, not yet handed over
  bool readOnly_ = false;
  uint64_t keptInMemory_ = 0;   // changes that did not go to the file (read-only, held keys)
  std::string skippedMessage_;  // Open's words on the rows it did not load

  // shared with the writer, under mutex_
  mutable std::mutex mutex_;
  std::condition_variable wake_;   // the writer waits for work
  std::condition_variable done_;   // Flush waits for a pass
  std::deque<Change> queue_;       // grows without moving what it holds: no copy under a frame
  std::atomic<uint64_t> made_{0};  // by the frame thread
  uint64_t handed_ = 0;            // changes handed over to the writer
  std::atomic<uint64_t> committed_{0};
  uint64_t checkpointAsked_ = 0, checkpointServed_ = 0;
  uint64_t urgentAsked_ = 0, urgentDone_ = 0;  // Flush requests and the last one served
  int urgentWaitMs_ = 0;
  bool failing_ = false;  // the last commit failed: the next waits for retryAt_
  Clock::time_point retryAt_{};
  bool writerIdle_ = false;
  bool stop_ = false;
  std::vector<std::string> lines_;
  std::atomic<bool> hasLines_{false};
  std::string lastError_;

  // the writer's own
  std::map<std::string, Change> pending_;
  uint64_t pendingThrough_ = 0;
  int retryDelayMs_ = 0;
#if HW_STORE_WRITER_THREAD
  std::thread writer_;
#endif
};

}  // namespace hw
