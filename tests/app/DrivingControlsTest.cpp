// The keyboard and a gamepad playing the shipped clearing in process, through DrivingControls
// over a device that is scripted frame by frame: what reaches the game is the pointer, as the
// autopilot's finger makes it, so the start screen goes, the truck drives where the keys or the
// stick point, the pad shows under the finger, and the mouse takes over when it is pressed.
#include <gtest/gtest.h>

#include "app/AutopilotFinger.h"
#include "app/AutopilotFixture.h"
#include "app/DrivingControls.h"
#include "flow/Screens.h"
#include "platform/engine/Transform.h"
#include "platform/services/Input.h"
#include "truck/Input.h"
#include "truck/Movement.h"

namespace hw {
namespace {

// The device as Window::FillInput leaves the input: every field, every frame.
struct Device {
  bool keys[static_cast<int>(Key::Count)] = {};
  glm::vec2 stick{0.0f};
  bool tap = false;
  bool mouseDown = false, mousePressed = false, mouseReleased = false;
  glm::vec2 mouse{500.0f, 1000.0f};

  void Fill(InputState& in) {
    in.pointerPosition = mouse;
    in.pointerDown = mouseDown;
    in.pointerPressed = mousePressed;
    in.pointerReleased = mouseReleased;
    mousePressed = mouseReleased = false;
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) in.keys[k] = keys[k];
    in.stick = stick;
    in.tapButton = tap;
  }
  void Hold(Key k, bool down) { keys[static_cast<int>(k)] = down; }
};

class DrivingControlsPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shipped.Start("clearing"));
    shipped.GetGame().inputStep = [this](Game& g) {
      controls.Frame(g, [this](InputState& in) { device.Fill(in); });
      seen.push_back(g.Input());
    };
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) shipped.GetGame().Frame(test::ShippedGame::kFrame);
  }
  glm::vec3 TruckAt() { return shipped.Truck()->transform().Position(); }
  const JoyPad* Pad() { return InputManager::Instance()->Pad.get(); }
  // Taps the start screen away with the tap button, as a player on a pad does first.
  void TapToStart() {
    device.tap = true;
    Frames(3);
    device.tap = false;
    Frames(3);
  }

  test::ShippedGame shipped;
  Device device;
  DrivingControls controls;
  std::vector<InputState> seen;  // the input the engine routed, frame by frame
};

TEST_F(DrivingControlsPlay, TheTapButtonTapsTheStartScreenAndTheKeysDriveThroughThePad) {
  Frames(2);  // the start screen is up
  StartPanel* start = shipped.GetScene().FindObjectOfType<StartPanel>();
  ASSERT_TRUE(start && start->Shown());
  glm::vec2 button;
  ASSERT_TRUE(DrivingControls::MainButton(shipped.GetScene(), button));
  TapToStart();
  EXPECT_FALSE(start->Shown()) << "the tap button tapped the start screen away";
  int presses = 0, releases = 0;
  for (const InputState& in : seen) presses += in.pointerPressed, releases += in.pointerReleased;
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(seen[2].pointerPosition, button) << "pressed on the start screen's button";
  EXPECT_TRUE(seen[2].pointerPressed);
  ASSERT_TRUE(shipped.GetScene().FindObjectOfType<TruckMovement>()->CanMove);

  // W: the finger presses low in the middle and drags up the screen; the truck drives ahead
  const glm::vec3 parked = TruckAt();
  device.Hold(Key::W, true);
  Frames(60);
  const glm::vec3 ahead = TruckAt();
  EXPECT_GT(ahead.z - parked.z, 3.0f) << "screen up is world +z";
  EXPECT_NEAR(ahead.x, parked.x, 0.5f);
  EXPECT_TRUE(controls.FingerDown());
  const glm::vec2 touch = glm::vec2(seen.back().screenSize) * AutopilotFinger::kTouchPoint;
  EXPECT_NEAR(Pad()->RingCenter().x, touch.x, 1.0f) << "the pad under the finger";
  EXPECT_NEAR(Pad()->RingCenter().y, touch.y, 1.0f);
  EXPECT_GT(Pad()->HandleOffset().y, 10.0f) << "its handle pushed up";
  EXPECT_NEAR(Pad()->HandleOffset().x, 0.0f, 1.0f);

  // the arrow keys are the same keys to the device; D with W bends the way to the right
  device.Hold(Key::D, true);
  Frames(60);
  const glm::vec3 bent = TruckAt();
  EXPECT_GT(bent.x - ahead.x, 2.0f);
  EXPECT_GT(bent.z - ahead.z, 2.0f);

  // letting go lifts the finger: the truck stops where it is
  device.Hold(Key::W, false);
  device.Hold(Key::D, false);
  Frames(2);
  EXPECT_FALSE(controls.FingerDown());
  EXPECT_FALSE(seen.back().pointerDown);
  const glm::vec3 stopped = TruckAt();
  Frames(30);
  EXPECT_NEAR(glm::distance(TruckAt(), stopped), 0.0f, 1e-4f);
}

TEST_F(DrivingControlsPlay, TheStickSteersAsADragAndTheMouseTakesOverWhenPressed) {
  TapToStart();
  const glm::vec3 parked = TruckAt();
  device.stick = {0.6f, 0.0f};  // pushed right, part way: a direction, as a drag is
  Frames(90);
  EXPECT_GT(TruckAt().x - parked.x, 3.0f);
  EXPECT_GT(Pad()->HandleOffset().x, 10.0f);

  // the mouse pressed while the stick is held: the mouse is the pointer, the pad jumps to it
  device.mouse = {200.0f, 500.0f};
  device.mouseDown = device.mousePressed = true;
  Frames(1);
  EXPECT_FALSE(controls.FingerDown());
  EXPECT_TRUE(seen.back().pointerPressed);
  EXPECT_EQ(seen.back().pointerPosition, device.mouse);
  Frames(2);
  EXPECT_NEAR(Pad()->RingCenter().x, 200.0f, 1.0f);
  EXPECT_NEAR(Pad()->RingCenter().y, 500.0f, 1.0f);

  // released: the stick, still held, presses again at the touch point on the next frame
  device.mouseDown = false;
  device.mouseReleased = true;
  Frames(1);
  EXPECT_TRUE(seen.back().pointerReleased);
  EXPECT_FALSE(seen.back().pointerDown);
  Frames(1);
  EXPECT_TRUE(seen.back().pointerPressed);
  EXPECT_TRUE(controls.FingerDown());
}

TEST(DrivingControls, TheKeysComeBeforeTheStickAndOppositeKeysHoldNothing) {
  struct Case {
    std::vector<Key> keys;
    glm::vec2 stick;
    glm::vec2 direction;
  };
  const Case cases[] = {
      {{}, {0, 0}, {0, 0}},
      {{Key::W}, {0, 0}, {0, 1}},
      {{Key::S}, {0, 0}, {0, -1}},
      {{Key::A}, {0, 0}, {-1, 0}},
      {{Key::W, Key::D}, {0, 0}, {1, 1}},
      {{Key::W, Key::S}, {0, 0}, {0, 0}},
      {{}, {0.3f, -0.4f}, {0.3f, -0.4f}},
      {{Key::D}, {-1, 0}, {1, 0}},
      {{Key::W, Key::S}, {0, 1}, {0, 1}},  // the keys hold nothing: the stick steers
  };
  for (const Case& c : cases) {
    InputState in;
    for (Key k : c.keys) in.keys[static_cast<int>(k)] = true;
    in.stick = c.stick;
    EXPECT_EQ(DrivingControls::Direction(in), c.direction) << ::testing::PrintToString(c.keys);
  }
}

}  // namespace
}  // namespace hw
