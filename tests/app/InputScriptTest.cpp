/*
 * Parses short scripts of one JSON object per line and checks either the input state they give
 * frame by frame or the message a bad line earns. A script is parsed first, then applied frame by
 * frame from 0 to one InputState that is carried through the run, because what is held and where
 * the pointer stands come from earlier frames.
 */
#include <gtest/gtest.h>

#include "app/InputScript.h"

namespace hw {
namespace {

TEST(InputScript, PointerEdgesLastOneFrameAndKeysHoldUntilChanged) {
  InputScript script;
  std::vector<std::string> errors;
  // The comment line and the blank line in the middle must parse as nothing. Two events share
  // frame 4, so the release and the keys have to arrive together.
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
  // Frame 3 has no event and is applied only to keep the frames without a gap.
  script.Apply(3, in);
  script.Apply(4, in);
  EXPECT_FALSE(in.pointerDown);
  EXPECT_TRUE(in.pointerReleased);
  EXPECT_EQ(in.pointerPosition, glm::vec2(15, 25));  // an up without a position stays put
  EXPECT_TRUE(in.KeyDown(Key::W) && in.KeyDown(Key::D));
  // Nothing happens in frame 5: the release edge must be gone, while W is still held from frame 4.
  script.Apply(5, in);
  EXPECT_FALSE(in.pointerReleased);
  EXPECT_TRUE(in.KeyDown(Key::W));
  // Frame 6 names W alone, so D must keep the value it got in frame 4.
  script.Apply(6, in);
  EXPECT_FALSE(in.KeyDown(Key::W));
  EXPECT_TRUE(in.KeyDown(Key::D));
}

// Several pointer events in one frame give the edges the window's pointer gives: a press and
// its release both show, while a release followed by a new press (a quick re-tap) is a press
// alone with the finger still down at the end of the frame.
TEST(InputScript, PointerEventsWithinOneFrameMatchTheWindow) {
  struct Case {
    const char* name;
    bool downBefore;     // pointer held from frame 1
    const char* events;  // frame-2 events, in order: d = down, u = up, m = move
    bool pressed, released, down;
  };
  // The edges depend on the order within the frame. From a raised pointer "du" shows both edges
  // and ends up, while "dud" ends down and shows the press alone. A down while held or an up while
  // up changes nothing, so it gives no edge.
  const Case cases[] = {
      {"tap", false, "du", true, true, false},
      {"re-tap", true, "ud", true, false, true},
      {"re-tap and lift", true, "udu", true, true, false},
      {"tap and press again", false, "dud", true, false, true},
      {"second down while held", true, "d", false, false, true},
      {"up while up", false, "u", false, false, false},
      {"lift with a move", true, "mu", false, true, false},
  };
  for (const Case& c : cases) {
    std::string text;
    // Pressing in frame 1 leaves that press edge behind by frame 2, so an edge seen there comes
    // from the events under test.
    if (c.downBefore) text += "{\"frame\": 1, \"pointer\": \"down\", \"x\": 1, \"y\": 1}\n";
    for (const char* e = c.events; *e; ++e) {
      const char* kind = *e == 'd' ? "down" : *e == 'u' ? "up" : "move";
      // Every event gets a position, since a down without "x" and "y" is refused.
      text += std::string("{\"frame\": 2, \"pointer\": \"") + kind + "\", \"x\": 5, \"y\": 6}\n";
    }
    InputScript script;
    std::vector<std::string> errors;
    ASSERT_TRUE(script.Parse(text, "in.jsonl", errors)) << c.name;
    InputState in;
    script.Apply(0, in);
    script.Apply(1, in);
    script.Apply(2, in);
    EXPECT_EQ(in.pointerPressed, c.pressed) << c.name;
    EXPECT_EQ(in.pointerReleased, c.released) << c.name;
    EXPECT_EQ(in.pointerDown, c.down) << c.name;
    // A frame without events drops both edges but leaves the pointer held or up as it was.
    script.Apply(3, in);
    EXPECT_FALSE(in.pointerPressed || in.pointerReleased) << c.name;
    EXPECT_EQ(in.pointerDown, c.down) << c.name;
  }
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
      {"{\"frame\": 1, \"pointer\": \"down\", \"x\": 1e308, \"y\": 1}",
       "\"x\" is 1e+308: a position is pixels from -100000 to 100000"},
      {"{\"frame\": 1, \"pointer\": \"move\", \"x\": 5, \"y\": -1e308}", "\"y\" is -1e+308"},
      {"{\"frame\": 1, \"pointer\": \"up\", \"x\": 100001, \"y\": 0}", "\"x\" is 100001"},
  };
  for (const Case& c : cases) {
    InputScript script;
    std::vector<std::string> errors;
    // The leading newline puts the bad line second, so the expected "in.jsonl:2: " also proves
    // that blank lines are counted.
    EXPECT_FALSE(script.Parse(std::string("\n") + c.line + "\n", "in.jsonl", errors));
    ASSERT_FALSE(errors.empty()) << c.line;
    EXPECT_EQ(errors[0].rfind("in.jsonl:2: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.part), std::string::npos) << errors[0];
  }
  InputScript script;
  std::vector<std::string> errors;
  // Each line is valid alone; only the step back from 5 to 4 is refused. Equal frames are fine, as
  // the first test shows.
  EXPECT_FALSE(
      script.Parse("{\"frame\": 5, \"keys\": {}}\n{\"frame\": 4, \"keys\": {}}\n", "in", errors));
  EXPECT_NE(errors.at(0).find("frame 4 comes after frame 5"), std::string::npos);
}

// Off the screen is a position; only what no screen has is refused.
TEST(InputScript, PositionsOffTheScreenAreKept) {
  InputScript script;
  std::vector<std::string> errors;
  // -100000 is the limit itself and is still accepted. Both numbers are exact as floats, so they
  // can be compared with plain equality.
  ASSERT_TRUE(script.Parse(
      "{\"frame\": 0, \"pointer\": \"down\", \"x\": -100000, \"y\": 99999.5}\n", "in", errors))
      << ::testing::PrintToString(errors);
  InputState input;
  script.Apply(0, input);
  EXPECT_EQ(input.pointerPosition, glm::vec2(-100000.0f, 99999.5f));
}

}  // namespace
}  // namespace hw
