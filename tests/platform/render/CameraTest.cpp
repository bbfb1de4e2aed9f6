/*
 * Checks how the main camera is picked, how world points land on the screen, and how a brain
 * drives a real camera from virtual ones. The virtual cameras only describe a view; on each frame
 * the brain chooses one by priority and latest activation, then cuts or blends the real camera to
 * it. Changes to virtual cameras are therefore checked after a call to Frame, which is when the
 * brain acts on them.
 */
#include <gtest/gtest.h>

#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/VirtualCamera.h"

namespace hw {
namespace {

constexpr glm::ivec2 kScreen{720, 1280};

TEST(Camera, TheMainCameraIsTheTaggedOneElseTheFirstActive) {
  Game game;
  Scene& scene = game.NewScene("cams");
  EXPECT_EQ(Camera::Main(scene), nullptr);
  GameObject& a = scene.CreateObject("A");
  auto* ca = a.AddComponent<Camera>();
  GameObject& b = scene.CreateObject("B");
  auto* cb = b.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(scene), ca);
  // The tag outranks creation order, and it counts only while its object is active: switching B
  // off below hands the role back to A.
  b.SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(scene), cb);
  b.SetActive(false);
  EXPECT_EQ(Camera::Main(scene), ca);
  // The first game still holds an active camera here, so a search that went beyond the given scene
  // would find it.
  Game other;
  EXPECT_EQ(Camera::Main(other.NewScene("empty")), nullptr);  // cameras of other scenes
}

TEST(Camera, ThingsToTheRightOfTheCameraShowOnTheRightOfTheScreen) {
  Game game;
  Scene& scene = game.NewScene("view");
  GameObject& o = scene.CreateObject("Camera");
  auto* cam = o.AddComponent<Camera>();
  struct Case {
    float yaw;  // the camera's turn about +y, degrees
    glm::vec3 world;
    int side;    // -1 left half, +1 right half, 0 centre column
    int height;  // -1 lower half, +1 upper half, 0 centre row
    bool inFront;
  };
  const Case cases[] = {
      {0, {3, 0, 10}, +1, 0, true},  {0, {-3, 0, 10}, -1, 0, true},   {0, {0, 3, 10}, 0, +1, true},
      {0, {0, 0, -10}, 0, 0, false}, {90, {10, 0, -3}, +1, 0, true},  // facing +x, right is -z
      {90, {10, 0, 3}, -1, 0, true}, {180, {3, 0, -10}, -1, 0, true},
  };
  for (const Case& c : cases) {
    o.transform().SetEulerAngles({0, c.yaw, 0});
    // The sign of z tells whether the point is in front of the camera; x and y are pixels, with y
    // growing upwards.
    const glm::vec3 s = cam->WorldToScreenPoint(c.world, kScreen);
    const float dx = s.x - kScreen.x / 2.0f, dy = s.y - kScreen.y / 2.0f;
    EXPECT_EQ(s.z > 0, c.inFront) << c.yaw << " " << c.world.x << "," << c.world.z;
    if (!c.inFront) continue;
    // The two comparisons give -1, 0 or +1, and offsets within one pixel of the centre count as 0
    // to absorb rounding. At yaw 180 the camera faces -z, so a point at x = 3 must come out as -1,
    // on the left.
    EXPECT_EQ((dx > 1) - (dx < -1), c.side) << c.yaw << " " << c.world.x << "," << c.world.z;
    EXPECT_EQ((dy > 1) - (dy < -1), c.height) << c.yaw << " " << c.world.x << "," << c.world.z;
  }
}

struct CameraBrainTest : ::testing::Test {
  Game game;
  Scene& scene = game.NewScene("rig");
  GameObject& camObject = scene.CreateObject("Main Camera");
  Camera* camera = camObject.AddComponent<Camera>();
  CameraBrain* brain = camObject.AddComponent<CameraBrain>();

  // The active flag is set before the component is added, so a camera made inactive does not count
  // as activated until the test switches it on.
  VirtualCamera& Make(const char* name, glm::vec3 at, int priority = 10, bool active = true) {
    GameObject& o = scene.CreateObject(name);
    o.SetActive(active);
    o.transform().SetPosition(at);
    auto* v = o.AddComponent<VirtualCamera>();
    v->priority = priority;
    return *v;
  }
  glm::vec3 At() const { return camObject.transform().Position(); }
};

TEST_F(CameraBrainTest, TheFirstLiveCameraIsCutToAndALaterOneBlendsIn) {
  VirtualCamera& a = Make("A", {0, 10, 0});
  game.Frame(0.1f);
  EXPECT_EQ(brain->Current(), &a);
  EXPECT_EQ(At(), glm::vec3(0, 10, 0));

  VirtualCamera& b = Make("B", {10, 10, 0}, 10, false);
  b.blendTime = 1.0f;
  b.gameObject().SetActive(true);  // activated last: takes over at equal priority
  game.Frame(0.1f);
  EXPECT_EQ(brain->Current(), &b);
  EXPECT_TRUE(brain->Blending());
  // The frame that took up B only started the blend. Five more frames of 0.1 s make 0.5 of the 1 s
  // blend, where the easing curve also stands at one half: x is 5 on the way from 0 to 10.
  for (int i = 0; i < 5; ++i) game.Frame(0.1f);  // half way, eased
  EXPECT_NEAR(At().x, 5.0f, 0.01f);
  for (int i = 0; i < 6; ++i) game.Frame(0.1f);
  EXPECT_FALSE(brain->Blending());
  EXPECT_NEAR(At().x, 10.0f, 1e-4f);

  b.gameObject().SetActive(false);  // back to the other one, blending again
  game.Frame(0.1f);
  EXPECT_EQ(brain->Current(), &a);
  game.Frame(0.1f);
  // Strictly between the two ends: the way back is a blend too, not a cut.
  EXPECT_GT(At().x, 0.1f);
  EXPECT_LT(At().x, 9.9f);
}

TEST_F(CameraBrainTest, HigherPriorityBeatsALaterActivation) {
  VirtualCamera& high = Make("High", {0, 5, 0}, 20);
  game.Frame(0.1f);
  // Activated later but with priority 10 against 20, so activation order, which only settles ties,
  // does not help it.
  Make("Later", {9, 9, 9}, 10);
  game.Frame(0.1f);
  EXPECT_EQ(brain->Current(), &high);
  EXPECT_EQ(At(), glm::vec3(0, 5, 0));
}

TEST_F(CameraBrainTest, FollowAndLookAtPlaceTheView) {
  GameObject& truck = scene.CreateObject("Truck");
  truck.transform().SetPosition({4, 0, 6});
  GameObject& site = scene.CreateObject("Site");
  site.transform().SetPosition({30, 0, 6});
  VirtualCamera& v = Make("Follow", {0, 0, 0});
  v.SetFollow(&truck);
  v.followOffset = {0, 20, -14};
  v.SetLookAt(&site);
  v.fieldOfView = 35;
  game.Frame(0.1f);
  // The target's position plus the offset: (4, 0, 6) + (0, 20, -14) = (4, 20, -8).
  EXPECT_EQ(At(), glm::vec3(4, 20, -8));
  const glm::vec3 toSite = glm::normalize(glm::vec3(30, 0, 6) - At());
  const glm::vec3 forward = camObject.transform().Forward();
  // Both vectors have unit length, so a dot product of 1 means that they point the same way.
  EXPECT_NEAR(glm::dot(forward, toSite), 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 35);
  truck.transform().SetPosition({10, 0, 6});  // the view keeps up every frame
  game.Frame(0.1f);
  EXPECT_EQ(At(), glm::vec3(10, 20, -8));
}

}  // namespace
}  // namespace hw
