/*
 * Checks where the game keeps its data, how analytics events reach a file and how the vibration
 * setting is stored. The tests work on real files in a temporary directory, with environment
 * variables changed for a scope and in-memory logs and stores where a failure has to be seen or
 * provoked. Several tests close one object and open another on the same path, or read the file
 * while its writer is still open, to prove that the data is really on disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/services/DataDirectory.h"
#include "platform/services/FileAnalytics.h"
#include "platform/services/HeadlessServices.h"
#include "platform/services/SqlitePrefStore.h"
#include "platform/services/StoredHaptics.h"
#include "support/TempDir.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

// Every test gets its own directory ("hw-services-…").
struct TempDir : test::TempDir {
  TempDir() : test::TempDir("hw-services") {}
};
using test::ReadFile;

// Sets an environment variable for the scope (null unsets it) and puts back the old value.
class ScopedEnv {
 public:
  // The old value is copied before the change, because setenv and unsetenv may invalidate the
  // pointer that getenv returned. The name is kept as a bare pointer and must outlive the object,
  // as the string literals used here do.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // The optional tells a variable that was unset from one that was set to nothing, so each goes
  // back to exactly what it was.
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDirectory, ChoosesOverrideThenXdgThenHome) {
  struct Case {
    const char* overrideDir;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // The first usable source wins. A relative XDG path is passed over in favour of HOME, and a
  // trailing slash on either does not end up doubled in the result.
  const Case cases[] = {
      {"saves", "/xdg", "/home/p", "saves"},
      {"", "/xdg", "/home/p", "/xdg/haulwright"},
      {"", "/xdg/", "/home/p", "/xdg/haulwright"},
      {"", "relative/xdg", "/home/p", "/home/p/.local/share/haulwright"},  // XDG wants absolute
      {"", "", "/home/p", "/home/p/.local/share/haulwright"},
      {"", nullptr, "/home/p/", "/home/p/.local/share/haulwright"},
      {"", nullptr, "", ""},
      {"", nullptr, nullptr, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DataDirectory::Choose(c.overrideDir, c.xdg, c.home), c.expected)
        << c.overrideDir << " | " << (c.xdg ? c.xdg : "(unset)") << " | "
        << (c.home ? c.home : "(unset)");
  EXPECT_EQ(DataDirectory::PrefsFile("/d"), "/d/prefs.sqlite");
  EXPECT_EQ(DataDirectory::AnalyticsFile("/d/"), "/d/analytics.jsonl");
}

TEST(DataDirectory, CreatesTheDirectoryOrSaysWhyNot) {
  TempDir temp;
  {
    // Neither "deep" nor "deep/er" exists yet, so Prepare has to create several levels at once.
    // The temporary string behind c_str() may die after this line, since setenv copies the value
    // and ScopedEnv does not keep it.
    ScopedEnv xdg("XDG_DATA_HOME", temp.File("deep/er").c_str());
    // Starts with old text to show that a success clears the message.
    std::string error = "stale";
    EXPECT_EQ(DataDirectory::Prepare("", &error), temp.File("deep/er/haulwright"));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(fs::is_directory(temp.File("deep/er/haulwright")));
    // A name with shell metacharacters is only ever a name.
    const std::string odd = temp.File("it's; $(touch x) `y`");
    EXPECT_EQ(DataDirectory::Prepare(odd, &error), odd) << error;
    EXPECT_TRUE(fs::is_directory(odd));
    // Had the name passed through a shell, its $(touch x) would have left a file "x" in the
    // working directory.
    EXPECT_FALSE(fs::exists("x"));
  }
  {
    // An ordinary file takes the place of the directory. The temporary stream closes at the end of
    // the statement, so the text is on disk before Prepare runs.
    std::ofstream(temp.File("file")) << "in the way";
    std::string error;
    EXPECT_EQ(DataDirectory::Prepare(temp.File("file"), &error), "");
    EXPECT_NE(error.find("cannot create the data directory " + temp.File("file")),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(temp.File("file")), "in the way");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    std::string error;
    EXPECT_EQ(DataDirectory::Prepare("", &error), "");
    EXPECT_NE(error.find("HOME is not set"), std::string::npos) << error;
  }
}

TEST(FileAnalytics, AppendsOneCompactJsonLinePerEvent) {
  TempDir temp;
  const std::string path = temp.File("analytics.jsonl");
  // A line from before the sink opens, which must survive: events are appended and the file is not
  // truncated.
  std::ofstream(path) << "{\"type\":\"design\",\"name\":\"Earlier run\",\"value\":1.0}\n";
  MemoryLog log;
  {
    FileAnalytics analytics(path, log);
    analytics.Progression(ProgressionStatus::Start, "Level_3", "Building_House", 0);
    analytics.Progression(ProgressionStatus::Complete, "Level_3", "Building_\"Big\" Barn", -7);
    analytics.Design("Upgrade_Truck", 2.0f);
    // The expected text is 0.1, the short form of the float, and not the longer digits that
    // widening it to double would show.
    analytics.Design("Upgrade_Power", 0.1f);
    // JSON has no NaN, so the value is written as null and the line stays parseable.
    analytics.Design("Broken", std::numeric_limits<float>::quiet_NaN());
    // The lone byte 0xFF is not valid UTF-8. It comes out as U+FFFD, the bytes EF BF BD, and the
    // event is kept.
    analytics.Design("Bytes\xff", 1.5f);
    // Flushed per event: another reader sees every line before the sink closes.
    const std::string sofar = ReadFile(path);
    // One line from before, two progression events and four design events make seven.
    EXPECT_EQ(std::count(sofar.begin(), sofar.end(), '\n'), 7);
  }
  EXPECT_EQ(ReadFile(path),
            "{\"type\":\"design\",\"name\":\"Earlier run\",\"value\":1.0}\n"
            "{\"type\":\"progression\",\"status\":\"start\",\"label1\":\"Level_3\","
            "\"label2\":\"Building_House\",\"score\":0}\n"
            "{\"type\":\"progression\",\"status\":\"complete\",\"label1\":\"Level_3\","
            "\"label2\":\"Building_\\\"Big\\\" Barn\",\"score\":-7}\n"
            "{\"type\":\"design\",\"name\":\"Upgrade_Truck\",\"value\":2.0}\n"
            "{\"type\":\"design\",\"name\":\"Upgrade_Power\",\"value\":0.1}\n"
            "{\"type\":\"design\",\"name\":\"Broken\",\"value\":null}\n"
            "{\"type\":\"design\",\"name\":\"Bytes\xEF\xBF\xBD\",\"value\":1.5}\n");
  EXPECT_TRUE(log.lines.empty());
}

TEST(FileAnalytics, FailureLogsOnceDropsEventsAndRecovers) {
  TempDir temp;
  // The parent directory does not exist, so each attempt to open the file fails until the test
  // creates it below.
  const std::string path = temp.File("missing/analytics.jsonl");
  MemoryLog log;
  FileAnalytics analytics(path, log);
  analytics.Design("Upgrade_Truck", 1.0f);
  analytics.Progression(ProgressionStatus::Start, "Level_1", "Building_A", 0);
  analytics.Design("Upgrade_Truck", 2.0f);
  // Three events were lost but the log has a single line, so a broken disk cannot flood it.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("analytics: cannot open " + path), std::string::npos) << log.lines[0];

  // The same sink now succeeds, which shows that it tries to open the file again on a later event.
  // The three earlier events are gone for good: the file holds the fourth alone.
  fs::create_directory(temp.File("missing"));
  analytics.Design("Upgrade_Capacity", 3.0f);
  EXPECT_EQ(ReadFile(path), "{\"type\":\"design\",\"name\":\"Upgrade_Capacity\",\"value\":3.0}\n");
  EXPECT_EQ(log.lines.size(), 1u);

  // GTEST_SKIP leaves the test here; the checks above have already counted.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full to fill";
  // Shares the log with the first sink, so its single message for two failed writes is the second
  // line.
  FileAnalytics full("/dev/full", log);  // opens, then every write fails
  full.Design("Upgrade_Truck", 1.0f);
  full.Design("Upgrade_Truck", 2.0f);
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[1].find("analytics: cannot write to /dev/full"), std::string::npos)
      << log.lines[1];
}

TEST(FileAnalytics, ALineCutShortEarlierDoesNotSwallowTheNext) {
  TempDir temp;
  const std::string path = temp.File("analytics.jsonl");
  // Ends without a newline, as a run killed in the middle of a write would leave it.
  std::ofstream(path) << "{\"type\":\"design\",\"na";
  MemoryLog log;
  // The sink is a temporary and is gone before the file is read. It has to begin with a newline
  // here; the broken line stays broken, but the new event gets a line to itself.
  FileAnalytics(path, log).Design("Upgrade_Truck", 2.0f);
  EXPECT_EQ(ReadFile(path),
            "{\"type\":\"design\",\"na\n"
            "{\"type\":\"design\",\"name\":\"Upgrade_Truck\",\"value\":2.0}\n");
}

TEST(StoredHaptics, SettingDefaultsOnAndOffDropsRequests) {
  MemoryPrefStore store;
  StoredHaptics haptics(store);
  EXPECT_TRUE(haptics.Enabled());
  EXPECT_FALSE(store.HasKey(StoredHaptics::kSettingKey));  // reading stores nothing
  // With no device function given, accepted requests are collected in vibrations. Of the six made
  // in this test, 0 and -5 are dropped for their length and two more because the setting is off,
  // which leaves 10 and 25.
  haptics.Vibrate(10);
  haptics.Vibrate(0);
  haptics.Vibrate(-5);
  haptics.SetEnabled(false);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(store.GetInt(StoredHaptics::kSettingKey, -1), 0);
  EXPECT_FALSE(haptics.Enabled());
  haptics.Vibrate(10);
  haptics.Vibrate(25);
  haptics.SetEnabled(true);
  EXPECT_EQ(store.GetInt(StoredHaptics::kSettingKey, -1), 1);
  haptics.Vibrate(25);
  EXPECT_EQ(haptics.vibrations, (std::vector<int>{10, 25}));
}

TEST(StoredHaptics, ReadsTheStoredFlagAsAFlag) {
  struct Case {
    std::optional<int> stored;
    bool enabled;
  };
  // A missing key means on. Of the stored numbers tried, 1 alone means on; 2 and -1 read as off.
  const Case cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}, {-1, false}};
  for (const Case& c : cases) {
    MemoryPrefStore store;
    if (c.stored) store.SetInt(StoredHaptics::kSettingKey, *c.stored);
    StoredHaptics haptics(store);
    // 999 in a failure message marks the case with nothing stored.
    EXPECT_EQ(haptics.Enabled(), c.enabled) << (c.stored ? *c.stored : 999);
  }
}

TEST(StoredHaptics, SettingOutlivesTheRunAndFollowsTheStore) {
  TempDir temp;
  const std::string path = temp.File("prefs.sqlite");
  std::vector<int> device;
  {
    // The inner scope closes this store before the next one opens, so the setting can only come
    // from the file.
    auto store = SqlitePrefStore::Open(path, nullptr);
    StoredHaptics haptics(*store, [&device](int ms) { device.push_back(ms); });
    haptics.SetEnabled(false);
  }
  auto store = SqlitePrefStore::Open(path, nullptr);
  StoredHaptics haptics(*store, [&device](int ms) { device.push_back(ms); });
  EXPECT_FALSE(haptics.Enabled());
  haptics.Vibrate(10);
  // Written behind the back of haptics. The next request gets through, so the setting is looked up
  // in the store again and not remembered from construction.
  store->SetInt(StoredHaptics::kSettingKey, 1);  // e.g. a test preparing the store mid-run
  haptics.Vibrate(20);
  EXPECT_EQ(device, (std::vector<int>{20}));
  EXPECT_TRUE(haptics.vibrations.empty());  // the device carried it out
}

TEST(StoredHaptics, ChoiceTheStoreRefusesStillHoldsForTheRun) {
  MemoryPrefStore store;
  store.failWrites = true;
  StoredHaptics haptics(store);
  // The store rejects this write, so the choice has to be held in the object itself for the rest
  // of the run.
  haptics.SetEnabled(false);
  EXPECT_FALSE(haptics.Enabled());
  haptics.Vibrate(10);
  EXPECT_TRUE(haptics.vibrations.empty());
  store.failWrites = false;
  // Once writes work again, a new choice is stored and also replaces the one held in memory.
  haptics.SetEnabled(true);
  EXPECT_TRUE(haptics.Enabled());
  EXPECT_EQ(store.GetInt(StoredHaptics::kSettingKey, -1), 1);
}

}  // namespace
}  // namespace hw
