// Where the edge arrow goes for a target the player cannot see, and which way it points.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "tutorials/EdgeArrow.h"

namespace hw {
namespace {

TEST(EdgeArrow, ATargetOutOfSightGetsTheArrowOnTheSafeAreasBorderPointingItsWay) {
  Game game;
  Scene& scene = game.NewScene("edge");
  EdgeArrow* edge = scene.CreateObject("ScreenArrow").AddComponent<EdgeArrow>();
  edge->inset = 80;
  edge->topBand = 260;
  edge->hudBand = 210;
  const glm::vec2 size(720, 1280);
  // the safe area: x 80..640, y 80..1020, centre (360, 550)
  struct Case {
    const char* what;
    glm::vec3 screen;
    bool shows;
    glm::vec2 at;   // where it shows
    glm::vec2 way;  // which way it points
  };
  const Case cases[] = {
      {"in view", {360, 640, 50}, false, {}, {}},
      {"in view near the bottom edge", {20, 10, 50}, false, {}, {}},
      {"off the right edge", {900, 550, 50}, true, {640, 550}, {1, 0}},
      {"off the bottom", {360, -300, 50}, true, {360, 80}, {0, -1}},
      {"under the HUD's band", {360, 1100, 50}, true, {360, 1020}, {0, 1}},
      {"behind the camera, seen mirrored", {360, 1500, -20}, true, {360, 80}, {0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    glm::vec2 at(-1), way(0);
    ASSERT_EQ(edge->Place(c.screen, size, at, way), c.shows);
    if (!c.shows) continue;
    EXPECT_NEAR(at.x, c.at.x, 0.5f);
    EXPECT_NEAR(at.y, c.at.y, 0.5f);
    EXPECT_NEAR(way.x, c.way.x, 1e-4f);
    EXPECT_NEAR(way.y, c.way.y, 1e-4f);
  }
  // a corner way stays on the border of the safe area
  glm::vec2 at, way;
  ASSERT_TRUE(edge->Place({2000, 3000, 50}, size, at, way));
  EXPECT_TRUE(at.x >= 80 - 0.5f && at.x <= 640 + 0.5f && at.y >= 80 - 0.5f && at.y <= 1020 + 0.5f);
  EXPECT_TRUE(std::abs(at.x - 640) < 0.5f || std::abs(at.y - 1020) < 0.5f);
}

}  // namespace
}  // namespace hw
