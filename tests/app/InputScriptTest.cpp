#include <gtest/gtest.h>

#include "app/InputScript.h"

namespace hw {
namespace {

TEST(InputScript, PointerEdgesLastOneFrameAndKeysHoldUntilChanged) {
  InputScript script;
  std::vector<std::string> errors;
  ASSERT_TRUE(script.Parse(R"(# comment
{"frame": 1, "pointer": "down", "x": 10, "y": 20}
{"frame": 2, "pointer": "move", "x": 15, "y": 25}

{"frame": 4, "pointer": "up"}
{"frame": 4, "keys": {"W": true, "D": true}}
{"frame": 6, "keys": {"W": false}}
)",
                           "in.jsonl", errors));
  InputState in;
  script.Apply(0, in);
  EXPECT_FALSE(in.pointerDown);
  script.Apply(1, in);
  EXPECT_TRUE(in.pointerDown && in.pointerPressed);
  EXPECT_EQ(in.pointerPosition, glm::vec2(10, 20));
  script.Apply(2, in);
  EXPECT_TRUE(in.pointerDown);
  EXPECT_FALSE(in.pointerPressed);
  EXPECT_EQ(in.pointerPosition, glm::vec2(15, 25));
  script.Apply(3, in);
  script.Apply(4, in);
  EXPECT_FALSE(in.pointerDown);
  EXPECT_TRUE(in.pointerReleased);
  EXPECT_EQ(in.pointerPosition, glm::vec2(15, 25));  // an up without a position stays put
  EXPECT_TRUE(in.KeyDown(Key::W) && in.KeyDown(Key::D));
  script.Apply(5, in);
  EXPECT_FALSE(in.pointerReleased);
  EXPECT_TRUE(in.KeyDown(Key::W));
  script.Apply(6, in);
  EXPECT_FALSE(in.KeyDown(Key::W));
  EXPECT_TRUE(in.KeyDown(Key::D));
}

TEST(InputScript, BadLinesAreNamedByFileAndLine) {
  struct Case {
    const char* line;
    const char* part;
  };
  const Case cases[] = {
      {"{\"frame\": 1, \"pointer\": \"tap\", \"x\": 1, \"y\": 1}", "\"down\", \"move\" or \"up\""},
      {"{\"pointer\": \"down\", \"x\": 1, \"y\": 1}", "needs \"frame\""},
      {"{\"frame\": -1, \"keys\": {}}", "needs \"frame\""},
      {"{\"frame\": 1, \"pointer\": \"down\"}", "need \"x\" and \"y\""},
      {"{\"frame\": 1, \"pointer\": \"down\", \"x\": 1}", "both \"x\" and \"y\""},
      {"{\"frame\": 1, \"keys\": {\"Q\": true}}", "\"Q\" must be one of W, A, S, D"},
      {"{\"frame\": 1, \"keys\": {\"W\": 1}}", "\"W\" must be one of W, A, S, D"},
      {"{\"frame\": 1}", "either \"pointer\" or \"keys\""},
      {"{\"frame\": 1, \"keys\": {}, \"speed\": 2}", "unknown key \"speed\""},
      {"frame 1 down", "not a JSON object"},
      {"[[[[[[[[1]]]]]]]]", "nested too deeply"},
  };
  for (const Case& c : cases) {
    InputScript script;
    std::vector<std::string> errors;
    EXPECT_FALSE(script.Parse(std::string("\n") + c.line + "\n", "in.jsonl", errors));
    ASSERT_FALSE(errors.empty()) << c.line;
    EXPECT_EQ(errors[0].rfind("in.jsonl:2: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.part), std::string::npos) << errors[0];
  }
  InputScript script;
  std::vector<std::string> errors;
  EXPECT_FALSE(
      script.Parse("{\"frame\": 5, \"keys\": {}}\n{\"frame\": 4, \"keys\": {}}\n", "in", errors));
  EXPECT_NE(errors.at(0).find("frame 4 comes after frame 5"), std::string::npos);
}

}  // namespace
}  // namespace hw
