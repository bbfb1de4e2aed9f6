// The recording of a session's input read back by the scenario runner's script: frame by frame
// the replay's input state is the one that was recorded, edges included.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "platform/content/ContentLoader.h"
#include "platform/services/Input.h"

namespace hw {
namespace {

// One frame of input as a device leaves it.
struct Step {
  bool down, pressed, released;
  glm::vec2 at;
  bool w = false, d = false;
};

std::string Record(const std::vector<Step>& steps, InputRecorder& recorder) {
  InputRecorder::Session session;
  session.scene = "clearing";
  session.seed = 7;
  session.version = "test";
  recorder.Begin(session);
  for (size_t f = 0; f < steps.size(); ++f) {
    const Step& s = steps[f];
    InputState in;
    in.pointerDown = s.down;
    in.pointerPressed = s.pressed;
    in.pointerReleased = s.released;
    in.pointerPosition = s.at;
    in.keys[static_cast<int>(Key::W)] = s.w;
    in.keys[static_cast<int>(Key::D)] = s.d;
    recorder.Frame(static_cast<int>(f), in);
  }
  std::string error;
  EXPECT_TRUE(recorder.End(static_cast<int>(steps.size()), &error)) << error;
  return recorder.Text();
}

TEST(InputRecorder, AReplayOfTheRecordingSeesEveryFrameAsItWasRecorded) {
  const float third = 1.0f / 3.0f;
  const std::vector<Step> steps = {
      {false, false, false, {10, 10}},
      {true, true, false, {100.25f, 200.5f}},       // a press
      {true, false, false, {101.0f + third, 202}},  // a move whose float needs nine digits
      {true, false, false, {101.0f + third, 202}},  // resting
      {false, false, true, {120, 230}},             // a release where the finger went
      {false, true, true, {300, 400}},              // a press and its release in one frame
      {true, true, false, {50, 60}},                // pressed again
      {true, true, false, {70, 80}, true},          // a release and a new press in one frame
      {true, false, false, {75, 85}, true, true},
      {false, false, true, {75, 85}, false, true},
      {false, false, false, {640, 10}},  // the mouse moving, up: not needed
      {false, false, false, {640, 10}},
  };
  InputRecorder recorder;
  const std::string text = Record(steps, recorder);
  InputScript script;
  std::vector<std::string> errors;
  ASSERT_TRUE(script.Parse(text, "recording.jsonl", errors)) << ::testing::PrintToString(errors);
  InputState replay;
  for (size_t f = 0; f < steps.size(); ++f) {
    script.Apply(static_cast<int>(f), replay);
    const Step& s = steps[f];
    const std::string at = "frame " + std::to_string(f);
    EXPECT_EQ(replay.pointerDown, s.down) << at;
    EXPECT_EQ(replay.pointerPressed, s.pressed) << at;
    EXPECT_EQ(replay.pointerReleased, s.released) << at;
    if (s.down || s.pressed || s.released) {
      EXPECT_EQ(replay.pointerPosition, s.at) << at;
    }
    EXPECT_EQ(replay.KeyDown(Key::W), s.w) << at;
    EXPECT_EQ(replay.KeyDown(Key::D), s.d) << at;
  }
  // the comments say how to replay it, with the frame count on the last line
  EXPECT_EQ(text.rfind("# Haulwright test: ", 0), 0u) << text;
  const std::string last = text.substr(text.rfind('#'));
  EXPECT_NE(last.find("# end: 12 frames"), std::string::npos) << last;
  EXPECT_NE(last.find("haulwright run --scene clearing --seed 7 --size 720x1280 --frames 12 "
                      "--input FILE"),
            std::string::npos)
      << last;
  EXPECT_EQ(text.find("\"frame\":11"), std::string::npos) << "no event for a pointer that is up";
}

TEST(InputRecorder, AFileIsWrittenWholeAndAPlaceThatTakesNoFileIsRefused) {
  const std::string dir = ::testing::TempDir() + "hw_recorder_" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  {
    InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(dir + "/session.jsonl", &error)) << error;
    std::vector<Step> steps;
    for (int f = 0; f < 5000; ++f)  // more than is kept before a write
      steps.push_back({true, f == 0, false, {float(f % 700), float(f / 7)}});
    const std::string kept = Record(steps, recorder);
    EXPECT_TRUE(kept.empty()) << "all of it is in the file";
    std::string text;
    ASSERT_TRUE(ReadTextFile(dir + "/session.jsonl", text));
    InputScript script;
    std::vector<std::string> errors;
    EXPECT_TRUE(script.Parse(text, "session.jsonl", errors));
    EXPECT_EQ(script.Events().size(), 5000u);
    EXPECT_NE(text.find("# end: 5000 frames; 5000 events."), std::string::npos);
  }
  {
    InputRecorder recorder;
    std::string error;
    EXPECT_FALSE(recorder.Open(dir + "/no/such/folder/session.jsonl", &error));
    EXPECT_NE(error.find("session.jsonl: the recording cannot be written: "), std::string::npos)
        << error;
    EXPECT_FALSE(recorder.Open(dir, &error)) << "a folder is no file";
  }
  {
    InputRecorder recorder;  // a device that takes nothing: the end says so
    std::string error;
    ASSERT_TRUE(recorder.Open("/dev/full", &error)) << error;
    recorder.Begin(InputRecorder::Session());
    recorder.Frame(0, InputState());
    EXPECT_FALSE(recorder.End(1, &error));
    EXPECT_NE(error.find("/dev/full: the recording could not be written in full"),
              std::string::npos)
        << error;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hw
