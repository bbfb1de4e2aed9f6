/*
 * Checks the box that encloses all meshes under an object, measured in that object's own space,
 * and the helper that makes a box size usable as a divisor. The fixture owns a game with one scene
 * and builds mesh parts under a chosen parent. One test combines nested, turned and hidden parts
 * and then moves the parent; the other covers boxes with no thickness on some axis or no mesh at
 * all.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Bounds.h"
#include "platform/render/MeshRenderer.h"

namespace hw {
namespace {

// Compares each axis with an absolute tolerance of 1e-5, because rotations leave small rounding
// errors. The label tells which check failed.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

struct PieceBounds : ::testing::Test {
  Game game;
  // Members are initialised in the order they are declared, so the game must stay above the scene
  // it creates.
  Scene& scene = game.NewScene("bounds");

  // Position, scale and Euler angles (in degrees) are local to the parent, so offsets of nested
  // parents add up.
  GameObject& Part(GameObject& parent, MeshKind mesh, glm::vec3 position, glm::vec3 scale,
                   glm::vec3 euler = glm::vec3(0.0f)) {
    GameObject& o = scene.CreateObject("Part", &parent.transform());
    o.AddComponent<MeshRenderer>()->SetMesh(mesh);
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalScale(scale);
    o.transform().SetLocalEulerAngles(euler);
    return o;
  }
};

TEST_F(PieceBounds, CombineEveryRendererBelowInTheObjectsOwnSpace) {
  // A log: a long body, a cap turned on its side at the front, and a hidden knot on a
  // grandchild; the piece itself stands somewhere, turned and scaled.
  GameObject& piece = scene.CreateObject("Log");
  piece.transform().SetPosition({40, 3, -7});
  piece.transform().SetEulerAngles({0, 35, 0});
  piece.transform().SetLocalScale({3, 3, 3});
  Part(piece, MeshKind::Cube, {0, 0.5f, 0}, {1, 1, 4});
  Part(piece, MeshKind::Cylinder, {0, 0.5f, 2.5f}, {1, 1, 1}, {90, 0, 0});  // height along z
  GameObject& holder = scene.CreateObject("Holder", &piece.transform());
  holder.transform().SetLocalPosition({1, 0, 0});
  GameObject& knot = Part(holder, MeshKind::Sphere, {0.5f, 1, 0}, {1, 1, 1});
  // Both the object and its renderer are switched off, and the bounds below must still include the
  // knot.
  knot.SetActive(false);
  knot.GetComponent<MeshRenderer>()->SetEnabled(false);

  Bounds b = RendererBounds(piece);
  // The body covers x -0.5 to 0.5, y 0 to 1 and z -2 to 2, which gives the whole minimum. The
  // knot's centre is the holder's offset plus its own, (1.5, 1, 0), and its radius of 0.5 takes
  // the maximum to x 2 and y 1.5. The turned cap spans z 2 to 3.
  ExpectNear(b.Min(), {-0.5f, 0.0f, -2.0f}, "min");
  ExpectNear(b.Max(), {2.0f, 1.5f, 3.0f}, "max: the knot at x 2, y 1.5; the cap's far end at z 3");

  // the piece's own placement does not change its bounds
  piece.transform().SetLocalScale({0.2f, 5, 1});
  piece.transform().SetEulerAngles({10, -80, 4});
  Bounds again = RendererBounds(piece);
  ExpectNear(again.center, b.center, "centre");
  ExpectNear(again.size, b.size, "size");
}

TEST_F(PieceBounds, FlatMeshesAndEmptyObjectsHaveASafeExtentToDivideBy) {
  GameObject& sign = scene.CreateObject("Sign");
  Part(sign, MeshKind::Quad, {0, 1, 0}, {2, 1, 1});
  GameObject& mat = scene.CreateObject("Mat");
  // A square of side 3 turned by 45 degrees needs a box as wide as its diagonal, 3 * sqrt(2) or
  // about 4.24, in x and z.
  Part(mat, MeshKind::Plane, {0, 0, 0}, {3, 1, 3}, {0, 45, 0});
  GameObject& empty = scene.CreateObject("Empty");
  scene.CreateObject("Child", &empty.transform());

  struct Case {
    const GameObject& object;
    glm::vec3 size, safe;
    const char* what;
  } cases[] = {
      {sign, {2, 1, 0}, {2, 1, 1}, "a quad is flat in z"},
      {mat,
       {3 * std::sqrt(2.0f), 0, 3 * std::sqrt(2.0f)},
       {3 * std::sqrt(2.0f), 1, 3 * std::sqrt(2.0f)},
       "a turned plane is flat in y"},
      {empty, {0, 0, 0}, {1, 1, 1}, "no renderer: empty"},
  };
  for (const Case& c : cases) {
    const Bounds b = RendererBounds(c.object);
    ExpectNear(b.size, c.size, c.what);
    ExpectNear(SafeExtent(b.size), c.safe, c.what);
    const glm::vec3 cell{0.5f, 0.5f, 0.5f};
    // This is the intended use, fitting a piece into a cell. With the raw size, the quad's z of 0
    // would make 0.5 / 0 infinite; with the safe extent it is 0.5 / 1.
    const glm::vec3 scale = cell / SafeExtent(b.size);
    EXPECT_TRUE(std::isfinite(scale.x) && std::isfinite(scale.y) && std::isfinite(scale.z))
        << c.what;
  }
  ExpectNear(SafeExtent({kMinExtent * 0.5f, kMinExtent, -2.0f}), {1, kMinExtent, 1},
             "below the limit (or negative) counts as 1; at the limit it is kept");
}

}  // namespace
}  // namespace hw
