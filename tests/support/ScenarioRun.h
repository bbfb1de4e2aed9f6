#pragma once
// The fixture of the tests that replay scripts through the `haulwright` executable on the shipped
// content and read its dump: a folder of the test's own, the executable run in it without a
// shell, and lookups into the dump.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/Spawn.h"

namespace hw::test {

class ScenarioRun : public ::testing::Test {
 protected:
  using Json = nlohmann::json;

  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = ::testing::TempDir() + "hw_" + info->test_suite_name() + "_" + std::to_string(getpid()) +
          "_" + info->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A script of tests/scenarios by its file name.
  static std::string Script(const std::string& name) {
    return std::string(HW_FIXTURES_DIR) + "/../scenarios/" + name;
  }

  // The executable with `args`; its standard error is kept in `err`. Its exit code.
  int Exe(std::vector<std::string> args) {
    args.insert(args.begin(), HW_EXE);
    const std::string errPath = dir + "/err.txt";
    const int code = Spawn(args, errPath);
    err = ReadFile(errPath);
    return code;
  }
  // `haulwright run` on `scene` for `frames` frames, with the script `script` of tests/scenarios
  // (none when empty), the store in the folder `data` of this test; expects it to succeed and
  // answers its dump (a discarded value when there is none).
  Json RunScene(const std::string& scene, int frames, const std::string& script = "",
                const std::string& data = "data") {
    return Json::parse(RunSceneText(scene, frames, script, data), nullptr, false);
  }
  // The same, answering the dump's text (empty when there is none).
  std::string RunSceneText(const std::string& scene, int frames, const std::string& script = "",
                           const std::string& data = "data") {
    const std::string dump = dir + "/out.json";
    std::vector<std::string> args = {
        "run",    "--scene", scene,        "--frames",      std::to_string(frames),
        "--dump", dump,      "--data-dir", dir + "/" + data};
    if (!script.empty()) {
      args.push_back("--input");
      args.push_back(Script(script));
    }
    std::filesystem::remove(dump);
    EXPECT_EQ(Exe(args), 0) << err;
    return ReadFile(dump);
  }

  // The dumped object at `path`; null when there is none.
  static const Json* Find(const Json& dump, const std::string& path) {
    if (!dump.is_object() || !dump.contains("objects")) return nullptr;
    for (const Json& o : dump["objects"])
      if (o.value("path", "") == path) return &o;
    return nullptr;
  }
  // The same, as a failure of the test when there is none.
  static const Json& Object(const Json& dump, const std::string& path) {
    static const Json none = Json::object();
    const Json* o = Find(dump, path);
    if (!o) ADD_FAILURE() << "no object " << path;
    return o ? *o : none;
  }
  static bool Active(const Json& dump, const std::string& path) {
    return Object(dump, path).value("active", false);
  }

  std::string dir, err;
};

}  // namespace hw::test
