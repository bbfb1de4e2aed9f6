// A new player's first level, played through the pointer alone by following the tutorials: a
// tap on the start screen, then one finger held down at the truck and pulled, every frame,
// towards where the tutorial arrow is seen on screen. Nothing in the game is changed but the
// pointer; the arrow and the truck are read from the scene as a player reads the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "buildings/Building.h"
#include "platform/engine/Scene.h"
#include "platform/ui/ScreenPoint.h"
#include "support/ShippedSession.h"
#include "truck/Cargo.h"
#include "truck/Input.h"
#include "truck/Movement.h"

namespace hw {
namespace {

// The finger: taps the start screen, then presses at the truck's screen position and stays
// down, each frame dragging towards the arrow's screen position from the truck's, from the
// centre of the pad's ring and within it (so the ring stays put). With the arrow behind the
// truck it pulls out to the arrow's side instead, as a player steers round (a drag straight
// back barely turns the truck); within kNear of the arrow it keeps its direction, so the truck
// drives on through the area instead of circling its point. It lifts while no arrow shows.
class ArrowFollower {
 public:
  static constexpr float kReach = 220.0f;  // pixels from the truck to the finger, without a pad
  static constexpr float kNear = 100.0f;   // pixels: nearer, the truck drives on as it heads
  static constexpr int kTapFrame = 10;     // the tap on the start screen: down, then up

  void Step(Game& game) {
    InputState& in = game.Input();
    in.pointerPressed = in.pointerReleased = false;
    ++frame_;
    if (frame_ == kTapFrame || frame_ == kTapFrame + 1) {
      const bool down = frame_ == kTapFrame;
      in.pointerPosition = glm::vec2(in.screenSize) * 0.5f;
      Press(in, down);
      return;
    }
    if (frame_ < kTapFrame + 2) return;
    glm::vec2 truck, arrow;
    if (!SeenOnScreen(game, truck, arrow)) {
      if (in.pointerDown) Press(in, false);
      return;
    }
    const glm::vec2 toArrow = arrow - truck;
    if (glm::length(toArrow) > kNear) {
      direction_ = glm::normalize(toArrow);
      // Behind the truck, the finger goes out to the arrow's side, as a player steers round.
      const glm::vec2 facing = Facing(game, truck);
      if (glm::dot(direction_, facing) < 0.0f) {
        const glm::vec2 side(facing.y, -facing.x);  // the truck's right on screen
        direction_ = glm::dot(direction_, side) >= 0.0f ? side : -side;
      }
    }
    const glm::vec2 screen(in.screenSize);
    if (!in.pointerDown) {
      in.pointerPosition = glm::clamp(truck, glm::vec2(0.0f), screen);
      Press(in, true);
      return;
    }
    // The drag runs from the centre of the pad's ring, which follows a finger beyond the
    // handle's range: the finger stays within the ring, in the direction wanted.
    glm::vec2 from = truck;
    float reach = kReach;
    if (const InputManager* input = InputManager::Instance()) {
      if (const JoyPad* pad = input->Pad.get()) {
        from = pad->RingCenter();
        if (pad->HandleRange > 0.0f) reach = 0.8f * pad->HandleRange;
      }
    }
    in.pointerPosition = glm::clamp(from + direction_ * reach, glm::vec2(0.0f), screen);
  }

 private:
  static void Press(InputState& in, bool down) {
    in.pointerDown = down;
    (down ? in.pointerPressed : in.pointerReleased) = true;
  }
  // The truck's and the shown arrow's screen positions; false while no arrow shows.
  static bool SeenOnScreen(Game& game, glm::vec2& truck, glm::vec2& arrow) {
    const Scene* scene = game.ActiveScene();
    if (!scene) return false;
    const CarriageData* carriage = scene->FindObjectOfType<CarriageData>();
    const GameObject* pointer = scene->Find("Tutorials/Arrow");
    if (!carriage || !pointer || !pointer->ActiveInHierarchy()) return false;
    glm::vec3 t, a;
    if (!WorldToScreenPoint(*scene, carriage->transform().Position(), t) ||
        !WorldToScreenPoint(*scene, pointer->transform().Position(), a) || t.z <= 0.0f ||
        a.z <= 0.0f)
      return false;
    truck = {t.x, t.y};
    arrow = {a.x, a.y};
    return true;
  }

  // The truck's heading on screen, a unit vector (up the screen when it cannot be seen).
  static glm::vec2 Facing(Game& game, const glm::vec2& truck) {
    const Scene* scene = game.ActiveScene();
    const TruckMovement* movement = scene->FindObjectOfType<TruckMovement>();
    if (!movement || !movement->truck) return {0.0f, 1.0f};
    glm::vec3 ahead;
    const Transform& t = movement->truck->transform();
    if (!WorldToScreenPoint(*scene, t.Position() + t.Forward() * 5.0f, ahead) || ahead.z <= 0.0f)
      return {0.0f, 1.0f};
    const glm::vec2 d = glm::vec2(ahead.x, ahead.y) - truck;
    return glm::length(d) > 1e-3f ? glm::normalize(d) : glm::vec2(0.0f, 1.0f);
  }

  int frame_ = 0;
  glm::vec2 direction_{0.0f, 1.0f};
};

// From a fresh store: the tree tutorial leads into the jungle until the truck is full, the
// first site's tutorial shows the Cabin and leads there until it needs no more logs (the
// Cabin takes logs whenever the truck passes through its yard, on the way too); both
// tutorials are stored as done and the Cabin is complete, within three minutes.
TEST(GuidedClearing, FollowingTheArrowFillsTheTruckAndCompletesTheCabin) {
  constexpr float kDt = 1.0f / 60.0f;
  constexpr int kLimit = 3 * 60 * 60;  // three minutes of play
  auto session = test::ShippedSession();
  ASSERT_TRUE(session);
  std::vector<std::string> errors;
  Game& game = session->GetGame();
  game.Input().screenSize = {720, 1280};
  ArrowFollower finger;
  game.inputStep = [&finger](Game& g) { finger.Step(g); };
  ASSERT_TRUE(session->StartScene("clearing", errors)) << (errors.empty() ? "" : errors.front());

  auto done = [&] {
    const Building* cabin = game.ActiveScene()->FindObjectOfType<Building>();
    return cabin && cabin->Completed() && game.Prefs().GetInt("MineTreesTutorial", 0) == 1 &&
           game.Prefs().GetInt("GotoFirstBuildingTutorial", 0) == 1;
  };
  int frames = 0;
  int treesDoneAt = -1, woodThen = -1;
  for (; frames < kLimit && !done(); ++frames) {
    game.Frame(kDt);
    if (treesDoneAt < 0 && game.Prefs().GetInt("MineTreesTutorial", 0) == 1) {
      treesDoneAt = frames;
      woodThen = game.ActiveScene()->FindObjectOfType<CarriageData>()->MaterialStackCount(
          MaterialTypes::kWood);
    }
  }
  game.inputStep = nullptr;
  EXPECT_TRUE(done()) << "after " << frames << " frames; the trees tutorial ended at frame "
                      << treesDoneAt;
  EXPECT_EQ(game.Prefs().GetInt("MineTreesTutorial", 0), 1);
  EXPECT_EQ(game.Prefs().GetInt("GotoFirstBuildingTutorial", 0), 1);
  EXPECT_EQ(woodThen, 30) << "the trees tutorial ends with a full truck";
}

}  // namespace
}  // namespace hw
