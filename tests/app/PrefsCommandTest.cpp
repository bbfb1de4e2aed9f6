// `haulwright prefs`: the store's rows listed, read, written and deleted from the command line,
// and the errors a tester meets.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/PrefsCommand.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/ReadOnlyFolder.h"
#include "platform/services/SqlitePrefStore.h"
#include "support/TempDir.h"

namespace hw {
namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on the file with a connection of its own, as the sqlite3 tool would.
void Sql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// `haulwright prefs` runs against a data directory of its own.
class PrefsCommandTest : public ::testing::Test {
 protected:
  int Run(const std::vector<std::string>& args) {
    out.str("");
    err.str("");
    return RunPrefsCommand(args, dir.Path(), out, err);
  }
  test::TempDir dir{"hw-prefs"};
  std::ostringstream out, err;
};

TEST_F(PrefsCommandTest, SetsGetsListsAndDeletes) {
  EXPECT_EQ(Run({"list"}), 0);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(Run({"set", "RLN", "4"}), 0);
  EXPECT_EQ(Run({"set", "PlayerMoney", "-250"}), 0);
  EXPECT_EQ(Run({"set", "L4_TruckSpecs", R"({"trailersCount":2})"}), 0);
  EXPECT_EQ(Run({"set", "Name", "007 agent"}), 0);
  EXPECT_EQ(Run({"set", "Plus", "+5"}), 0);
  EXPECT_EQ(Run({"set", "Blank", ""}), 0);
  EXPECT_EQ(Run({"list"}), 0);
  EXPECT_EQ(out.str(),
            "Blank=\nL4_TruckSpecs={\"trailersCount\":2}\nName=007 agent\nPlayerMoney=-250\n"
            "Plus=+5\nRLN=4\n");
  EXPECT_EQ(err.str(), "");

  auto store = SqlitePrefStore::Open(dir.File("prefs.sqlite"), nullptr);
  EXPECT_EQ(store->GetInt("RLN"), 4);  // integers are stored as integers, the rest as strings
  EXPECT_EQ(store->GetInt("PlayerMoney"), -250);
  EXPECT_EQ(store->GetString("Plus"), "+5");
  EXPECT_EQ(store->GetString("Name"), "007 agent");
  store.reset();

  EXPECT_EQ(Run({"get", "RLN"}), 0);
  EXPECT_EQ(out.str(), "4\n");
  EXPECT_EQ(Run({"set", "Name", "5"}), 0);  // a key the game does not read changes kind
  EXPECT_EQ(Run({"get", "Name"}), 0);
  EXPECT_EQ(out.str(), "5\n");
  EXPECT_TRUE(SqlitePrefStore::Open(dir.File("prefs.sqlite"), nullptr)->HoldsInt("Name"));
  EXPECT_EQ(Run({"delete", "RLN"}), 0);
  EXPECT_EQ(Run({"get", "RLN"}), 1);
  EXPECT_NE(err.str().find("no key 'RLN'"), std::string::npos) << err.str();
}

TEST_F(PrefsCommandTest, RefusesWrongUseWithoutTouchingTheStore) {
  ASSERT_EQ(Run({"set", "Cash", "10"}), 0);
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {{}, 2, "no action given"},
      {{"show"}, 2, "unknown action 'show'"},
      {{"list", "extra"}, 2, "expected 0 arguments, got 1"},
      {{"get"}, 2, "expected 1 argument, got 0"},
      {{"set", "Cash"}, 2, "expected 2 arguments, got 1"},
      {{"delete", "Cash", "now"}, 2, "expected 1 argument, got 2"},
      {{"set", "Cash", "2147483648"}, 2, "outside the 32-bit range"},
      {{"set", "Cash", "-99999999999"}, 2, "outside the 32-bit range"},
      {{"get", "Nope"}, 1, "no key 'Nope'"},
      {{"delete", "Nope"}, 1, "no key 'Nope'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(Run(c.args), c.code);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
  }
  EXPECT_EQ(Run({"list"}), 0);
  EXPECT_EQ(out.str(), "Cash=10\n");
}

// Rows of kinds the game does not use, put in by hand, are listed, read and deleted like the
// others; their values show as SQL literals.
TEST_F(PrefsCommandTest, ReachesRowsOfOtherKindsPutInByHand) {
  ASSERT_EQ(Run({"set", "Cash", "10"}), 0);
  Sql(dir.File("prefs.sqlite"),
      "INSERT INTO prefs VALUES ('Pi', 3.5), ('Huge', 10000000000), ('Blob', x'01ff')");
  EXPECT_EQ(Run({"list"}), 0);
  EXPECT_EQ(out.str(), "Blob=x'01ff'\nCash=10\nHuge=10000000000\nPi=3.5\n");
  EXPECT_NE(err.str().find("neither a 32-bit integer nor a text"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"get", "Pi"}), 0);
  EXPECT_EQ(out.str(), "3.5\n");
  EXPECT_EQ(Run({"get", "Blob"}), 0);
  EXPECT_EQ(out.str(), "x'01ff'\n");
  EXPECT_EQ(Run({"delete", "Huge"}), 0) << err.str();
  EXPECT_EQ(Run({"set", "Pi", "3"}), 0) << err.str();
  EXPECT_EQ(Run({"list"}), 0);
  EXPECT_EQ(out.str(), "Blob=x'01ff'\nCash=10\nPi=3\n");
  EXPECT_EQ(Run({"get", "Huge"}), 1);
  EXPECT_NE(err.str().find("no key 'Huge'"), std::string::npos) << err.str();
}

// A store another program keeps locked: set and delete wait a while, then fail with the reason
// and change nothing.
TEST_F(PrefsCommandTest, SetFailsWithTheReasonWhileAnotherWriterHoldsTheLock) {
  ASSERT_EQ(Run({"set", "Cash", "10"}), 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("prefs.sqlite").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(Run({"set", "Cash", "20"}), 1);
  EXPECT_NE(err.str().find("database is locked"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("nothing was changed"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"delete", "Cash"}), 1);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(Run({"get", "Cash"}), 0);
  EXPECT_EQ(out.str(), "10\n");
}

// An output that cannot take the list (a full disk, a closed pipe) is an error, not a success.
TEST_F(PrefsCommandTest, AnOutputThatRefusesTheListIsAnError) {
  ASSERT_EQ(Run({"set", "Cash", "10"}), 0);
  struct Full : std::streambuf {
    int overflow(int) override { return traits_type::eof(); }
  } full;
  std::ostream refusing(&full);
  std::ostringstream errors;
  EXPECT_EQ(RunPrefsCommand({"list"}, dir.Path(), refusing, errors), 1);
  EXPECT_NE(errors.str().find("the output could not be written"), std::string::npos)
      << errors.str();
  EXPECT_EQ(RunPrefsCommand({"get", "Cash"}, dir.Path(), refusing, errors), 1);
}

// A key the game reads takes only its kind: "12abc" for the level would be read as no level at
// all and the next run would start at level 1 and write over it.
TEST_F(PrefsCommandTest, AKeyTheGameReadsTakesOnlyItsKind) {
  ASSERT_EQ(Run({"set", "RLN", "6"}), 0);
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case refused[] = {
      {{"set", "RLN", "12abc"}, "RLN is the real level number and takes an integer of 1 or more"},
      {{"set", "RLN", "five"}, "'five' is not one"},
      {{"set", "RLN", "0"}, "takes 1 or more; 0 is below"},
      {{"set", "PlayerMoney", "1.5"}, "PlayerMoney is the player's money and takes an integer"},
      {{"set", "3_House_rw", "-1"}, "what a construction site still needs"},
      {{"set", "L2_Carpentry_Wood", "x"}, "what a building is still owed"},
      {{"set", "3_House", "2"}, "takes 0 or 1; '2' is neither"},
      {{"set", "skin_Lagoon_Unlock", "yes"}, "a skin's flag"},
      {{"set", "MineTreesTutorial", "true"}, "a tutorial's done flag"},
      {{"set", "L2_TruckSpecs", "{"}, "the truck's TruckSpecs record and takes its JSON text"},
      {{"set", "L2_TruckSpecs", "5"}, "the truck's TruckSpecs record"},
      {{"set", "", "1"}, "a key cannot be empty"},
      {{"set", "Line\nBreak", "1"}, "a key cannot hold a control character"},
      {{"set", "A=B", "1"}, "a key cannot hold '='"},
      {{"set", "Note", "two\nlines"}, "a value cannot hold a line break"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(Run(c.args), 2);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
  EXPECT_EQ(Run({"list"}), 0);
  EXPECT_EQ(out.str(), "RLN=6\n") << "nothing was written";

  const std::vector<std::vector<std::string>> taken = {
      {"set", "RLN", "12"},
      {"set", "PlayerMoney", "-3"},
      {"set", "3_House_rw", "0"},
      {"set", "3_House", "1"},
      {"set", "HapticsEnabled", "0"},
      {"set", "L2_TruckSpecs", R"({"trailersCount":3,"trailersCapacity":35,"bladesPower":1})"}};
  for (const auto& args : taken) EXPECT_EQ(Run(args), 0) << err.str();
  auto store = SqlitePrefStore::Open(dir.File("prefs.sqlite"), nullptr);
  EXPECT_EQ(store->GetInt("RLN"), 12);
  EXPECT_TRUE(store->HoldsInt("3_House"));
  EXPECT_FALSE(store->HoldsInt("L2_TruckSpecs"));
}

// A stored value of the other kind (put in with the sqlite3 tool) is named by list.
TEST_F(PrefsCommandTest, ListNamesAKeyTheGameReadsHoldingTheOtherKind) {
  ASSERT_EQ(Run({"set", "Cash", "10"}), 0);
  Sql(dir.File("prefs.sqlite"), "INSERT INTO prefs VALUES ('RLN', '12abc'), ('L1_TruckSpecs', 3)");
  EXPECT_EQ(Run({"list"}), 0);
  EXPECT_EQ(out.str(), "Cash=10\nL1_TruckSpecs=3\nRLN=12abc\n");
  EXPECT_NE(err.str().find("RLN holds a text where the game reads an integer"), std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find("L1_TruckSpecs holds an integer where the game reads a text"),
            std::string::npos)
      << err.str();
}

// list and get only read: a missing directory is named, not made; a directory without a store
// lists nothing and stays empty; a read-only folder lists; a damaged store is reported as it is.
TEST_F(PrefsCommandTest, ListAndGetOnlyRead) {
  const std::string missing = dir.File("no/such/dir");
  std::ostringstream o, e;
  EXPECT_EQ(RunPrefsCommand({"list"}, missing, o, e), 1);
  EXPECT_NE(e.str().find("no data directory " + missing + " (nothing is stored there yet)"),
            std::string::npos)
      << e.str();
  EXPECT_FALSE(std::filesystem::exists(dir.File("no")));
  EXPECT_EQ(RunPrefsCommand({"get", "RLN"}, missing, o, e), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.File("no")));

  EXPECT_EQ(Run({"list"}), 0);
  EXPECT_EQ(out.str(), "");
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "nothing was created";

  ASSERT_EQ(Run({"set", "RLN", "6"}), 0);
  {
    test::ReadOnlyFolder readOnly(dir.Path());
    if (!readOnly.Usable()) GTEST_SKIP() << "this process can write to any folder";
    EXPECT_EQ(Run({"list"}), 0) << err.str();
    EXPECT_EQ(out.str(), "RLN=6\n");
    EXPECT_EQ(Run({"get", "RLN"}), 0) << err.str();
    EXPECT_EQ(out.str(), "6\n");
    EXPECT_EQ(Run({"set", "RLN", "7"}), 1);
    EXPECT_NE(err.str().find("not writable"), std::string::npos) << err.str();
  }
  EXPECT_EQ(Run({"get", "RLN"}), 0);
  EXPECT_EQ(out.str(), "6\n");
}

TEST_F(PrefsCommandTest, ReportsADamagedStoreAndAnUnusableDirectory) {
  WriteFile(dir.File("prefs.sqlite"), "not a store");
  EXPECT_EQ(Run({"list"}), 1);
  EXPECT_NE(err.str().find("cannot read the preference store " + dir.File("prefs.sqlite")),
            std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find("it was left as it is"), std::string::npos) << err.str();
  EXPECT_EQ(test::ReadFile(dir.File("prefs.sqlite")), "not a store");
  EXPECT_EQ(Run({"set", "Cash", "1"}), 0) << "a write moves it aside and starts afresh";
  EXPECT_NE(err.str().find("moved to " + dir.File("prefs.sqlite.corrupt-")), std::string::npos)
      << err.str();

  WriteFile(dir.File("blocker"), "a file where a directory should be");
  out.str("");
  err.str("");
  EXPECT_EQ(RunPrefsCommand({"list"}, dir.File("blocker/sub"), out, err), 1);
  EXPECT_NE(err.str().find("no data directory " + dir.File("blocker/sub")), std::string::npos)
      << err.str();
  err.str("");
  EXPECT_EQ(RunPrefsCommand({"set", "Cash", "1"}, dir.File("blocker/sub"), out, err), 1);
  EXPECT_NE(err.str().find("cannot create the data directory " + dir.File("blocker/sub")),
            std::string::npos)
      << err.str();
}

// While a game holds the folder, set and delete change nothing: the game would write its own
// values over them. list still reads.
TEST_F(PrefsCommandTest, WritesWaitForTheGameToClose) {
  ASSERT_EQ(Run({"set", "RLN", "5"}), 0);
  {
    DataFolderLock::Attempt game = DataFolderLock::Take(dir.Path());
    ASSERT_EQ(game.outcome, DataFolderLock::Outcome::Held);
    EXPECT_EQ(Run({"set", "RLN", "9"}), 1);
    EXPECT_NE(err.str().find("a haulwright (process " + std::to_string(getpid()) +
                             ") is playing on " + dir.Path() +
                             "; close it first; nothing was "
                             "changed"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(Run({"delete", "RLN"}), 1);
    EXPECT_EQ(Run({"list"}), 0);
    EXPECT_EQ(out.str(), "RLN=5\n");
  }
  EXPECT_EQ(Run({"set", "RLN", "9"}), 0) << err.str();
}

}  // namespace
}  // namespace hw
