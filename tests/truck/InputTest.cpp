#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "truck/Input.h"

namespace hw {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A 720 x 1280 screen (canvas units are pixels) with an input manager and its pad: a 260-pixel
// ring with a 110-pixel handle (range 75 pixels) and a glow. Every callback is noted in `log`.
struct Input : ::testing::Test {
  Game game;
  Scene* scene = &game.NewScene("input");
  GameObject* root = nullptr;
  InputManager* input = nullptr;
  JoyPad* pad = nullptr;
  std::vector<std::string> log;
  std::vector<glm::vec3> directions;
  std::vector<float> distances;

  void SetUp() override { Build(glm::ivec2(720, 1280), 260.0f, 110.0f); }

  void Build(glm::ivec2 screen, float ring, float handle) {
    game.Input().screenSize = screen;
    GameObject& canvas = scene->CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    root = &scene->CreateObject("Input", &canvas.transform());
    root->SetActive(false);
    GameObject& padObject = scene->CreateObject("JoyPad", &root->transform());
    auto* ringRect = padObject.AddComponent<RectTransform>();
    ringRect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    ringRect->SetAnchoredPosition({0.0f, 260.0f});
    ringRect->SetSizeDelta({ring, ring});
    GameObject& glow = scene->CreateObject("Glow", &padObject.transform());
    glow.AddComponent<RectTransform>()->SetSizeDelta({200.0f, 200.0f});
    GameObject& knob = scene->CreateObject("Handle", &padObject.transform());
    knob.AddComponent<RectTransform>()->SetSizeDelta({handle, handle});
    pad = padObject.AddComponent<JoyPad>();
    pad->Handle = knob.GetComponent<RectTransform>();
    pad->Glow = glow.GetComponent<RectTransform>();
    input = root->AddComponent<InputManager>();
    input->DragMinDelta = 0.01f;  // 72 pixels on this screen
    root->SetActive(true);
    game.Frame(kDt);  // Start: subscribers attach after Awake cleared the callbacks
    input->OnDrag += Event<bool>::Callback(
        [this](bool on) { log.push_back(on ? "drag:true" : "drag:false"); }, this, 1);
    input->OnHold += Event<bool>::Callback(
        [this](bool on) { log.push_back(on ? "hold:true" : "hold:false"); }, this, 2);
    input->DragAction += Event<glm::vec3, float>::Callback(
        [this](glm::vec3 d, float distance) {
          log.push_back("action");
          directions.push_back(d);
          distances.push_back(distance);
        },
        this, 3);
  }

  void Rebuild(glm::ivec2 screen, float ring, float handle) {
    scene->DestroyImmediate(*scene->Find("Canvas"));
    log.clear();
    Build(screen, ring, handle);
  }

  void Point(glm::vec2 p) { game.Input().pointerPosition = p; }
  void Down(glm::vec2 p) {
    Point(p);
    input->TouchDown();
  }
  void Up(glm::vec2 p) {
    Point(p);
    input->TouchUp();
  }
  void Frames(int n, glm::vec2 p) {
    Point(p);
    for (int i = 0; i < n; ++i) game.Frame(kDt);
  }
  std::string Log() const {
    std::ostringstream s;
    for (const std::string& e : log) s << e << ' ';
    return s.str();
  }
  int Actions() const { return static_cast<int>(directions.size()); }
};

TEST_F(Input, ATapRaisesTouchDownAndUpAndNoSteering) {
  Down({360, 500});
  Frames(3, {360, 500});
  Up({360, 500});
  EXPECT_EQ(Log(), "drag:true drag:false ");
  EXPECT_FALSE(input->Touched);
}

TEST_F(Input, ADragPublishesTheUnitDirectionFromTheRingEveryFrame) {
  struct Case {
    glm::vec2 offset;  // pixels from the touch-down point
    glm::vec3 direction;
    bool forward;
  };
  const float h = std::sqrt(0.5f);
  const Case cases[] = {
      {{100, 0}, {1, 0, 0}, false},
      {{0, 100}, {0, 0, 1}, true},
      {{0, -100}, {0, 0, -1}, false},  // straight down the screen
      {{-80, 80}, {-h, 0, h}, true},
  };
  for (const Case& c : cases) {
    directions.clear();
    const glm::vec2 start(360, 500);
    Down(start);
    Frames(4, start + c.offset);
    ASSERT_EQ(Actions(), 4) << c.offset.x << "," << c.offset.y;
    for (const glm::vec3& d : directions) {
      EXPECT_NEAR(d.x, c.direction.x, 1e-4f);
      EXPECT_EQ(d.y, 0.0f);
      EXPECT_NEAR(d.z, c.direction.z, 1e-4f);
    }
    EXPECT_EQ(distances.back(), 1.0f);
    EXPECT_EQ(input->IsMovingForward(), c.forward);
    Up(start + c.offset);
  }
}

TEST_F(Input, AShortSwipeReleasedBeforeTheThresholdSendsOneFlick) {
  // Squared drag lengths as fractions of DragMinDelta, released before any frame sees them.
  struct Case {
    float fraction;
    int flicks;
  };
  const Case cases[] = {{0.29f, 0}, {0.31f, 1}, {0.9f, 1}};
  for (const Case& c : cases) {
    directions.clear();
    distances.clear();
    const float pixels = std::sqrt(c.fraction * input->DragMinDelta) * 720.0f;
    Down({360, 500});
    Up({360 + pixels, 500});
    ASSERT_EQ(Actions(), c.flicks) << c.fraction;
    if (c.flicks) {
      EXPECT_EQ(distances[0], 1.5f);
      EXPECT_NEAR(directions[0].x, 1.0f, 1e-5f);
    }
  }
}

TEST_F(Input, AHoldIsReportedOnceAndEndsWhenTheDragStartsOrTheFingerLifts) {
  // Hold, then drag: the hold ends at the drag start and does not come back in that touch.
  Down({360, 500});
  Frames(70, {360, 500});  // more than HoldInputTimeLimit (1 s)
  Frames(1, {360, 620});
  Frames(70, {360, 620});
  Up({360, 620});
  const std::string dragged = Log();
  EXPECT_EQ(dragged.rfind("drag:true hold:true hold:false action ", 0), 0u) << dragged;
  EXPECT_EQ(dragged.find("hold:true", 20), std::string::npos) << dragged;
  EXPECT_EQ(dragged.substr(dragged.size() - 18), "action drag:false ") << dragged;

  // Hold, then lift: touch-up first, then the hold's end.
  log.clear();
  Down({360, 500});
  Frames(70, {360, 500});
  Up({360, 500});
  EXPECT_EQ(Log(), "drag:true hold:true drag:false hold:false ");
  EXPECT_FALSE(input->HasTrigeredHoldInput);
}

TEST_F(Input, NothingIsPublishedWithoutADirection) {
  // The finger back on the ring's centre pixel.
  pad->Follow = false;
  const glm::vec2 start(360, 500);
  Down(start);
  Frames(1, start + glm::vec2(0, 120));
  ASSERT_EQ(Actions(), 1);
  Frames(2, start);
  EXPECT_EQ(Actions(), 1);
  Up(start);

  // A threshold of 0 still needs the finger to move before a drag starts.
  input->DragMinDelta = 0.0f;
  Down(start);
  Frames(5, start);
  EXPECT_FALSE(input->StartDrag);
  Up(start);
  EXPECT_EQ(Actions(), 1);
}

TEST_F(Input, AScreenWithoutSizeOrAPadWithoutRangeDividesByNothing) {
  Rebuild({0, 0}, 260.0f, 110.0f);  // a minimised window
  Down({0, 0});
  Frames(3, {50, 50});
  Up({50, 50});
  EXPECT_EQ(Actions(), 0);
  EXPECT_EQ(Log(), "drag:true drag:false ");

  Rebuild({720, 1280}, 110.0f, 110.0f);  // the handle fills the ring
  EXPECT_EQ(pad->HandleRange, 0.0f);
  input->DistanceSensitive = true;
  Down({360, 500});
  Frames(3, {360, 650});
  ASSERT_EQ(Actions(), 3);
  for (size_t i = 0; i < directions.size(); ++i) {
    EXPECT_FALSE(std::isnan(directions[i].z));
    EXPECT_FALSE(std::isnan(distances[i]));
  }
}

TEST_F(Input, ADistanceSensitiveDragGrowsWithTheHandle) {
  input->DistanceSensitive = true;
  pad->Follow = false;
  // HandleRange = (75 / 720)^2 in drag units; a finger 37.5 pixels out is a quarter of it.
  Down({360, 500});
  Frames(1, {360, 580});  // starts the drag
  distances.clear();
  Frames(1, {360, 537.5f});
  ASSERT_EQ(distances.size(), 1u);
  EXPECT_NEAR(distances[0], 0.25f, 1e-3f);
  Frames(1, {360, 900});
  EXPECT_EQ(distances.back(), 1.0f);
}

TEST(JoyPadMath, ConstSpeedInterpolationStepsWithoutOvershooting) {
  struct Case {
    glm::vec2 from, to;
    float speed;
    glm::vec2 expected;
  };
  const Case cases[] = {
      {{0, 0}, {10, 0}, 4, {4, 0}},
      {{0, 0}, {10, 0}, 40, {10, 0}},  // never past the target
      {{3, 3}, {3, 3}, 5, {3, 3}},     // equal points: the target
      {{0, 0}, {0, -6}, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    const glm::vec2 got = JoyPad::ConstSpeedInterpolation(c.from, c.to, c.speed);
    EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
    EXPECT_FALSE(std::isnan(got.x) || std::isnan(got.y));
  }
}

TEST_F(Input, ThePadSitsUnderTheFingerAndTheHandleFollowsAtItsSpeed) {
  pad->HandleFollowSpeed = 600.0f;  // 10 pixels a frame
  Down({200, 400});
  EXPECT_NEAR(pad->RingCenter().x, 200.0f, 1e-3f);
  EXPECT_NEAR(pad->RingCenter().y, 400.0f, 1e-3f);
  EXPECT_EQ(pad->HandleOffset(), glm::vec2(0.0f));
  Frames(1, {200, 500});
  EXPECT_NEAR(pad->HandleOffset().y, 10.0f, 1e-3f);
  EXPECT_NEAR(pad->GlowAngle(), 0.0f, 1e-3f);  // pointing up at the handle
  Frames(30, {200, 500});
  EXPECT_NEAR(pad->HandleOffset().y, 75.0f, 1e-3f);  // at the rim
  Up({200, 500});
  EXPECT_EQ(pad->HandleOffset(), glm::vec2(0.0f));
  EXPECT_EQ(pad->RectT->AnchoredPosition(), glm::vec2(0.0f));  // home placement
}

// A tap whose press and lift come in one frame (a quick tap, a script doing both) leaves no
// trace on the screen: the pad is home when the frame draws, and the next touch finds it there.
TEST_F(Input, APressAndLiftInOneFrameLeaveThePadHomeAndSteerNothing) {
  pad->Follow = true;
  Down({200, 400});
  Frames(20, {320, 700});  // a drag that pulled the ring after it
  Up({320, 700});
  const glm::vec2 home = pad->RingCenter();  // the home placement
  log.clear();
  directions.clear();
  const glm::vec2 taps[] = {{500, 900}, {home.x, home.y + 1.0f}};
  for (const glm::vec2& tap : taps) {
    Down(tap);
    Up(tap);
    Frames(1, tap);
    EXPECT_EQ(pad->RingCenter(), home) << tap.x;
    EXPECT_EQ(pad->HandleOffset(), glm::vec2(0.0f));
    EXPECT_NEAR(pad->GlowAngle(), 0.0f, 1e-4f);
    EXPECT_FALSE(input->Touched);
  }
  EXPECT_EQ(Log(), "drag:true drag:false drag:true drag:false ");
  EXPECT_EQ(Actions(), 0);
  Down({150, 300});
  Frames(1, {150, 300});
  EXPECT_NEAR(pad->RingCenter().x, 150.0f, 1e-3f) << "the next touch places it under the finger";
  EXPECT_NEAR(pad->RingCenter().y, 300.0f, 1e-3f);
  Up({150, 300});
}

TEST_F(Input, BeyondTheRimTheRingFollowsOnlyWithFollowOn) {
  struct Case {
    bool follow;
    float ringMoved;  // pixels after 10 frames
  };
  const Case cases[] = {{true, 10 * 35.0f / 60.0f}, {false, 0.0f}};
  for (const Case& c : cases) {
    pad->Follow = c.follow;
    Down({360, 500});
    Frames(10, {360, 800});
    EXPECT_NEAR(pad->RingCenter().y - 500.0f, c.ringMoved, 1e-2f) << c.follow;
    EXPECT_LE(glm::length(pad->HandleOffset()), pad->HandleRange + 1e-3f);
    Up({360, 800});
  }
}

TEST_F(Input, TheGlowKeepsItsLastRotationWhenTheHandleIsCentred) {
  pad->SetGlowDirection({1, 0});
  const float angle = pad->GlowAngle();
  EXPECT_NEAR(angle, -90.0f, 1e-3f);  // up turned to screen right
  pad->SetGlowDirection({0, 0});
  EXPECT_EQ(pad->GlowAngle(), angle);
}

}  // namespace
}  // namespace hw
