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

// A following camera that frames points: the follow target keeps its place on the screen, a
// point the view holds leaves it as it is, one beyond the safe area is brought inside it (at
// once in the first framed pose, easing after), one too far pulls back to the limit only, and
// with nothing asked the view eases back in.
TEST_F(CameraBrainTest, FramingPullsBackUntilThePointsShowInsideTheSafeArea) {
  game.Input().screenSize = {720, 1280};
  GameObject& truck = scene.CreateObject("Truck");
  VirtualCamera& v = Make("Follow", {0, 0, 0});
  v.transform().SetRotation(glm::quat(glm::radians(glm::vec3(55, 0, 0))));
  v.SetFollow(&truck);
  v.followOffset = {0, 54, -37.8f};
  v.fieldOfView = 45;
  camera->fieldOfView = 45;
  v.maxPullBack = 1.6f;
  const glm::vec2 screen(720, 1280);
  auto seen = [&](glm::vec3 world) {
    return glm::vec2(camera->WorldToScreenPoint(world, glm::ivec2(screen))) / screen;
  };
  auto inSafe = [&](glm::vec2 s) {
    return s.x >= v.safeArea.x - 1e-3f && s.y >= v.safeArea.y - 1e-3f &&
           s.x <= 1 - v.safeArea.z + 1e-3f && s.y <= 1 - v.safeArea.w + 1e-3f;
  };
  game.Frame(0.02f);
  const glm::vec2 truckSeen = seen({0, 0, 0});
  EXPECT_NEAR(v.PullBack(), 1.0f, 1e-6f);

  struct Case {
    const char* what;
    glm::vec3 point;
    bool fits;  // within the pull-back limit
  };
  const Case cases[] = {{"near the truck", {4, 0, 6}, true},
                        {"ahead, under the HUD's band", {0, 0, 30}, true},
                        {"off to the right", {22, 0, 5}, true},
                        {"far beyond the limit", {0, 0, 200}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    v.FramePoint(c.point);
    game.Frame(0.02f);
    v.FramePoint(c.point);  // eased from here on: hold it until it settles
    for (int i = 0; i < 300; ++i) {
      v.FramePoint(c.point);
      game.Frame(0.02f);
    }
    const glm::vec2 p = seen(c.point);
    EXPECT_EQ(inSafe(p), c.fits) << p.x << ", " << p.y << " at pull-back " << v.PullBack();
    if (!c.fits) {
      EXPECT_NEAR(v.PullBack(), 1.6f, 1e-3f);
    }
    const glm::vec2 t = seen(truck.transform().Position());
    EXPECT_NEAR(t.x, truckSeen.x, 1e-3f);
    EXPECT_NEAR(t.y, truckSeen.y, 1e-3f);
  }
  // nothing asked: back to the designed view
  for (int i = 0; i < 400; ++i) game.Frame(0.02f);
  EXPECT_NEAR(v.PullBack(), 1.0f, 1e-3f);
  // the first view takes its goal at once, within a larger limit when asked
  VirtualCamera& first = Make("First", {0, 0, 0}, 20);
  first.transform().SetRotation(v.transform().Rotation());
  first.SetFollow(&truck);
  first.followOffset = v.followOffset;
  first.fieldOfView = 45;
  first.blendTime = 0.0f;  // cut to, so the view is its own
  first.FramePoint({0, 0, 60}, 3.0f);
  game.Frame(0.02f);
  EXPECT_GT(first.PullBack(), 1.6f);
  EXPECT_TRUE(inSafe(seen({0, 0, 60}))) << "in the first frame";
}

}  // namespace
}  // namespace hw
