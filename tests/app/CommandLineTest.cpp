// The haulwright executable, run as a player or a tester would run it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <glm/glm.hpp>
#include <regex>
#include <string>
#include <vector>

#include "platform/content/ContentLoader.h"

// Starts the built program as a child process and judges it from outside, by its exit code, its
// two output streams and the files it leaves. RunExe does the spawning and hands back a Result;
// RunWindow goes through it with an environment that selects SDL's offscreen and dummy drivers.
// The tests share the CommandLineTest fixture, whose private folder holds the stores, scripts,
// recordings and dumps of one test. Where two runs are compared, they get separate data
// directories, so that what one run stores cannot reach the other. Larger checks parse the JSON
// dump and look objects up by their path.
extern char** environ;

namespace hw {
namespace {

namespace fs = std::filesystem;

// What one child process left behind. The code stays -1 when the process could not be spawned, a
// value no exit status can have, so a check for 0, 1 or 2 then fails.
struct Result {
  int code = -1;
  std::string out, err;
};

// Runs the executable with `args` (no shell), capturing both streams; `stdoutPath` (when
// given) receives the standard output instead, and `env` replaces the environment.
Result RunExe(const std::vector<std::string>& args, const std::string& stdoutPath = "",
              char** env = environ, const std::string& exe = HW_EXE) {
  // The process id keeps test binaries running at the same time apart, and the counter does so for
  // successive runs within one binary, so two runs do not write to the same capture files.
  static int counter = 0;
  std::string base =
      ::testing::TempDir() + "hw_cli_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
  std::string outPath = base + ".out", errPath = base + ".err";
  // The strings are complete before their addresses are taken below; appending to this vector
  // afterwards could move them and leave argv pointing at freed memory. By convention the
  // executable's own path is the first argument.
  std::vector<std::string> full{exe};
  full.insert(full.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : full) argv.push_back(a.data());
  // posix_spawn takes no count: it finds the end of the argument list by this null entry.
  argv.push_back(nullptr);
  // These actions run in the child before the program starts, so descriptors 1, 2 and 0 are
  // already redirected when its main begins, while the test's own streams stay as they are.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1,
                                   stdoutPath.empty() ? outPath.c_str() : stdoutPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // With /dev/null as its standard input, a child that reads from it meets the end of file at once
  // instead of waiting on the terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  Result r;
  pid_t pid = 0;
  // posix_spawn returns an error number rather than setting errno, so 0 means the child exists. It
  // takes the path as given, without searching PATH, and passes on exactly the environment in
  // `env`.
  if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), env) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A normal exit gives its own status; death by a signal is reported as shells do, as 128 plus
    // the signal number. An abort (signal 6) gives 134, so a crash is not mistaken for the
    // expected codes 1 and 2.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  // The child has ended by now, so both files are complete. With a `stdoutPath` the .out file was
  // not created and its text has to be looked for at that path instead.
  ReadTextFile(outPath, r.out);
  ReadTextFile(errPath, r.err);
  // Removing a file that does not exist returns false and does not throw, so this also holds for
  // runs whose output went to `stdoutPath`.
  fs::remove(outPath);
  fs::remove(errPath);
  return r;
}

std::string Fixture(const std::string& rel) {
  return std::string(HW_FIXTURES_DIR) + "/" + rel;
}

// Gives a test a folder of its own, named after the process and the test, so tests run in parallel
// by separate processes do not share stores or dumps.
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = ::testing::TempDir() + "hw_cli_" + std::to_string(getpid()) + "_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Process ids are reused, so a folder of the same name may remain from a run that was cut
    // short; it is emptied first, or an old store or dump could decide the result.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string dir;
};

TEST_F(CommandLineTest, RunnerGivesByteIdenticalDumpsForTheSameSceneSeedAndInput) {
  std::string dumps[2];
  // Both passes use the same arguments except for the dump and the data directory. A shared
  // directory would let the second run start from what the first one stored.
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
  // Compared as text and not as parsed JSON, so differences in key order or number formatting
  // count too.
  EXPECT_EQ(dumps[0], dumps[1]);
  Json j = Json::parse(dumps[0]);
  EXPECT_EQ(j["scene"], "runner");
  EXPECT_EQ(j["frames"], 700);
  // 700 frames of 0.02 s make 14 s; the tolerance is there because 0.02 has no exact binary form
  // and summing it may drift slightly.
  EXPECT_NEAR(j["time"].get<double>(), 14.0, 1e-6);
  EXPECT_TRUE(j["store"].is_object());
  ASSERT_EQ(j["objects"].size(), 4u);
  const Json& lamp = j["objects"][0];
  EXPECT_EQ(lamp["path"], "Lamp (1)");
  EXPECT_EQ(lamp["position"], Json::parse("[1, 2, 3]"));
  EXPECT_EQ(lamp["components"]["Animator"]["controller"], "asset:LampController");
  EXPECT_EQ(lamp["components"]["AnimationPlayer"]["speed"], 0.5);
  // An exact comparison on purpose: a float 1.7 widened to double would read about 1.70000005 and
  // fail, whereas 0.5 above is exact in either type.
  EXPECT_EQ(j["objects"][1]["components"]["Animator"]["speed"], 1.7);  // printed as written
  EXPECT_EQ(j["objects"][3]["path"], "Row/Lamp (3)");
  EXPECT_EQ(j["objects"][3]["active"], false);
}

TEST_F(CommandLineTest, DumpListsTheStoreThatPrefsWrote) {
  std::string data = dir + "/data";
  // The value begins with a dash, so this also checks that it is taken as a value and not as an
  // option. No shell is involved, so "a b" in the next command arrives as one argument.
  ASSERT_EQ(RunExe({"prefs", "set", "PlayerMoney", "-3", "--data-dir", data}).code, 0);
  ASSERT_EQ(RunExe({"prefs", "set", "Name", "a b", "--data-dir", data}).code, 0);
  Result r = RunExe({"run", "--content", Fixture("content/play"), "--scene", "runner", "--frames",
                     "1", "--dump", "-", "--data-dir", data});
  ASSERT_EQ(r.code, 0) << r.err;
  // Parsing throws on any text besides the JSON document, so this line also proves that a dump to
  // "-" has the standard output to itself.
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
  // Code 1 stands for content or input that fails to load, and 2 for an option whose value is
  // unusable. A negative code means that some failure is expected but its number is the parsing
  // library's choice.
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
    // Joins the arguments so that a failing check shows which command it was about.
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
  // Without --content the command checks the content the executable finds by itself, so this run
  // covers the game's own scenes and not a fixture.
  Result shipped = RunExe({"check"});
  EXPECT_EQ(shipped.code, 0) << shipped.err;
}

TEST_F(CommandLineTest, HeadlessRunsTheBootSceneOrAnEmptyOneForNFrames) {
  Result boot = RunExe({"--headless", "--frames", "3", "--content", Fixture("content/play"),
                        "--data-dir", dir + "/data"});
  EXPECT_EQ(boot.code, 0) << boot.err;
  // The message about an empty scene must be absent here and present below: both runs exit with 0,
  // so the exit code alone would not tell whether the boot scene was found.
  EXPECT_EQ(boot.err.find("running an empty scene"), std::string::npos) << boot.err;
  fs::create_directories(dir + "/nothing");
  Result empty = RunExe(
      {"--headless", "--frames", "3", "--content", dir + "/nothing", "--data-dir", dir + "/data"});
  EXPECT_EQ(empty.code, 0) << empty.err;
  EXPECT_NE(empty.err.find("running an empty scene"), std::string::npos) << empty.err;
  Result help = RunExe({"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* word : {"run", "check", "prefs", "--headless", "--data-dir", "--seed"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
}

// Creates the parent folders as needed and replaces an existing file. The fatal assertion requires
// a void function and leaves just this one: the calling test goes on after a failure to open.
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
  // Builds the smallest content that reaches the fault late: the boot scene loads, its level list
  // names `level`, and that scene needs the Hut template, which has an unknown component. The
  // start thus succeeds and the failure comes at the scene change in frame 1.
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
  // The same content through both ways of running. The second case names no scene and gets to the
  // boot scene by itself; the prefix of the message, `run:` or `haulwright:`, tells the two apart.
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
    // The loader's own message has to come through as well, since it names the template file and
    // the component a designer must correct.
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
  // The child's whole environment is this HOME, so a store placed by the home folder would land in
  // the test's empty one. The entry points into `homeVar`, which therefore has to outlive the
  // runs.
  std::vector<char*> env{homeVar.data(), nullptr};
  const std::string content = Fixture("content/play");
  struct Case {
    std::vector<std::string> args;
    int code;  // -1: the command-line parser's own
    const char* part;
  };
  const char* const refused = "--data-dir needs a directory; an empty path is refused";
  // An empty path can be given as a separate empty argument or as `--data-dir=`, and the last case
  // leaves the value out altogether. `run` answers the `=` form with the parser's own error, hence
  // -1, while the `prefs` cases expect 2 throughout.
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
  // Something must be in the store first: the listing and the lookup need text to print, because a
  // write to /dev/full can fail only if there is something to write.
  ASSERT_EQ(RunExe({"prefs", "set", "Cash", "10", "--data-dir", data}).code, 0);
  const std::string content = Fixture("content/play");
  struct Case {
    std::vector<std::string> args;
    const char* part;
  };
  // The two `run` cases differ in what goes to the standard output: with `--dump -` it is the
  // dump, without it the progress lines, and each has its own message.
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
    // Opening /dev/full succeeds and writing to it reports a full disk. Errors are still captured
    // in a file, so the message can be read.
    Result r = RunExe(c.args, "/dev/full");
    EXPECT_EQ(r.code, 1) << ::testing::PrintToString(c.args) << r.err;
    EXPECT_NE(r.err.find(c.part), std::string::npos) << r.err;
  }
}

// A directory as the input script used to run as an empty script, and an endless device was
// read whole (about 2 GB) before the size cap refused it.
TEST_F(CommandLineTest, AnInputThatIsADirectoryOrEndlessIsRefused) {
  const std::string content = Fixture("content/play");
  // Neither input can be judged by whether it opens: a directory can be opened for reading, and
  // /dev/zero has no end, so the reader has to stop by itself at its limit.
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

// What the play command is given is checked before anything runs: a negative frame count used
// to play for ever, and a content folder that is not there used to play an empty scene.
TEST_F(CommandLineTest, TheVersionAndWhatPlayIsGivenAreAnsweredBeforeAnythingRuns) {
  const std::string file = dir + "/a-file";
  WriteText(file, "not a folder");
  const std::string missing = dir + "/missing";
  const std::string data = dir + "/data";
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string part;  // in the standard output for code 0, else in the error output
  };
  // In the missing-folder case the expected text ends with a line break, which shows that nothing
  // follows it; the next case expects the added remark that the path is a file.
  const Case cases[] = {
      {{"--version"}, 0, "haulwright "},
      {{"--headless", "--frames", "-5", "--data-dir", data}, 2, "--frames must not be negative"},
      {{"--headless", "--frames", "3", "--content", missing, "--data-dir", data},
       1,
       "--content " + missing + ": no such content folder\n"},
      {{"--headless", "--frames", "3", "--content", file, "--data-dir", data},
       1,
       "--content " + file + ": no such content folder (it is a file)"},
      {{"run", "--scene", "clearing", "--frames", "3", "--content", missing, "--data-dir", data},
       1,
       "run: --content " + missing + ": no such content folder"},
      {{"check", "--content", missing}, 1, missing + ": no such content folder"},
  };
  for (const Case& c : cases) {
    Result r = RunExe(c.args);
    EXPECT_EQ(r.code, c.code) << ::testing::PrintToString(c.args) << r.err;
    const std::string& where = c.code == 0 ? r.out : r.err;
    EXPECT_NE(where.find(c.part), std::string::npos) << ::testing::PrintToString(c.args) << where;
  }
  const std::string version = RunExe({"--version"}).out;
  // regex_match has to cover the whole text, so the output must be exactly one line: the name,
  // three numbers separated by dots, and a line break.
  EXPECT_TRUE(std::regex_match(version, std::regex("haulwright [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version;
  // The headless and `run` cases were given this data directory, so a store file in it would mean
  // that one of them got as far as opening it before refusing.
  EXPECT_FALSE(fs::exists(data + "/prefs.sqlite")) << "a refused command opened the store";
}

// The executable takes its content from beside itself, as the install step lays it out, not
// from the source tree it was built in.
TEST_F(CommandLineTest, TheExecutableFindsItsContentBesideItselfWhereverItIs) {
  // Lays out an install tree in the test's folder: the program in bin and its content in
  // share/haulwright. Copying the file keeps its permissions, so the copy can be run.
  const std::string tree = dir + "/prefix";
  fs::create_directories(tree + "/bin");
  fs::create_directories(tree + "/share/haulwright");
  const std::string exe = tree + "/bin/haulwright";
  fs::copy_file(HW_EXE, exe);
  fs::copy(Fixture("content/play"), tree + "/share/haulwright/content",
           fs::copy_options::recursive);
  Result found = RunExe({"check"}, "", environ, exe);
  EXPECT_EQ(found.code, 0) << found.err;
  // The output names the folder that was used, which is what proves the point: exit code 0 alone
  // could also come from content found elsewhere.
  EXPECT_NE(found.out.find("haulwright check: " + tree + "/share/haulwright/content: "),
            std::string::npos)
      << found.out;
  Result help = RunExe({"--help"}, "", environ, exe);
  EXPECT_NE(help.out.find(tree + "/share/haulwright/content"), std::string::npos) << help.out;

  // With the content gone but the program still in place, both commands must fail and name the
  // expected folder. Falling back to the source tree would make them succeed here and go
  // unnoticed.
  fs::remove_all(tree + "/share");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"check"},
        {"--headless", "--frames", "1", "--data-dir", dir + "/data"}}) {
    Result lost = RunExe(args, "", environ, exe);
    EXPECT_EQ(lost.code, 1) << lost.err;
    EXPECT_NE(lost.err.find("the game's content is not where it belongs beside the executable (" +
                            tree + "/share/haulwright/content)"),
              std::string::npos)
        << lost.err;
    EXPECT_NE(lost.err.find("--content DIR"), std::string::npos) << lost.err;
  }
}

// The environment of a window run on SDL's offscreen driver.
std::vector<std::string> OffscreenEnvironment() {
  // Copies the test's environment except for the three variables set below. A name listed twice
  // would leave it to the child's lookup which value counts, and a caller's own SDL_VIDEODRIVER
  // could win.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    // rfind with position 0 gives 0 when the entry starts with the name and npos, which is
    // nonzero, otherwise. PATH=... passes the three tests and is kept; SDL_AUDIODRIVER=x yields 0
    // in the second and is dropped.
    if (entry.rfind("SDL_VIDEODRIVER=", 0) && entry.rfind("SDL_AUDIODRIVER=", 0) &&
        entry.rfind("ASAN_OPTIONS=", 0))
      env.push_back(entry);
  }
  // the GL driver's own allocations outlive the run: not ours to report
  for (const char* mine :
       {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"})
    env.push_back(mine);
  return env;
}

Result RunWindow(const std::vector<std::string>& args) {
  // The pointers collected below refer to these strings. RunExe waits for the child before
  // returning, so a local vector lives long enough.
  std::vector<std::string> env = OffscreenEnvironment();
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  return RunExe(args, "", envp.data());
}

// Finds the first object with this path by a linear search, or gives null. The result points into
// `dump`, so the parsed document must be a variable that outlives it, not a temporary.
const Json* ObjectAt(const Json& dump, const std::string& path) {
  for (const Json& o : dump["objects"])
    if (o.value("path", "") == path) return &o;
  return nullptr;
}

// tests/scenarios/keys_drive.jsonl in the window: the keys drive the truck through the pad, the
// run is recorded, and `run` replays the recording to the same dump, byte for byte.
TEST_F(CommandLineTest, AWindowRunRecordedAndReplayedGivesTheSameDump) {
  const std::string script = std::string(HW_FIXTURES_DIR) + "/../scenarios/keys_drive.jsonl";
  const std::string record = dir + "/session.jsonl";
  const std::string windowDump = dir + "/window.json", replayDump = dir + "/replay.json";
  Result window =
      RunWindow({"--scene", "clearing", "--frames", "160", "--input", script, "--record", record,
                 "--dump", windowDump, "--data-dir", dir + "/window"});
  ASSERT_EQ(window.code, 0) << window.err;
  // The replay reads the recorded pointer events instead of the key script, and needs no window.
  // Neither run is given a seed or a size, so both rely on the same defaults, which the recording
  // is checked to name below.
  Result replay = RunExe({"run", "--scene", "clearing", "--frames", "160", "--input", record,
                          "--dump", replayDump, "--data-dir", dir + "/replay"});
  ASSERT_EQ(replay.code, 0) << replay.err;
  std::string windowText, replayText, recorded;
  ASSERT_TRUE(ReadTextFile(windowDump, windowText));
  ASSERT_TRUE(ReadTextFile(replayDump, replayText));
  ASSERT_TRUE(ReadTextFile(record, recorded));
  EXPECT_EQ(windowText, replayText);
  EXPECT_NE(recorded.find("# end: 160 frames;"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("haulwright run --scene clearing --seed 1 --size 720x1280 --frames 160"),
            std::string::npos)
      << recorded;

  // what the player saw: the truck drove up its lane and off to the right, and stopped
  Result still = RunExe({"run", "--scene", "clearing", "--frames", "160", "--dump",
                         dir + "/still.json", "--data-dir", dir + "/still"});
  ASSERT_EQ(still.code, 0) << still.err;
  std::string stillText;
  ASSERT_TRUE(ReadTextFile(dir + "/still.json", stillText));
  const Json driven = Json::parse(windowText), parked = Json::parse(stillText);
  const Json* truck = ObjectAt(driven, "Truck");
  const Json* start = ObjectAt(parked, "Truck");
  ASSERT_TRUE(truck && start);
  // Index 2 is z, the way up the lane, and index 0 is x, to the right. Asking for more than 5 and
  // 1 units shows that both keys took effect without fixing the exact path.
  EXPECT_GT((*truck)["position"][2].get<double>() - (*start)["position"][2].get<double>(), 5.0);
  EXPECT_GT((*truck)["position"][0].get<double>() - (*start)["position"][0].get<double>(), 1.0);
  // At 720x1280 the press belongs at half the width, 360, and three tenths of the height, 384.
  EXPECT_NE(recorded.find("{\"frame\":30,\"pointer\":\"down\",\"x\":360,\"y\":384}"),
            std::string::npos)
      << "W pressed the finger low in the middle of the screen\n"
      << recorded;
}

// A drag that goes far to the right, in fractions of a `size` screen: tap to start, press low
// in the middle, slide out past the pad's ring and hold.
std::string FarDrag(glm::ivec2 size) {
  // Turns fractions into pixels, so the same gesture scales with the screen: (0.5, 0.3) is (360,
  // 384) at 720x1280 and (540, 576) at 1080x1920.
  auto at = [size](float fx, float fy) {
    return ", \"x\": " + std::to_string(fx * size.x) + ", \"y\": " + std::to_string(fy * size.y);
  };
  std::string text = "{\"frame\": 10, \"pointer\": \"down\"" + at(0.5f, 0.5f) + "}\n" +
                     "{\"frame\": 12, \"pointer\": \"up\"" + at(0.5f, 0.5f) + "}\n" +
                     "{\"frame\": 30, \"pointer\": \"down\"" + at(0.5f, 0.3f) + "}\n";
  // Ten moves of 0.03 of the width in frames 31 to 40 take the finger from 0.5 to 0.8, which is
  // 360 to 576 pixels on a 720 wide screen. No "up" follows, so the handle is still pushed out
  // when the run ends at frame 60.
  for (int k = 1; k <= 10; ++k)
    text += "{\"frame\": " + std::to_string(30 + k) + ", \"pointer\": \"move\"" +
            at(0.5f + 0.03f * k, 0.3f) + "}\n";
  return text;
}

// A level started directly at a size other than 720x1280 takes the drag's scale and the pad's
// reach from that screen: the handle stops at the ring's rim, as on the usual screen.
TEST_F(CommandLineTest, ALevelStartedAtAnotherSizeMeasuresThePadOnThatScreen) {
  struct Case {
    const char* what;
    glm::ivec2 size;
    bool window;
  };
  // The first case is the reference for the other two. The three sizes have the same 9:16 shape,
  // so the screens differ in scale alone and the handle's place can be compared directly.
  const Case cases[] = {{"run at 720x1280", {720, 1280}, false},
                        {"run at 1080x1920", {1080, 1920}, false},
                        {"the window at 540x960", {540, 960}, true}};
  Json handles[3];
  for (int i = 0; i < 3; ++i) {
    const Case& c = cases[i];
    const std::string size = std::to_string(c.size.x) + "x" + std::to_string(c.size.y);
    const std::string script = dir + "/drag" + size + ".jsonl", dump = dir + "/" + size + ".json";
    WriteText(script, FarDrag(c.size));
    const std::vector<std::string> common = {
        "--scene", "clearing", "--frames", "60", "--input",    script,
        "--dump",  dump,       "--size",   size, "--data-dir", dir + "/data" + size};
    std::vector<std::string> args = common;
    // The options are the same either way; the subcommand in front is what makes it a run without
    // a window.
    if (!c.window) args.insert(args.begin(), "run");
    Result r = c.window ? RunWindow(args) : RunExe(args);
    ASSERT_EQ(r.code, 0) << c.what << "\n" << r.err;
    std::string text;
    ASSERT_TRUE(ReadTextFile(dump, text)) << c.what;
    const Json state = Json::parse(text);
    const Json* handle = ObjectAt(state, "Controls/JoyPad/Handle");
    ASSERT_TRUE(handle) << c.what;
    handles[i] = (*handle)["components"]["RectTransform"]["anchoredPosition"];
    // Guards the comparison below: handles that had not moved at all would agree with one another
    // and let it pass.
    EXPECT_GT(handles[i][0].get<double>(), 30.0) << c.what << ": the handle pushed right";
  }
  for (int i = 1; i < 3; ++i) {
    // Half a unit allows for rounding in the pixel positions. A reach measured on the wrong screen
    // would shift the handle by a share of its travel.
    EXPECT_NEAR(handles[i][0].get<double>(), handles[0][0].get<double>(), 0.5) << cases[i].what;
    EXPECT_NEAR(handles[i][1].get<double>(), handles[0][1].get<double>(), 0.5) << cases[i].what;
  }
}

// The autopilot asked for some levels with --report-every 0: a line per level won, then the
// summary (as scripts/play.sh shows a cycle of the levels without a display).
TEST_F(CommandLineTest, TheAutopilotCanSayOnlyTheLevelsWonAndASummary) {
  Result r = RunExe({"--headless", "--autopilot", "--levels", "2", "--report-every", "0",
                     "--data-dir", dir + "/data"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> lines;
  // Splits the output at line breaks. With no break left, substr takes the rest and `at` moves to
  // the end, which stops the loop; a final break adds no empty entry, so "a\nb\n" gives two lines.
  for (size_t at = 0; at < r.out.size();) {
    const size_t end = r.out.find('\n', at);
    lines.push_back(r.out.substr(at, end - at));
    at = end == std::string::npos ? r.out.size() : end + 1;
  }
  // Exactly two level lines and the summary: a periodic report or other chatter would raise the
  // count. It is fatal because the checks below index these three entries.
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[0].rfind("autopilot: level 1 (clearing) won in ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("; money "), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].rfind("autopilot: level 2 (quarry) won in ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("autopilot: all 2 levels won: ", 0), 0u) << lines[2];
  EXPECT_NE(lines[2].find(" s of game time ("), std::string::npos) << lines[2];
  EXPECT_NE(lines[2].find("); money "), std::string::npos) << lines[2];
}

}  // namespace
}  // namespace hw
