/*
 * Checks how two components bring an object to the height of the ground below it, one using a
 * single box and the other two probe objects that also set its tilt. Each case builds its own
 * Game, puts ground boxes on one layer, points the component's mask at that layer and compares the
 * pose after a single frame.
 */
#include <gtest/gtest.h>

#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "truck/Movement.h"

namespace hw {
namespace {

// This is a layer index, while groundLayers is a bit mask, hence the shifts below: 1 << 3 gives 8.
constexpr int kGroundLayer = 3;

// A ground box on the ground layer whose top is at `top`, centred at (x, z).
void AddGround(Scene& s, const std::string& name, float x, float z, float top, float width) {
  GameObject& ground = s.CreateObject(name);
  ground.SetLayer(kGroundLayer);
  // The box is 1 high, so its centre lies half a unit under the surface: a top of 1.0 puts it at
  // 0.5.
  ground.transform().SetPosition({x, top - 0.5f, z});
  ground.AddComponent<BoxCollider>()->SetSize({width, 1.0f, width});
}

TEST(HeightManager, TheObjectEasesOntoTheGroundBelowItsBox) {
  Game game;
  Scene& s = game.NewScene("ground");
  AddGround(s, "Ground", 0, 0, 1.0f, 40);
  GameObject& o = s.CreateObject("Rider");
  o.transform().SetPosition({2, 5, 3});
  auto* keeper = o.AddComponent<HeightManager>();
  keeper->offsetPosY = 0.5f;
  keeper->bounds.size = {1, 0.2f, 1};
  keeper->groundLayers = 1 << kGroundLayer;
  game.Frame(0.02f);  // 10 x 0.02 = 0.2 of the way to 1.5
  EXPECT_NEAR(o.transform().Position().y, 5.0f + (1.5f - 5.0f) * 0.2f, 1e-4f);
  EXPECT_FLOAT_EQ(o.transform().Position().x, 2.0f);
  keeper->groundLayers = 1 << (kGroundLayer + 1);  // nothing on that layer: the height stays
  const float y = o.transform().Position().y;
  game.Frame(0.02f);
  EXPECT_FLOAT_EQ(o.transform().Position().y, y);
}

TEST(HeightManager1, TwoProbesTiltTheObjectToTheSlopeAndCoincidingProbesDoNot) {
  for (bool coinciding : {false, true}) {
    Game game;
    Scene& s = game.NewScene("slope");
    // The two boxes are 2 wide and meet at z = 0, High covering 0..2 and Low -2..0, so probes at z
    // 1 and -1 find tops of 1 and 0.
    AddGround(s, "High", 0, 1, 1.0f, 2);  // under the front probe
    AddGround(s, "Low", 0, -1, 0.0f, 2);  // under the back probe
    GameObject& o = s.CreateObject("Rider");
    o.transform().SetPosition({0, 3, 0});
    GameObject& front = s.CreateObject("Front", &o.transform());
    front.transform().SetLocalPosition({0, 0, 1});
    GameObject& back = s.CreateObject("Back", &o.transform());
    // With both probes at z = 1 there is no direction between them to tilt along, and both find
    // the top at 1.
    back.transform().SetLocalPosition({0, 0, coinciding ? 1.0f : -1.0f});
    auto* keeper = o.AddComponent<HeightManager1>();
    keeper->groundLayers = 1 << kGroundLayer;
    keeper->pos1 = &front;
    keeper->pos2 = &back;
    // The frame covers 10 x 0.05 = 0.5 of the way to the mean of the two tops: from 3 to 1.75 for
    // a mean of 0.5, or to 2 when both are 1.
    game.Frame(0.05f);
    const glm::vec3 f = o.transform().Forward();
    const char* what = coinciding ? "coinciding" : "apart";
    if (coinciding) {
      EXPECT_NEAR(f.y, 0.0f, 1e-6f) << what;
      EXPECT_NEAR(o.transform().Position().y, 3.0f + (1.0f - 3.0f) * 0.5f, 1e-4f) << what;
    } else {
      // the slope rises 1 over 2: facing (0, 1/sqrt(5), 1)
      EXPECT_NEAR(f.y, glm::normalize(glm::vec3(0, 1 / std::sqrt(5.0f), 1)).y, 1e-4f) << what;
      EXPECT_NEAR(o.transform().Position().y, 3.0f + (0.5f - 3.0f) * 0.5f, 1e-4f) << what;
    }
  }
}

}  // namespace
}  // namespace hw
