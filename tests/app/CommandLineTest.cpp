// The haulwright executable, run as a player or a tester would run it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/ContentLoader.h"

extern char** environ;

namespace hw {
namespace {

namespace fs = std::filesystem;

struct Result {
  int code = -1;
  std::string out, err;
};

// Runs the executable with `args` (no shell), capturing both streams; `stdoutPath` (when
// given) receives the standard output instead, and `env` replaces the environment.
Result RunExe(const std::vector<std::string>& args, const std::string& stdoutPath = "",
              char** env = environ) {
  static int counter = 0;
  std::string base =
      ::testing::TempDir() + "hw_cli_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
  std::string outPath = base + ".out", errPath = base + ".err";
  std::vector<std::string> full{HW_EXE};
  full.insert(full.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : full) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1,
                                   stdoutPath.empty() ? outPath.c_str() : stdoutPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  Result r;
  pid_t pid = 0;
  if (posix_spawn(&pid, HW_EXE, &actions, nullptr, argv.data(), env) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  ReadTextFile(outPath, r.out);
  ReadTextFile(errPath, r.err);
  fs::remove(outPath);
  fs::remove(errPath);
  return r;
}

std::string Fixture(const std::string& rel) {
  return std::string(HW_FIXTURES_DIR) + "/" + rel;
}

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = ::testing::TempDir() + "hw_cli_" + std::to_string(getpid()) + "_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string dir;
};

TEST_F(CommandLineTest, RunnerGivesByteIdenticalDumpsForTheSameSceneSeedAndInput) {
  std::string dumps[2];
  for (int i = 0; i < 2; ++i) {
    std::string dump = dir + "/dump" + std::to_string(i) + ".json";
    Result r =
        RunExe({"run", "--content", Fixture("content/play"), "--scene", "runner", "--frames", "700",
                "--dt", "0.02", "--seed", "7", "--input", Fixture("content/play/input.jsonl"),
                "--dump", dump, "--data-dir", dir + "/data" + std::to_string(i)});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("frame 600/700"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("frame 700/700"), std::string::npos) << r.out;
    ASSERT_TRUE(ReadTextFile(dump, dumps[i]));
  }
  EXPECT_EQ(dumps[0], dumps[1]);
  Json j = Json::parse(dumps[0]);
  EXPECT_EQ(j["scene"], "runner");
  EXPECT_EQ(j["frames"], 700);
  EXPECT_NEAR(j["time"].get<double>(), 14.0, 1e-6);
  EXPECT_TRUE(j["store"].is_object());
  ASSERT_EQ(j["objects"].size(), 4u);
  const Json& lamp = j["objects"][0];
  EXPECT_EQ(lamp["path"], "Lamp (1)");
  EXPECT_EQ(lamp["position"], Json::parse("[1, 2, 3]"));
  EXPECT_EQ(lamp["components"]["Animator"]["controller"], "asset:LampController");
  EXPECT_EQ(lamp["components"]["AnimationPlayer"]["speed"], 0.5);
  EXPECT_EQ(j["objects"][1]["components"]["Animator"]["speed"], 1.7);  // printed as written
  EXPECT_EQ(j["objects"][3]["path"], "Row/Lamp (3)");
  EXPECT_EQ(j["objects"][3]["active"], false);
}

TEST_F(CommandLineTest, DumpListsTheStoreThatPrefsWrote) {
  std::string data = dir + "/data";
  ASSERT_EQ(RunExe({"prefs", "set", "PlayerMoney", "-3", "--data-dir", data}).code, 0);
  ASSERT_EQ(RunExe({"prefs", "set", "Name", "a b", "--data-dir", data}).code, 0);
  Result r = RunExe({"run", "--content", Fixture("content/play"), "--scene", "runner", "--frames",
                     "1", "--dump", "-", "--data-dir", data});
  ASSERT_EQ(r.code, 0) << r.err;
  Json j = Json::parse(r.out);  // the progress line went to stderr
  EXPECT_EQ(j["store"], Json::parse(R"({"Name": "a b", "PlayerMoney": -3})"));
  EXPECT_NE(r.err.find("frame 1/1"), std::string::npos);
}

TEST_F(CommandLineTest, RunnerRefusesWhatItCannotRunWithAClearMessage) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string part;
  };
  std::string badInput = dir + "/bad.jsonl";
  {
    std::FILE* f = std::fopen(badInput.c_str(), "w");
    std::fputs("{\"frame\": 1, \"pointer\": \"down\", \"x\": 1, \"y\": 2}\n{\"frame\": 0}\n", f);
    std::fclose(f);
  }
  std::string content = Fixture("content/play");
  const Case cases[] = {
      {{"run", "--content", content, "--scene", "nowhere", "--frames", "1"},
       1,
       "no scene 'nowhere'"},
      {{"run", "--content", content, "--scene", Fixture("content/broken/scenes/bad.json"),
        "--frames", "1"},
       1,
       "bad.json: Thing: unknown component type 'NoSuchComponent'"},
      {{"run", "--content", content, "--scene", "runner", "--frames", "1", "--input", badInput},
       1,
       "bad.jsonl:2:"},
      {{"run", "--content", content, "--scene", "runner", "--frames", "1", "--dt", "0"},
       2,
       "--dt must be a positive"},
      {{"run", "--content", content, "--scene", "runner", "--frames", "1", "--size", "big"},
       2,
       "--size is WIDTHxHEIGHT"},
      {{"run", "--scene", "runner"}, -1, "--frames is required"},  // CLI11's own code
  };
  for (const Case& c : cases) {
    Result r = RunExe(c.args);
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    if (c.code < 0)
      EXPECT_NE(r.code, 0) << line;
    else
      EXPECT_EQ(r.code, c.code) << line << "\n" << r.err;
    EXPECT_NE(r.err.find(c.part), std::string::npos) << r.err;
  }
}

TEST_F(CommandLineTest, CheckPassesOnGoodContentAndListsEveryProblemOfBadContent) {
  Result good = RunExe({"check", "--content", Fixture("content/play")});
  EXPECT_EQ(good.code, 0) << good.err;
  EXPECT_NE(good.out.find("all valid"), std::string::npos);
  Result bad = RunExe({"check", "--content", Fixture("content/broken")});
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.err.find("scenes/bad.json: Thing: unknown component type 'NoSuchComponent'"),
            std::string::npos)
      << bad.err;
  Result shipped = RunExe({"check"});
  EXPECT_EQ(shipped.code, 0) << shipped.err;
}

TEST_F(CommandLineTest, HeadlessRunsTheBootSceneOrAnEmptyOneForNFrames) {
  Result boot = RunExe({"--headless", "--frames", "3", "--content", Fixture("content/play"),
                        "--data-dir", dir + "/data"});
  EXPECT_EQ(boot.code, 0) << boot.err;
  EXPECT_EQ(boot.err.find("running an empty scene"), std::string::npos) << boot.err;
  Result empty = RunExe(
      {"--headless", "--frames", "3", "--content", dir + "/nothing", "--data-dir", dir + "/data"});
  EXPECT_EQ(empty.code, 0) << empty.err;
  EXPECT_NE(empty.err.find("running an empty scene"), std::string::npos) << empty.err;
  Result help = RunExe({"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* word : {"run", "check", "prefs", "--headless", "--data-dir", "--seed"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
}

void WriteText(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr) << path;
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

// A boot scene that goes on to a level scene whose template is broken, as a designer's slip
// would leave it: the run stops at the failed load with the loader's message, never exits 0.
TEST_F(CommandLineTest, ALevelSceneThatFailsToLoadEndsTheRunWithTheLoadersMessage) {
  const std::string content = dir + "/content";
  WriteText(content + "/assets.json",
            R"({ "RealLevelNumber": { "type": "RealLevelNumber", "defaultValue": 1 } })");
  WriteText(content + "/scenes/boot.json", R"({ "name": "boot", "objects": [ { "name": "Boot",
    "components": { "GameResourceManager": { "realLevelNumber": "asset:RealLevelNumber" },
                    "LevelManager": { "allScenes": ["level"] }, "Loading": {} } } ] })");
  WriteText(content + "/scenes/level.json",
            R"({ "name": "level", "objects": [ { "name": "Hut", "template": "Hut" } ] })");
  WriteText(content + "/templates/Hut.json",
            R"({ "name": "Hut", "components": { "NoSuchThing": {} } })");
  const std::string dump = dir + "/dump.json";
  struct Case {
    std::vector<std::string> args;
    const char* part;
  };
  const Case cases[] = {
      {{"run", "--content", content, "--scene", "boot", "--frames", "10", "--dump", dump,
        "--data-dir", dir + "/data"},
       "run: frame 1: the scene 'level' could not be loaded"},
      {{"--headless", "--content", content, "--frames", "10", "--data-dir", dir + "/data"},
       "haulwright: frame 1: the scene 'level' could not be loaded"},
  };
  for (const Case& c : cases) {
    Result r = RunExe(c.args);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("Hut.json: Hut: unknown component type 'NoSuchThing'"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(c.part), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(dump)) << "a failed run leaves no dump";
}

// An empty --data-dir used to fall back to the player's own store in the home folder.
TEST_F(CommandLineTest, AnEmptyDataDirectoryIsRefusedAndTheHomeStoreLeftAlone) {
  const std::string home = dir + "/home";
  fs::create_directories(home);
  std::string homeVar = "HOME=" + home;
  std::vector<char*> env{homeVar.data(), nullptr};
  const std::string content = Fixture("content/play");
  struct Case {
    std::vector<std::string> args;
    int code;  // -1: the command-line parser's own
    const char* part;
  };
  const char* const refused = "--data-dir needs a directory; an empty path is refused";
  const Case cases[] = {
      {{"run", "--content", content, "--scene", "runner", "--frames", "1", "--data-dir", ""},
       2,
       refused},
      {{"run", "--content", content, "--scene", "runner", "--frames", "1", "--data-dir="},
       -1,
       "--data-dir"},
      {{"--headless", "--content", content, "--frames", "1", "--data-dir", ""}, 2, refused},
      {{"prefs", "set", "Cash", "5", "--data-dir", ""}, 2, refused},
      {{"prefs", "list", "--data-dir="}, 2, refused},
      {{"prefs", "list", "--data-dir"}, 2, "--data-dir needs a directory"},
  };
  for (const Case& c : cases) {
    Result r = RunExe(c.args, "", env.data());
    if (c.code < 0)
      EXPECT_NE(r.code, 0) << ::testing::PrintToString(c.args);
    else
      EXPECT_EQ(r.code, c.code) << ::testing::PrintToString(c.args) << r.err;
    EXPECT_NE(r.err.find(c.part), std::string::npos) << r.err;
  }
  EXPECT_TRUE(fs::is_empty(home)) << "the home folder's store was touched";
}

// Output to a device that takes nothing (/dev/full) is a failure with a message, not exit 0.
TEST_F(CommandLineTest, OutputThatCannotBeWrittenFailsTheCommand) {
  const std::string data = dir + "/data";
  ASSERT_EQ(RunExe({"prefs", "set", "Cash", "10", "--data-dir", data}).code, 0);
  const std::string content = Fixture("content/play");
  struct Case {
    std::vector<std::string> args;
    const char* part;
  };
  const Case cases[] = {
      {{"prefs", "list", "--data-dir", data}, "the output could not be written"},
      {{"prefs", "get", "Cash", "--data-dir", data}, "the output could not be written"},
      {{"run", "--content", content, "--scene", "runner", "--frames", "1", "--dump", "-",
        "--data-dir", data},
       "the dump could not be written to the standard output"},
      {{"run", "--content", content, "--scene", "runner", "--frames", "1", "--data-dir", data},
       "the progress lines could not be written"},
      {{"check", "--content", content}, "the standard output could not be written"},
  };
  for (const Case& c : cases) {
    Result r = RunExe(c.args, "/dev/full");
    EXPECT_EQ(r.code, 1) << ::testing::PrintToString(c.args) << r.err;
    EXPECT_NE(r.err.find(c.part), std::string::npos) << r.err;
  }
}

// A directory as the input script used to run as an empty script, and an endless device was
// read whole (about 2 GB) before the size cap refused it.
TEST_F(CommandLineTest, AnInputThatIsADirectoryOrEndlessIsRefused) {
  const std::string content = Fixture("content/play");
  const std::pair<std::string, const char*> cases[] = {
      {dir, "cannot be read as an input script: is a directory"},
      {"/dev/zero", "cannot be read as an input script: is larger than the 64 MiB limit"},
  };
  for (const auto& [input, part] : cases) {
    Result r = RunExe({"run", "--content", content, "--scene", "runner", "--frames", "1", "--input",
                       input, "--data-dir", dir + "/data"});
    EXPECT_EQ(r.code, 1) << input << "\n" << r.err;
    EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace hw
