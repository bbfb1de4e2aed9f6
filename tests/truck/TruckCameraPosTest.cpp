/*
 * Checks the camera anchor, which follows the truck without being its child. The rig is built in
 * the callback that TruckWorld runs while setting up, so the truck can be placed and turned there.
 * The tests then send drags or run frames, and compare the anchor's target, its position and the
 * facing of a view below it.
 */
#include <gtest/gtest.h>

#include "support/TruckFixture.h"
#include "truck/Movement.h"

namespace hw {
namespace {

using test::DrivingRig;
using test::TruckWorld;

TEST(TruckCameraPos, TheAnchorLeadsTheDragAndHeadsBackToTheBodyOnRelease) {
  DrivingRig rig;
  TruckWorld w({2, 6, 0}, [&rig](CarriageData& truck) {
    rig.Build(truck, truck.gameObject().GetScene().GetGame());
    truck.transform().SetPosition({5, 0, 7});
  });
  TruckCameraPos& camera = *rig.camera;
  EXPECT_EQ(camera.transform().Parent(), nullptr) << "the truck does not carry it";
  EXPECT_EQ(camera.target, glm::vec3(5, 0, 7)) << "the target starts at the body";

  rig.input->OnDrag(true);
  EXPECT_TRUE(camera.isb);
  // The target leads the body by 14 units along the drag's direction: 7 + 14 = 21. Without
  // normalising, the length of 2 would double the lead.
  rig.input->DragAction(glm::vec3(0, 0, 2), 1.0f);  // not a unit vector: normalised
  EXPECT_EQ(camera.target, glm::vec3(5, 0, 21));
  const glm::vec3 before = camera.transform().Position();
  // A frame of 0.25 s closes a quarter of the gap: from z 7 towards 21 that is 3.5 units, to 10.5.
  w.game.Frame(0.25f);
  const glm::vec3 expected = before + (glm::vec3(5, 0, 21) - before) * 0.25f;
  EXPECT_NEAR(camera.transform().Position().z, expected.z, 1e-4f);
  w.game.Frame(2.0f);  // a long frame closes the whole way, never beyond
  EXPECT_NEAR(camera.transform().Position().z, 21.0f, 1e-4f);

  rig.body->transform().SetPosition({6, 0, 9});
  rig.input->OnDrag(false);
  EXPECT_FALSE(camera.isb);
  EXPECT_EQ(camera.target, glm::vec3(6, 0, 9));
  // Each 0.1 s step leaves nine tenths of the gap, so the roughly 12 units need about ninety steps
  // to fall under the tolerance.
  w.Run(10.0f, 0.1f);
  EXPECT_NEAR(glm::length(camera.transform().Position() - glm::vec3(6, 0, 9)), 0.0f, 1e-3f);
}

TEST(TruckCameraPos, TheViewKeepsItsFacingWhicheverWayTheTruckStarts) {
  for (const float yaw : {0.0f, 18.0f, -17.5f, 90.0f}) {
    DrivingRig rig;
    GameObject* view = nullptr;
    TruckWorld w({2, 6, 0}, [&](CarriageData& truck) {
      rig.Build(truck, truck.gameObject().GetScene().GetGame());
      GameObject& camera =
          truck.gameObject().GetScene().CreateObject("View", &rig.camera->transform());
      camera.transform().SetLocalEulerAngles({55, 0, 0});
      view = &camera;
      truck.transform().SetPosition({5, 0, 7});
      truck.transform().SetEulerAngles({0, yaw, 0});
    });
    EXPECT_EQ(rig.camera->transform().Parent(), nullptr) << yaw;
    EXPECT_NEAR(glm::length(rig.camera->transform().Position() - glm::vec3(5, 0, 7)), 0.0f, 1e-4f)
        << yaw;
    // If the anchor took on the truck's yaw, the view would turn with it: at 90 degrees its
    // forward would point along x, not z.
    const glm::vec3 forward = view->transform().Forward();
    EXPECT_NEAR(forward.x, 0.0f, 1e-4f) << yaw << ": the view looks straight up the level";
    EXPECT_GT(forward.z, 0.0f) << yaw;
  }
}

}  // namespace
}  // namespace hw
