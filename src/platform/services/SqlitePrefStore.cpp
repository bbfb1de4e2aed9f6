/*
 * Serves preferences from a map in memory and copies changes to SQLite in batches. A write updates
 * values_ and joins frame_; EndFrame hands frame_ to queue_, and Pass folds queue_ into pending_
 * and commits that in one transaction, on a writer thread or on the calling thread. The mutex
 * guards what both sides share, such as queue_ and lines_, while pending_ and the statements
 * belong to whichever thread runs Pass. Log lines raised by a pass wait in lines_ until Deliver
 * hands them to the log on the caller's side.
 */
#include "platform/services/SqlitePrefStore.h"

#include <sqlite3.h>

#include <algorithm>

namespace hw {

// The reason a statement failed, in the words a player can act on where SQLite's are terse.
std::string SqlitePrefStore::Describe(sqlite3* db, int rc) {
  // Extended result codes keep the primary code in the low byte: 261, SQLITE_BUSY_RECOVERY, gives
  // 5, SQLITE_BUSY.
  const int primary = rc & 0xff;
  std::string message = sqlite3_errmsg(db);
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    return "another program holds its lock: " + message;
  if (primary == SQLITE_FULL) return "the disk is full: " + message;
  if (primary == SQLITE_READONLY) return "the file is read-only: " + message;
  return message;
}

SqlitePrefStore::SqlitePrefStore(std::string path, Options options)
    : path_(std::move(path)), options_(std::move(options)) {
#if !HW_STORE_WRITER_THREAD
  options_.writer = Writer::PerFrame;
#endif
}

SqlitePrefStore::~SqlitePrefStore() {
  // Queue refuses every change in this mode, so there is nothing to commit, only a count to
  // report.
  if (readOnly_) {
    if (keptInMemory_ > 0 && options_.log)
      options_.log(std::to_string(keptInMemory_) + " change(s) of this run were not saved: the " +
                   "preference store " + path_ + " was open for reading only");
    Deliver();
    Close();
    return;
  }
  // Changes made since the last EndFrame are still in frame_ and must reach the queue before the
  // last pass.
  HandOver();
#if HW_STORE_WRITER_THREAD
  if (writer_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Set under the mutex, so the writer cannot test the flag and then sleep through the
      // notification. The writer leaves its loop even with changes queued; the pass below picks
      // them up.
      stop_ = true;
    }
    wake_.notify_one();
    writer_.join();  // from here on this thread is the writer
  }
#endif
  bool work = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // queue_ holds changes not yet tried, pending_ those a failed pass left behind.
    work = !queue_.empty() || !pending_.empty();
  }
  // A negative wait closes without a last attempt and without a log line, so uncommitted changes
  // are dropped.
  if (options_.closeWaitMs < 0) {
    Close();
    return;
  }
  // Runs even if the retry delay has not passed, since no later pass will come.
  if (work && db_) Pass(options_.closeWaitMs);
  if (!pending_.empty()) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(std::to_string(pending_.size()) +
                     " value(s) written in this run could not be " +
                     "saved to the preference store " + path_ + " (" + lastError_ +
                     "); the file keeps the values it had");
  }
  Deliver();
  Close();
}

void SqlitePrefStore::Close() {
  // Statements go first, because sqlite3_close refuses a connection that still has some.
  // Finalizing a null statement does nothing.
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  upsert_ = erase_ = nullptr;
  if (db_) sqlite3_close(db_);  // the last connection also checkpoints and removes the WAL
  db_ = nullptr;
}

// --- the frame thread's side -------------------------------------------------------------

bool SqlitePrefStore::HasKey(const std::string& key) const {
  return values_.count(key) > 0;
}

// A row of the file read as the other kind is named once and held for the rest of the run.
bool SqlitePrefStore::Held(const std::string& key, const Entry& entry, bool wantInt) const {
  // SetInt and SetString clear fromFile, so a mismatch with a value set in this run does not start
  // a hold.
  if (entry.isInt == wantInt || !entry.fromFile) return false;
  if (held_.count(key)) return true;
  held_[key] = entry.isInt ? "an integer" : "a text";
  if (options_.log)
    options_.log("the preference store " + path_ + " holds " + held_[key] + " under " + key +
                 (entry.isInt ? " (" + std::to_string(entry.i) + ")" : "") + " where " +
                 (wantInt ? "an integer" : "a text") +
                 " is expected: the game uses its default, leaves the stored value in the file "
                 "and does not save " +
                 key + " in this session (`haulwright prefs set " + key + " VALUE` mends it)");
  return true;
}

int SqlitePrefStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (!it->second.isInt) {
    Held(key, it->second, true);
    return defaultValue;
  }
  return it->second.i;
}

std::string SqlitePrefStore::GetString(const std::string& key,
                                       const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (it->second.isInt) {
    Held(key, it->second, false);
    return defaultValue;
  }
  return it->second.s;
}

bool SqlitePrefStore::SetInt(const std::string& key, int value) {
  Change change;
  change.key = key;
  change.entry.i = value;
  Entry& entry = values_[key];
  entry.isInt = true;
  entry.fromFile = false;
  entry.i = value;
  entry.s.clear();
  return Queue(std::move(change));
}

bool SqlitePrefStore::SetString(const std::string& key, const std::string& value) {
  Change change;
  change.key = key;
  change.entry.isInt = false;
  change.entry.s = value;
  Entry& entry = values_[key];
  entry.isInt = false;
  entry.fromFile = false;
  entry.i = 0;
  entry.s = value;
  return Queue(std::move(change));
}

bool SqlitePrefStore::DeleteKey(const std::string& key) {
  // A key in skipped_ counts as present although Keys does not list it, so such a row can be
  // deleted too.
  const bool present = values_.erase(key) + skipped_.count(key) > 0;
  if (!present) return false;
  Change change;
  change.key = key;
  change.erase = true;
  return Queue(std::move(change));
}

bool SqlitePrefStore::Queue(Change change) {
  // The caller has already changed the map, so the value reads back though it never goes to the
  // disk. The count is of refused changes, not keys: setting one key three times adds three.
  if (readOnly_ || (!held_.empty() && held_.count(change.key))) {
    ++keptInMemory_;
    return false;
  }
  if (!skipped_.empty()) skipped_.erase(change.key);  // the row is replaced or removed
  frame_.push_back(std::move(change));
  // Numbers the changes, so that Flush can compare this count with committed_ to learn whether all
  // of them are saved.
  made_.store(made_.load() + 1);
  // The flag spares taking the lock on every write; a line noticed late goes out with a later
  // call.
  if (hasLines_.load(std::memory_order_relaxed)) Deliver();
  return true;
}

void SqlitePrefStore::HandOver() {
  if (frame_.empty()) return;
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Change& change : frame_) queue_.push_back(std::move(change));
    // Set under the same lock as the queue, so a pass knows how far its batch reaches: after three
    // changes handed_ is 3, and a successful pass raises committed_ to 3.
    handed_ = made_.load();
    // A failing writer sleeps until retryAt_, and new changes do not cut that delay short.
    wake = writerIdle_ && !failing_;
  }
  frame_.clear();
  if (wake) wake_.notify_one();
}

std::vector<std::string> SqlitePrefStore::HeldKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, kind] : held_) keys.push_back(key);
  return keys;
}

void SqlitePrefStore::SetDefaultLog(LogFunction log) {
  if (!options_.log) options_.log = std::move(log);
}

bool SqlitePrefStore::HoldsInt(const std::string& key) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.isInt;
}

std::vector<std::string> SqlitePrefStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, entry] : values_) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::vector<std::string> SqlitePrefStore::SkippedKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, literal] : skipped_) keys.push_back(key);
  return keys;
}

bool SqlitePrefStore::SkippedValue(const std::string& key, std::string* literal) const {
  auto it = skipped_.find(key);
  if (it == skipped_.end()) return false;
  if (literal) *literal = it->second;
  return true;
}

void SqlitePrefStore::Checkpoint() {
  if (readOnly_) return;
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Requests are counted, not flagged, so one that arrives during a running pass stays
    // outstanding for the next.
    ++checkpointAsked_;
    wake = writerIdle_ && !failing_;
  }
  if (wake) wake_.notify_one();
  Deliver();
}

void SqlitePrefStore::EndFrame() {
  HandOver();
  if (options_.writer == Writer::PerFrame) {
    bool due = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      due = Due(Clock::now());
    }
    if (due) Pass(0);  // never waits for a lock: the next frames retry
  }
  if (hasLines_.load(std::memory_order_relaxed)) Deliver();
}

bool SqlitePrefStore::Flush(int busyWaitMs) {
  if (readOnly_) return keptInMemory_ == 0;
  HandOver();
  bool ok = false;
#if HW_STORE_WRITER_THREAD
  if (writer_.joinable()) {
    std::unique_lock<std::mutex> lock(mutex_);
    const uint64_t target = made_.load();
    const uint64_t checkpoints = checkpointAsked_;
    const uint64_t serial = ++urgentAsked_;
    urgentWaitMs_ = busyWaitMs;
    wake_.notify_one();
    // The wait ends when a pass has answered this request, or when earlier passes already covered
    // the changes and checkpoints asked for so far. A failed pass answers too, so the result is
    // read from committed_.
    done_.wait(lock, [&] {
      return urgentDone_ >= serial ||
             (committed_.load() >= target && checkpointServed_ >= checkpoints);
    });
    ok = committed_.load() >= target;
    lock.unlock();
    Deliver();
    return ok;
  }
#endif
  // Without a writer thread the commit runs here, whatever the retry delay says.
  Pass(busyWaitMs);
  ok = committed_.load() >= made_.load();
  Deliver();
  return ok;
}

std::string SqlitePrefStore::LastError() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastError_;
}

void SqlitePrefStore::Deliver() {
  std::vector<std::string> lines;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapped out so that the log function runs without the mutex; one that called LastError would
    // otherwise lock it twice.
    lines.swap(lines_);
    hasLines_.store(false);
  }
  if (options_.log)
    for (const std::string& line : lines) options_.log(line);
}

// The caller holds the mutex. An urgent request overrides the retry delay, while ordinary changes
// and checkpoints wait for it during a spell of failures.
bool SqlitePrefStore::Due(Clock::time_point now) const {
  if (urgentAsked_ > urgentDone_) return true;
  if (failing_) return now >= retryAt_;
  return !queue_.empty() || checkpointAsked_ > checkpointServed_;
}

// --- the writer's side -------------------------------------------------------------------

void SqlitePrefStore::StartWriter() {
#if HW_STORE_WRITER_THREAD
  if (options_.writer != Writer::Thread) return;
  try {
    writer_ = std::thread(&SqlitePrefStore::WriterMain, this);
  } catch (const std::exception&) {
    options_.writer = Writer::PerFrame;  // no thread to be had: commit once per frame instead
  }
#else
  options_.writer = Writer::PerFrame;
#endif
}

void SqlitePrefStore::WriterMain() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_) {
    if (!Due(Clock::now())) {
      // HandOver and Checkpoint notify only when this is set; a busy writer needs no wake, because
      // it tests Due again before it sleeps.
      writerIdle_ = true;
      if (failing_)
        wake_.wait_until(lock, retryAt_);
      else
        wake_.wait(lock);
      writerIdle_ = false;
      continue;
    }
    const int wait = urgentAsked_ > urgentDone_ ? urgentWaitMs_ : options_.busyWaitMs;
    // Released during the disk work, so the frame thread can hand over more changes without
    // waiting for it.
    lock.unlock();
    Pass(wait);
    lock.lock();
  }
}

void SqlitePrefStore::Pass(int busyWaitMs) {
  std::deque<Change> batch;
  uint64_t checkpoints = 0, serving = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The queue, its end mark and the request counters are taken under one lock, so whatever
    // arrives later belongs to the next pass.
    batch.swap(queue_);
    pendingThrough_ = handed_;
    checkpoints = checkpointAsked_;
    serving = urgentAsked_;
  }
  for (Change& change : batch) {
    std::string key = change.key;
    // The newest change to a key wins: a value set to 5, then 7, then erased leaves one erase.
    // Changes left from a failed pass are replaced the same way, so a retry does not write an
    // outdated value.
    pending_.insert_or_assign(std::move(key), std::move(change));
  }

  std::string reason, checkpointReason;
  // Nothing pending counts as committed, which lets a pass serve a checkpoint alone. On failure
  // pending_ stays whole for the next try.
  const bool committed = pending_.empty() || Commit(busyWaitMs, &reason);
  if (committed) pending_.clear();
  bool checkpointed = true;
  const bool checkpointAsked = committed && checkpoints > checkpointServed_;
  if (checkpointAsked) checkpointed = RunCheckpoint(busyWaitMs, &checkpointReason);

  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (committed) {
      committed_.store(pendingThrough_);
      if (failing_) {
        lines_.push_back("the preference store " + path_ +
                         " takes writes again; every value is saved");
        lastError_.clear();
      }
      failing_ = false;
      retryDelayMs_ = 0;
      // A checkpoint that meets a reader is dropped: the next scene load asks again.
      if (checkpointAsked) checkpointServed_ = checkpoints;
      if (!checkpointed) lastError_ = "checkpoint failed in " + path_ + ": " + checkpointReason;
    } else {
      lastError_ = "write failed in " + path_ + ": " + reason;
      if (!failing_)
        lines_.push_back("the preference store " + path_ + " cannot take writes (" + reason +
                         "); the game keeps the values in memory and saves them when it can");
      failing_ = true;
      // The delay grows through 100, 200, 400, 800 and 1600 ms and then stays at 2000; a
      // successful pass sets it back to 0.
      retryDelayMs_ = retryDelayMs_ == 0 ? 100 : std::min(2 * retryDelayMs_, 2000);
      retryAt_ = Clock::now() + std::chrono::milliseconds(retryDelayMs_);
    }
    // Raised after a failure as well, or Flush would go on waiting.
    urgentDone_ = std::max(urgentDone_, serving);
    hasLines_.store(!lines_.empty());
  }
  done_.notify_all();
}

bool SqlitePrefStore::Commit(int busyWaitMs, std::string* reason) {
  sqlite3_busy_timeout(db_, busyWaitMs);
  auto fail = [&](int rc) {
    *reason = Describe(db_, rc);
    // Some errors, such as a full disk, can make SQLite roll back by itself; autocommit is then on
    // again and a second ROLLBACK would fail.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  // Takes the write lock at the start, so another writer is met here and not halfway through the
  // rows.
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  for (const auto& [key, change] : pending_) {
    sqlite3_stmt* stmt = change.erase ? erase_ : upsert_;
    // SQLITE_STATIC makes SQLite read the string in place, which holds because pending_ does not
    // change during the loop.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (!change.erase) {
      if (change.entry.isInt)
        sqlite3_bind_int(stmt, 2, change.entry.i);
      else
        sqlite3_bind_text(stmt, 2, change.entry.s.data(), static_cast<int>(change.entry.s.size()),
                          SQLITE_STATIC);
    }
    rc = sqlite3_step(stmt);
    // Done before the result is checked, so a failed statement is also ready for the next try.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) return fail(rc);
  }
  rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  return true;
}

bool SqlitePrefStore::RunCheckpoint(int busyWaitMs, std::string* reason) {
  sqlite3_busy_timeout(db_, busyWaitMs);
  // This mode copies the whole journal into the database and then cuts the journal file to zero
  // bytes, which other readers can block; the busy timeout bounds the wait for them.
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  *reason = Describe(db_, rc);
  return false;
}

}  // namespace hw
