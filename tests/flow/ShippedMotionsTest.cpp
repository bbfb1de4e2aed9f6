// The motions the shipped clips give the interface, the buildings and the trees, played in
// shipped level scenes frame by frame: each pose is checked against the shape the motion is
// designed to have (a sine swell, an eased slide, a fall that starts slowly, a growth that starts
// fast), read at the state's own time, so a state speed shows as it plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "buildings/TaskableBuilding.h"
#include "core/Feedback.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Scene.h"
#include "platform/ui/RectTransform.h"
#include "support/ShippedSession.h"

namespace hw {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDt = 1.0f / 60;

float SmoothStep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// x and y swell by `amount` and back over the state's first pass; z keeps its size.
glm::vec3 Swell(const glm::vec3& home, float amount, float normalizedTime) {
  const float t = std::clamp(normalizedTime, 0.0f, 1.0f);
  const float k = 1.0f + amount * std::sin(kPi * t);
  return home * glm::vec3(k, k, 1.0f);
}

// A shipped level scene, live.
struct Level {
  std::unique_ptr<GameSession> session = test::ShippedSession();
  Scene* scene = nullptr;

  explicit Level(const char* name) {
    std::vector<std::string> errors;
    if (!session) return;
    EXPECT_TRUE(session->StartScene(name, errors)) << (errors.empty() ? "" : errors.front());
    Frame();
    scene = session->GetGame().ActiveScene();
  }
  void Frame() { session->GetGame().Frame(kDt); }
  GameObject* Make(const char* templateName) {
    std::vector<std::string> errors;
    GameObject* original = session->Content().Template(templateName, errors);
    EXPECT_NE(original, nullptr) << templateName;
    return original ? &scene->Instantiate(*original) : nullptr;
  }
  // Frames while `anim` is in `state` (it enters it in the first one), calling `check` after
  // each; the number of frames it stayed.
  int PlayThrough(const Animator& anim, const std::string& state,
                  const std::function<void()>& check) {
    int frames = 0;
    for (; frames < 600; ++frames) {
      Frame();
      if (!anim.IsInState(state)) break;
      check();
    }
    return frames;
  }
};

// The badges on the interface and the prices over locked buildings swell once per bounce and
// come back to their own size.
TEST(ShippedMotions, BadgesAndPricesSwellOncePerBounceAndComeBackToTheirSize) {
  Level level("harbour");
  ASSERT_TRUE(level.scene);
  struct Case {
    std::string animated;  // the object of the bounce's Animator
    const char* swelling;  // below it
    float amount;
  };
  std::vector<Case> cases = {{"HUD/Badges/WoodBadge", "", 0.2f},
                             {"HUD/Badges/BrickBadge", "", 0.2f},
                             {"HUD/MoneyBadge", "Icon", 0.35f}};
  for (TaskableBuilding* b : level.scene->FindObjectsOfType<TaskableBuilding>())
    if (b->UIAnimator) cases.push_back({b->UIAnimator->gameObject().Path(), "Price", 0.3f});
  ASSERT_EQ(cases.size(), 6u) << "the harbour's three buildings are locked at first";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.animated);
    GameObject* root = level.scene->Find(c.animated);
    ASSERT_NE(root, nullptr);
    root->SetActive(true);  // a material badge shows once its count is not 0
    Animator* anim = root->GetComponent<Animator>();
    GameObject* swelling = AnimationClip::FindBelow(*root, c.swelling);
    ASSERT_TRUE(anim && swelling);
    const glm::vec3 home = swelling->transform().LocalScale();
    float peak = 0.0f;
    anim->SetTrigger("Bounce");
    const int frames = level.PlayThrough(*anim, "Bounce", [&] {
      const glm::vec3 s = swelling->transform().LocalScale();
      const glm::vec3 want = Swell(home, c.amount, anim->NormalizedTime());
      EXPECT_NEAR(s.x, want.x, 2e-3f) << anim->NormalizedTime();
      EXPECT_NEAR(s.y, want.y, 2e-3f) << anim->NormalizedTime();
      EXPECT_EQ(s.z, home.z);
      peak = std::max(peak, s.x / home.x);
    });
    EXPECT_EQ(frames, 17) << "0.28 s, then back to Idle";
    EXPECT_NEAR(peak, 1.0f + c.amount, 2e-3f);
    EXPECT_EQ(swelling->transform().LocalScale(), home);
  }
}

// A toast's panel is hidden until a toast shows, slides down into place over its first 0.15
// of the pass, stays, slides back up over the last 0.15, and is hidden again at its place.
TEST(ShippedMotions, TheToastSlidesInStaysAndSlidesOutThenHides) {
  Level level("clearing");
  ASSERT_TRUE(level.scene);
  GameObject* toast = level.scene->Find("HUD/Toast");
  GameObject* panel = level.scene->Find("HUD/Toast/Panel");
  ASSERT_TRUE(toast && panel);
  Animator* anim = toast->GetComponent<Animator>();
  auto* rect = panel->GetComponent<RectTransform>();
  ASSERT_TRUE(anim && rect);
  for (int i = 0; i < 10; ++i) level.Frame();
  EXPECT_FALSE(panel->ActiveSelf());
  for (const char* text : {"Truck is full!", "Not enough money"}) {
    SCOPED_TRACE(text);
    ToastManager::Show(text);
    float lowest = 90.0f;
    int frames = 0;
    for (; frames < 300 && !anim->IsInState("Toast"); ++frames) level.Frame();
    ASSERT_LT(frames, 300);
    EXPECT_TRUE(panel->ActiveSelf()) << "shown in the frame the toast starts";
    const int shown = 1 + level.PlayThrough(*anim, "Toast", [&] {
      EXPECT_TRUE(panel->ActiveSelf());
      const float pass = std::clamp(anim->NormalizedTime(), 0.0f, 1.0f);
      const float in = SmoothStep(pass / 0.15f), out = SmoothStep((1.0f - pass) / 0.15f);
      EXPECT_NEAR(rect->AnchoredPosition().y, 90.0f * (1.0f - std::min(in, out)), 0.01f) << pass;
      EXPECT_EQ(rect->AnchoredPosition().x, 0.0f);
      lowest = std::min(lowest, rect->AnchoredPosition().y);
    });
    EXPECT_NEAR(shown, 108, 1) << "1.8 s on screen";
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_FALSE(panel->ActiveSelf()) << "hidden in the frame the toast ends";
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(0.0f));
  }
}

// A building shows its locked parts (the price) and hides its open ones until it unlocks; in
// the frame it unlocks the locked parts go, the open ones come and the house (or the garage)
// swells once; unlocked, it stays so.
TEST(ShippedMotions, ABuildingSwapsItsLockedPartsForItsOpenOnesAndSwellsAsItUnlocks) {
  Level level("harbour");
  ASSERT_TRUE(level.scene);
  int buildings = 0;
  for (TaskableBuilding* b : level.scene->FindObjectsOfType<TaskableBuilding>()) {
    GameObject* locked = b->lockedContent;
    GameObject* open = b->unlockedContent;
    Animator* anim = b->unlockAnimator;
    if (!locked || !open || !anim) continue;
    SCOPED_TRACE(b->gameObject().Path());
    ++buildings;
    GameObject& root = anim->gameObject();
    GameObject* house = AnimationClip::FindBelow(root, "House");
    const float amount = house ? 0.12f : 0.1f;
    if (!house) house = AnimationClip::FindBelow(root, "Garage");
    ASSERT_NE(house, nullptr);
    const glm::vec3 home = house->transform().LocalScale();
    for (int i = 0; i < 5; ++i) level.Frame();
    EXPECT_TRUE(anim->IsInState("Locked"));
    EXPECT_TRUE(locked->ActiveSelf());
    EXPECT_FALSE(open->ActiveSelf());

    anim->SetBool("Unlocked", true);
    float peak = 0.0f;
    const int frames = level.PlayThrough(*anim, "Unlocking", [&] {
      EXPECT_FALSE(locked->ActiveSelf());
      EXPECT_TRUE(open->ActiveSelf());
      const glm::vec3 s = house->transform().LocalScale();
      const glm::vec3 want = Swell(home, amount, anim->NormalizedTime());
      EXPECT_NEAR(s.x, want.x, 1e-3f * home.x) << anim->NormalizedTime();
      EXPECT_NEAR(s.y, want.y, 1e-3f * home.y) << anim->NormalizedTime();
      EXPECT_EQ(s.z, home.z);
      peak = std::max(peak, s.x / home.x);
    });
    EXPECT_NEAR(frames, 30, 1) << "0.5 s";
    EXPECT_NEAR(peak, 1.0f + amount, 1e-3f);
    for (int i = 0; i < 30; ++i) level.Frame();
    EXPECT_TRUE(anim->IsInState("Unlocked"));
    EXPECT_FALSE(locked->ActiveSelf());
    EXPECT_TRUE(open->ActiveSelf());
    EXPECT_EQ(house->transform().LocalScale(), home);
  }
  EXPECT_EQ(buildings, 3) << "the carpentry, the brick factory and the upgrade station";
}

// The angle a turn makes about the local x axis (towards +z is positive), in degrees.
float TiltAboutX(const glm::quat& q) {
  EXPECT_NEAR(q.y, 0.0f, 1e-6f) << "about x only";
  EXPECT_NEAR(q.z, 0.0f, 1e-6f) << "about x only";
  return glm::degrees(2.0f * std::atan2(q.x, q.w));
}

// A cut tree's falling copy tips over by 86 degrees, slowly at first (the fall's time to the
// power 2.2), in 1.1 s divided by the drop speed the blades give, and stays down; the stump
// does not move.
TEST(ShippedMotions, AFallingTreeTipsOverAtItsDropSpeedSlowlyAtFirst) {
  Level level("clearing");
  ASSERT_TRUE(level.scene);
  for (const float speed : {1.0f, 1.5f, 2.0f}) {
    SCOPED_TRACE(speed);
    GameObject* fall = level.Make("TreeFall");
    ASSERT_NE(fall, nullptr);
    GameObject* falling = AnimationClip::FindBelow(*fall, "Falling");
    GameObject* stump = AnimationClip::FindBelow(*fall, "Stump");
    Animator* anim = fall->GetComponent<Animator>();
    ASSERT_TRUE(falling && stump && anim);
    EXPECT_EQ(falling->transform().LocalRotation(), glm::quat(1, 0, 0, 0)) << "upright at first";
    level.Frame();  // its drop speed is set as it starts
    anim->SetFloat("DropSpeed", speed);
    const glm::vec3 position = falling->transform().LocalPosition();
    const glm::quat stumpTurn = stump->transform().LocalRotation();
    int down = -1;
    for (int frame = 0; frame < 90; ++frame) {
      level.Frame();
      const float t = std::clamp(anim->NormalizedTime(), 0.0f, 1.0f);
      EXPECT_NEAR(TiltAboutX(falling->transform().LocalRotation()), 86.0f * std::pow(t, 2.2f), 0.1f)
          << t;
      if (down < 0 && t >= 1.0f) down = frame;
    }
    EXPECT_NEAR(down * kDt, 1.1f / speed, 2 * kDt);
    EXPECT_NEAR(TiltAboutX(falling->transform().LocalRotation()), 86.0f, 1e-3f);
    EXPECT_EQ(falling->transform().LocalPosition(), position);
    EXPECT_EQ(stump->transform().LocalRotation(), stumpTurn);
    level.scene->Destroy(*fall);
  }
}

// A tree growing back appears at 0.12 of its size and grows to its full size in 3 s, fast at
// first (its time to the power 0.6), evenly on every axis.
TEST(ShippedMotions, AGrowingTreeStartsSmallAndGrowsFastAtFirst) {
  Level level("clearing");
  ASSERT_TRUE(level.scene);
  GameObject* grow = level.Make("TreeGrow");
  ASSERT_NE(grow, nullptr);
  GameObject* growing = AnimationClip::FindBelow(*grow, "Growing");
  Animator* anim = grow->GetComponent<Animator>();
  ASSERT_TRUE(growing && anim);
  EXPECT_EQ(growing->transform().LocalScale(), glm::vec3(0.12f)) << "small in its first frame";
  float half = 0.0f;
  for (int frame = 0; frame < 200; ++frame) {
    level.Frame();
    const float t = std::clamp(anim->NormalizedTime(), 0.0f, 1.0f);
    const glm::vec3 s = growing->transform().LocalScale();
    EXPECT_NEAR(s.x, 0.12f + 0.88f * std::pow(t, 0.6f), 0.008f) << t;
    EXPECT_EQ(s.y, s.x);
    EXPECT_EQ(s.z, s.x);
    if (frame == 89) half = s.x;
  }
  EXPECT_GT(half, 0.12f + 0.88f * 0.6f) << "more than 60% grown half way through";
  EXPECT_EQ(growing->transform().LocalScale(), glm::vec3(1.0f));
}

}  // namespace
}  // namespace hw
