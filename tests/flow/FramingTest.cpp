// What a player sees on a 720 x 1280 screen while a new player plays the six levels as the
// tutorials show (GuidedPlayer): the first view of each level shows its labels clear of
// the HUD, toasts show under the HUD's band, the truck stays inside the screen's margins while
// it drives, the pieces flying into a site stay under the camera and in view, and a target
// that cannot be seen gets the edge arrow.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GuidedPlayer.h"
#include "buildings/Building.h"
#include "flow/Screens.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/WorldText.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenPoint.h"
#include "support/ShippedSession.h"
#include "tutorials/EdgeArrow.h"
#include "tutorials/Tutorial.h"

namespace hw {
namespace {

constexpr float kDt = 1.0f / 60.0f;
const glm::vec2 kScreen(720.0f, 1280.0f);

struct Box {
  glm::vec2 min{0.0f}, max{0.0f};
  bool Overlaps(const Box& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
  bool Inside(const Box& o) const {
    return min.x >= o.min.x && min.y >= o.min.y && max.x <= o.max.x && max.y <= o.max.y;
  }
};

std::string Show(const Box& b) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.0f, %.0f)-(%.0f, %.0f)", b.min.x, b.min.y, b.max.x, b.max.y);
  return text;
}

// An element's rectangle in screen pixels (y up).
Box ScreenBox(const RectTransform& rect) {
  const RectTransform::Frame& f = rect.GetFrame();
  const glm::vec2 a = glm::vec2(f.toCanvas * glm::vec3(f.rect.min, 1.0f)) * f.scale;
  const glm::vec2 b = glm::vec2(f.toCanvas * glm::vec3(f.rect.min + f.rect.size, 1.0f)) * f.scale;
  return {glm::min(a, b), glm::max(a, b)};
}

// A world text's rectangle on the screen: its em square wide by its characters (at most the
// width of a digit, 0.65 em, each), centred where its position shows.
bool TextBox(const Scene& scene, const WorldText& text, Box& box) {
  const Camera* camera = Camera::Main(scene);
  if (!camera) return false;
  const Transform& t = text.transform();
  const float em = text.fontSize * t.LossyScale().x;
  const glm::vec3 right = camera->transform().Right(), up = camera->transform().Up();
  const float half =
      0.5f * 0.65f * em * static_cast<float>(std::max<size_t>(text.Text().size(), 1));
  glm::vec3 a, b;
  if (!WorldToScreenPoint(scene, t.Position() - right * half - up * (0.5f * em), a) ||
      !WorldToScreenPoint(scene, t.Position() + right * half + up * (0.5f * em), b) ||
      a.z <= 0.0f || b.z <= 0.0f)
    return false;
  box = {glm::min(glm::vec2(a), glm::vec2(b)), glm::max(glm::vec2(a), glm::vec2(b))};
  return true;
}

// The HUD elements of the top band, as the player sees them once the level runs.
const char* const kHud[] = {"HUD/MoneyBadge", "HUD/SettingsButton/Gear",
                            "Screens/Gameplay/Content/Restart", "Screens/Gameplay/Content/Goal",
                            "HUD/Badges"};

class Framing : public ::testing::Test {
 protected:
  void SetUp() override {
    session = test::ShippedSession();
    ASSERT_TRUE(session);
    game().Input().screenSize = glm::ivec2(kScreen);
    std::vector<std::string> errors;
    ASSERT_TRUE(session->StartScene("boot", errors)) << ::testing::PrintToString(errors);
  }
  Game& game() { return session->GetGame(); }
  Scene& scene() { return *game().ActiveScene(); }

  // Every label shown in the world (the sites' counts, the houses' prices and signs) against
  // the HUD's elements, in the frame after the start tap (the gameplay screen up, the camera
  // still on the first view).
  void CheckCounts(const std::string& level) {
    const GameManager* manager = GameManager::Instance();
    ASSERT_TRUE(manager) << level;
    std::vector<std::pair<std::string, Box>> hud;
    for (const char* path : kHud) {
      const GameObject* o = scene().Find(path);
      if (!o || !o->ActiveInHierarchy()) continue;
      if (const RectTransform* r = o->GetComponent<RectTransform>())
        hud.emplace_back(path, ScreenBox(*r));
    }
    ASSERT_GE(hud.size(), 3u) << level << ": the money, the gear and the restart button show";
    int counts = 0;
    {
      for (const WorldText* text : scene().FindObjectsOfType<WorldText>()) {
        if (text->Text().empty()) continue;
        Box box;
        ASSERT_TRUE(TextBox(scene(), *text, box)) << level << ": " << text->gameObject().Path();
        ++counts;
        EXPECT_TRUE(box.Inside({{0.0f, 0.0f}, kScreen}))
            << level << ": " << text->gameObject().Path() << " at " << Show(box);
        for (const auto& [path, element] : hud)
          EXPECT_FALSE(box.Overlaps(element))
              << level << ": " << text->gameObject().Path() << " at " << Show(box) << " under "
              << path << " at " << Show(element);
      }
    }
    EXPECT_GT(counts, 0) << level;
  }

  std::unique_ptr<GameSession> session;
};

TEST_F(Framing, TheSixLevelsAsTheTutorialsShowThemKeepWhatMattersInView) {
  GuidedOptions options;
  options.levels = 6;
  GuidedPlayer player(options);
  game().inputStep = [&player](Game& g) { player.Step(g); };

  const Scene* lastScene = nullptr;
  bool counted = false;
  int levels = 0, drivingFrames = 0, flyingFrames = 0, offScreenFrames = 0, edgeShown = 0;
  int toastFrames = 0;
  glm::vec2 truckLow(1e9f), truckHigh(-1e9f);
  bool wasOff = false;
  std::pair<const Scene*, std::vector<std::pair<const GameObject*, glm::vec3>>> rests;
  for (int frame = 0; frame < 6 * 600 * 60 && !player.Finished(); ++frame) {
    game().Frame(kDt);
    Scene& s = scene();
    if (&s != lastScene) {
      lastScene = &s;
      counted = false;
      wasOff = false;
    }
    const GameManager* manager = GameManager::Instance();
    const GameObject* gameplay = s.Find("Screens/Gameplay/Content");
    const bool playing = gameplay && gameplay->ActiveInHierarchy();
    if (!manager) continue;
    if (playing && !counted) {
      counted = true;
      ++levels;
      CheckCounts(s.Name());
    }
    if (!playing) continue;
    const Camera* camera = Camera::Main(s);
    const CameraBrain* brain = camera ? camera->gameObject().GetComponent<CameraBrain>() : nullptr;
    ASSERT_TRUE(camera && brain);
    const bool truckView = !brain->Blending() && brain->Current() &&
                           brain->Current()->gameObject().Name() == "TruckCamera";

    // a toast ("Truck is full!") clear of the HUD's band
    if (const GameObject* toast = s.Find("HUD/Toast/Panel"); toast && toast->ActiveInHierarchy()) {
      ++toastFrames;
      const Box box = ScreenBox(*toast->GetComponent<RectTransform>());
      for (const char* path : kHud) {
        const GameObject* o = s.Find(path);
        if (!o || !o->ActiveInHierarchy()) continue;
        EXPECT_FALSE(box.Overlaps(ScreenBox(*o->GetComponent<RectTransform>())))
            << s.Name() << ": the toast at " << Show(box) << " over " << path;
      }
    }

    // the truck inside the margins while the truck's camera shows it
    const GameObject* body = s.Find("Truck/Body");
    glm::vec3 at;
    if (truckView && body && WorldToScreenPoint(s, body->transform().Position(), at)) {
      ++drivingFrames;
      truckLow = glm::min(truckLow, glm::vec2(at));
      truckHigh = glm::max(truckHigh, glm::vec2(at));
    }

    // pieces in the air over a site (away from their places): under the camera and in view
    if (rests.first != &s) {
      rests = {&s, {}};
      for (const Ref<Building>& site : manager->Buildings())
        for (const auto* slots : {&site->woodsTransforms, &site->stonesTransforms,
                                  &site->woodPlanksTransforms, &site->bricksTransforms})
          for (const Ref<GameObject>& slot : *slots)
            if (slot) rests.second.emplace_back(slot.get(), slot->transform().Position());
    }
    for (const Ref<Building>& site : manager->Buildings()) {
      if (site->BuildingAnimationsCounter == 0) continue;
      ++flyingFrames;
      for (const auto& [slot, rest] : rests.second) {
        if (!slot->ActiveInHierarchy() || !slot->transform().IsChildOf(site->transform())) continue;
        const glm::vec3 p = slot->transform().Position();
        if (glm::distance(p, rest) < 0.01f) continue;  // landed, or not yet off
        EXPECT_LT(p.y, camera->transform().Position().y - 5.0f)
            << s.Name() << ": " << slot->Path() << " flies up to the camera";
        glm::vec3 seen;
        ASSERT_TRUE(WorldToScreenPoint(s, p, seen));
        EXPECT_GT(seen.z, 0.0f) << s.Name() << ": " << slot->Path();
        EXPECT_TRUE(seen.x >= -40.0f && seen.x <= kScreen.x + 40.0f && seen.y >= -40.0f &&
                    seen.y <= kScreen.y + 40.0f)
            << s.Name() << ": " << slot->Path() << " at " << seen.x << ", " << seen.y;
      }
    }

    // a target off the screen (or under the HUD) two frames running has the edge arrow
    const GameObject* arrow = s.Find("Tutorials/Arrow");
    const GameObject* edge = s.Find("Tutorials/ScreenArrow/Edge");
    if (arrow && arrow->ActiveInHierarchy()) {
      glm::vec3 p;
      ASSERT_TRUE(WorldToScreenPoint(s, arrow->transform().Position(), p));
      const bool off =
          p.z <= 0.0f || p.x < 0.0f || p.x > kScreen.x || p.y < 0.0f || p.y > kScreen.y - 210.0f;
      if (off && wasOff) {
        ++offScreenFrames;
        const bool shown = edge && edge->ActiveInHierarchy();
        edgeShown += shown;
        EXPECT_TRUE(shown) << s.Name() << ": the target at " << p.x << ", " << p.y;
        if (!shown) wasOff = false;  // one message a spell
      }
      wasOff = off;
    } else {
      wasOff = false;
    }
  }
  game().inputStep = nullptr;
  EXPECT_TRUE(player.Finished() && !player.Failed()) << player.Failure();
  EXPECT_EQ(levels, 6);
  ASSERT_GT(drivingFrames, 0);
  EXPECT_GT(flyingFrames, 0);
  EXPECT_GT(toastFrames, 0) << "a toast showed (the full truck's)";
  std::printf(
      "truck on screen within (%.0f, %.0f)-(%.0f, %.0f) over %d frames; %d frames of "
      "flights; edge arrow %d of %d frames a target was off screen\n",
      truckLow.x, truckLow.y, truckHigh.x, truckHigh.y, drivingFrames, flyingFrames, edgeShown,
      offScreenFrames);
  const Box margins{{0.1f * kScreen.x, 0.1f * kScreen.y}, {0.9f * kScreen.x, kScreen.y - 260.0f}};
  const Box truck{truckLow, truckHigh};
  EXPECT_TRUE(truck.Inside(margins))
      << "the truck went to " << Show(truck) << ", outside " << Show(margins);
}

}  // namespace
}  // namespace hw
