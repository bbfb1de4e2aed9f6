// Preference store timing. The frame thread's cost of a write must stay far below a frame, every
// single one, so the counters report the median and the worst write rather than the mean; the
// commit itself runs on the store's writer thread and is measured from the write to the moment
// it is in the file.
//
// The files go to a fresh directory under $HW_BENCH_DIR, else the system temp directory; point
// it at the disk the data directory lives on (a tmpfs hides the cost of syncing).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/SqlitePrefStore.h"

namespace hw {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class BenchDir {
 public:
  BenchDir() {
    const char* root = std::getenv("HW_BENCH_DIR");
    std::string pattern =
        ((root && *root) ? fs::path(root) : fs::temp_directory_path()) / "hw-store-bench-XXXXXX";
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~BenchDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  std::string File(const char* name) const { return path_ + "/" + name; }
  bool Ok() const { return !path_.empty(); }

 private:
  std::string path_;
};

double Micros(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

void Report(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["max_us"] = micros.back();
}

// The keys a level writes while it is played: money, the per-site counts, the TruckSpecs record.
std::vector<std::string> PlayKeys() {
  std::vector<std::string> keys = {"PlayerMoney", "RLN"};
  for (int site = 0; site < 12; ++site)
    for (const char* kind : {"_rw", "_rs", "_rwp", "_rb"})
      keys.push_back("3_Site" + std::to_string(site) + kind);
  return keys;
}

// Writes as the game makes them during play, timed on the frame thread: one value per change, a
// TruckSpecs record now and then, the end of a frame every 10 writes, a checkpoint request every
// 2000 writes as a scene load would make.
void BM_StoreWrite(benchmark::State& state) {
  BenchDir dir;
  std::string message;
  auto store = dir.Ok() ? SqlitePrefStore::Open(dir.File("prefs.sqlite"), &message) : nullptr;
  if (!store) return state.SkipWithError(("no store: " + message).c_str());
  for (int i = 0; i < 300; ++i) store->SetString("Skin_" + std::to_string(i) + "_Unlock", "1");
  store->Checkpoint();
  store->Flush();

  const std::vector<std::string> keys = PlayKeys();
  const std::string upgradesKey = "L3_TruckSpecs";
  const std::string upgrades = R"({"trailersCount":2,"trailersCapacity":15,"bladesPower":1})";
  std::vector<double> micros;
  micros.reserve(static_cast<size_t>(state.max_iterations));
  int n = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    bool ok = n % 10 == 9 ? store->SetString(upgradesKey, upgrades)
                          : store->SetInt(keys[static_cast<size_t>(n) % keys.size()], n);
    if (n % 10 == 9) store->EndFrame();
    if (++n % 2000 == 0) store->Checkpoint();
    micros.push_back(Micros(Clock::now() - start));
    if (!ok) return state.SkipWithError("write refused");
  }
  if (!store->Flush()) return state.SkipWithError(store->LastError().c_str());
  Report(state, micros);
}
BENCHMARK(BM_StoreWrite)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// From a write on the frame thread to the moment it is in the file, at one write per frame:
// this must stay within a frame (16.7 ms).
void BM_StoreCommitLatency(benchmark::State& state) {
  BenchDir dir;
  std::string message;
  auto store = dir.Ok() ? SqlitePrefStore::Open(dir.File("prefs.sqlite"), &message) : nullptr;
  if (!store) return state.SkipWithError(("no store: " + message).c_str());
  const std::vector<std::string> keys = PlayKeys();
  std::vector<double> micros;
  int n = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    store->SetInt(keys[static_cast<size_t>(n) % keys.size()], n);
    ++n;
    store->EndFrame();
    while (store->WritesCommitted() < store->WritesMade()) std::this_thread::yield();
    micros.push_back(Micros(Clock::now() - start));
  }
  Report(state, micros);
}
BENCHMARK(BM_StoreCommitLatency)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// What a scene load's checkpoint costs the writer: folding 2000 writes back into the file and
// truncating the WAL, from the request to its end (the frame thread only makes the request).
void BM_StoreCheckpoint(benchmark::State& state) {
  BenchDir dir;
  std::string message;
  auto store = dir.Ok() ? SqlitePrefStore::Open(dir.File("prefs.sqlite"), &message) : nullptr;
  if (!store) return state.SkipWithError(("no store: " + message).c_str());
  const std::vector<std::string> keys = PlayKeys();
  std::vector<double> micros, request;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 2000; ++i, ++n) {
      store->SetInt(keys[static_cast<size_t>(n) % keys.size()], n);
      if (i % 10 == 9) store->Flush();  // a commit per frame, as play makes them
    }
    store->Flush();
    state.ResumeTiming();
    Clock::time_point start = Clock::now();
    store->Checkpoint();
    request.push_back(Micros(Clock::now() - start));
    store->Flush();
    micros.push_back(Micros(Clock::now() - start));
  }
  Report(state, micros);
  std::sort(request.begin(), request.end());
  if (!request.empty()) state.counters["request_max_us"] = request.back();
}
BENCHMARK(BM_StoreCheckpoint)->Iterations(20)->Unit(benchmark::kMillisecond);

// For comparison: the same writes on a plain SQLite WAL connection that keeps the automatic
// checkpoint (every 1000 pages, inside the write that crosses it).
void BM_StoreWriteAutoCheckpoint(benchmark::State& state) {
  BenchDir dir;
  sqlite3* db = nullptr;
  if (!dir.Ok() || sqlite3_open(dir.File("auto.sqlite").c_str(), &db) != SQLITE_OK)
    return state.SkipWithError("no database");
  sqlite3_exec(db,
               "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; CREATE TABLE prefs (key "
               "TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1, &upsert,
                     nullptr);
  const std::vector<std::string> keys = PlayKeys();
  std::vector<double> micros;
  micros.reserve(static_cast<size_t>(state.max_iterations));
  int n = 0;
  for (auto _ : state) {
    const std::string& key = keys[static_cast<size_t>(n) % keys.size()];
    Clock::time_point start = Clock::now();
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, n++);
    int rc = sqlite3_step(upsert);
    sqlite3_reset(upsert);
    micros.push_back(Micros(Clock::now() - start));
    if (rc != SQLITE_DONE) {
      state.SkipWithError(sqlite3_errmsg(db));
      break;
    }
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  Report(state, micros);
}
BENCHMARK(BM_StoreWriteAutoCheckpoint)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hw
