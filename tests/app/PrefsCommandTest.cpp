// `haulwright prefs`: the store's rows listed, read, written and deleted from the command line,
// and the errors a tester meets.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/PrefsCommand.h"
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
  EXPECT_EQ(Run({"set", "RLN", "five"}), 0);  // the key changes kind
  EXPECT_EQ(Run({"get", "RLN"}), 0);
  EXPECT_EQ(out.str(), "five\n");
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

TEST_F(PrefsCommandTest, ReportsADamagedStoreAndAnUnusableDirectory) {
  WriteFile(dir.File("prefs.sqlite"), "not a store");
  EXPECT_EQ(Run({"list"}), 0);
  EXPECT_NE(err.str().find("moved to " + dir.File("prefs.sqlite.corrupt-")), std::string::npos)
      << err.str();

  WriteFile(dir.File("blocker"), "a file where a directory should be");
  out.str("");
  err.str("");
  EXPECT_EQ(RunPrefsCommand({"list"}, dir.File("blocker/sub"), out, err), 1);
  EXPECT_NE(err.str().find("cannot create the data directory " + dir.File("blocker/sub")),
            std::string::npos)
      << err.str();
}

}  // namespace
}  // namespace hw
