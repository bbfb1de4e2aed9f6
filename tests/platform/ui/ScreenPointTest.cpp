/*
 * Checks conversions between screen pixels, the spaces of UI elements and world points. The
 * fixture puts a button and an arrow on two canvases with different reference resolutions, under
 * rotated and scaled parents, so a conversion that skips a step misses its target. One test
 * follows a point from canvas to canvas and back, another flattens a parent so that no conversion
 * exists, and the last projects world points through a camera.
 */
#include <gtest/gtest.h>

#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenPoint.h"

namespace hw {
namespace {

// The points have been through several matrices and an inverse in floats, so they are compared
// within a thousandth of a pixel or unit.
void ExpectNear(const glm::vec2& a, const glm::vec2& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

// A panel's button on the HUD canvas and a tutorial arrow on a second canvas of another
// reference resolution, each below turned and scaled parents.
struct TwoCanvases : ::testing::Test {
  // Each member uses the ones declared above it, so the order matters. The constructor body turns
  // and scales the parents after the whole tree exists.
  Game game;
  Scene& scene = game.NewScene("ui");
  GameObject& hud = MakeCanvas("Hud", {720, 1280});
  GameObject& overlay = MakeCanvas("Overlay", {1080, 1920});
  GameObject& panel = Element("Panel", hud, {0.5f, 0.5f}, {600, 800}, {40, -100});
  GameObject& button = Element("PowerButton", panel, {1, 0}, {160, 90}, {-100, 120});
  GameObject& holder = Element("Holder", overlay, {0, 0}, {300, 300}, {200, 300});
  GameObject& arrow = Element("Arrow", holder, {0.5f, 1}, {80, 80}, {10, 10});

  TwoCanvases() {
    // Twice the HUD's reference resolution but only 4/3 of the overlay's, so the same distance in
    // canvas units covers different numbers of pixels on the two canvases.
    game.Input().screenSize = {1440, 2560};
    panel.transform().SetLocalEulerAngles({0, 0, 90});
    panel.transform().SetLocalScale({0.5f, 0.5f, 1});
    holder.transform().SetLocalEulerAngles({0, 0, -30});
    holder.transform().SetLocalScale({2, 1.5f, 1});
  }
  GameObject& MakeCanvas(const char* name, glm::vec2 reference) {
    GameObject& o = scene.CreateObject(name);
    o.AddComponent<Canvas>()->SetReferenceResolution(reference);
    return o;
  }
  GameObject& Element(const char* name, GameObject& parent, glm::vec2 anchor, glm::vec2 size,
                      glm::vec2 position) {
    GameObject& o = scene.CreateObject(name, &parent.transform());
    auto* rt = o.AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return o;
  }
  RectTransform& Rect(GameObject& o) { return *o.GetComponent<RectTransform>(); }
};

TEST_F(TwoCanvases, AnElementIsPutOnAnotherCanvasElementsScreenPosition) {
  const glm::vec2 target = Rect(button).ScreenPosition();
  glm::vec2 local;
  ASSERT_TRUE(PivotInSpaceOf(Rect(button), Rect(holder), local));
  // Goes the opposite way by hand: holder space to canvas units through the matrix, then to pixels
  // through the overlay's scale factor.
  const glm::vec3 back = Rect(holder).CanvasMatrix() * glm::vec3(local, 1.0f);
  ExpectNear(glm::vec2(back) * overlay.GetComponent<Canvas>()->ScaleFactor(), target,
             "the local point shows where the button's pivot does");

  ASSERT_TRUE(PlaceOver(Rect(arrow), Rect(button)));
  ExpectNear(Rect(arrow).ScreenPosition(), target, "the arrow's pivot on the button's");
  // PlaceOver moves the element and leaves its size alone.
  EXPECT_EQ(Rect(arrow).SizeDelta(), glm::vec2(80, 80));

  glm::vec2 inArrow;
  ASSERT_TRUE(ScreenToLocalPoint(Rect(arrow), target, inArrow));
  ExpectNear(inArrow, {0, 0}, "the pivot is its own space's origin");
  EXPECT_TRUE(Rect(arrow).ContainsScreenPoint(target));
}

TEST_F(TwoCanvases, AnElementThatShowsNoAreaRefusesInsteadOfMovingToNowhere) {
  // A zero x scale flattens the holder's space into a line. Its matrix has no inverse, so no
  // position for the arrow inside it can be computed.
  holder.transform().SetLocalScale({0, 1, 1});
  const glm::vec2 before = Rect(arrow).AnchoredPosition();
  EXPECT_FALSE(PlaceOver(Rect(arrow), Rect(button)));
  EXPECT_EQ(Rect(arrow).AnchoredPosition(), before);
  // An arbitrary value that shows the output is left untouched when the call refuses.
  glm::vec2 local{7, 7};
  EXPECT_FALSE(ScreenToLocalPoint(Rect(holder), {10, 10}, local));
  EXPECT_EQ(local, glm::vec2(7, 7));
  // The holder's position is set in the space of its parent, the overlay, which is not flattened;
  // the zero scale affects what lies inside the holder.
  ASSERT_TRUE(PlaceOver(Rect(holder), Rect(button)));  // the holder itself may still move
  ExpectNear(Rect(holder).ScreenPosition(), Rect(button).ScreenPosition(), "holder");
}

TEST(ScreenPoint, WorldPointsShowThroughTheMainCamera) {
  Game game;
  Scene& scene = game.NewScene("world");
  game.Input().screenSize = {800, 600};
  // There is no camera in the scene yet, so the call must refuse and leave this marker as it was.
  glm::vec3 screen{-1.0f};
  EXPECT_FALSE(WorldToScreenPoint(scene, {0, 0, 10}, screen));
  EXPECT_EQ(screen, glm::vec3(-1.0f));

  GameObject& eye = scene.CreateObject("Main Camera");
  eye.SetTag("MainCamera");
  eye.AddComponent<Camera>();
  // The first point below lies straight ahead along z, so it shows in the middle of the 800 x 600
  // screen, at (400, 300). Its z is the distance from the camera: 10 - (-10) = 20.
  eye.transform().SetPosition({5, 2, -10});
  ASSERT_TRUE(WorldToScreenPoint(scene, {5, 2, 10}, screen));
  EXPECT_NEAR(screen.x, 400.0f, 1e-3f);
  EXPECT_NEAR(screen.y, 300.0f, 1e-3f);
  EXPECT_NEAR(screen.z, 20.0f, 1e-4f);
  ASSERT_TRUE(WorldToScreenPoint(scene, {8, 4, 10}, screen));
  EXPECT_GT(screen.x, 400.0f);  // right of the camera: right on the screen
  EXPECT_GT(screen.y, 300.0f);
  // This point is 10 units behind the camera and the call still returns true. A caller that wants
  // visible points has to look at the sign of z.
  ASSERT_TRUE(WorldToScreenPoint(scene, {5, 2, -20}, screen));
  EXPECT_LT(screen.z, 0.0f);  // behind
}

}  // namespace
}  // namespace hw
