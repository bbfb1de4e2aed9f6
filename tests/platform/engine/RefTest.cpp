/*
 * Checks that a Ref reads as null once the object, component or transform it points to has been
 * destroyed, whichever way that happened. A deferred Destroy leaves it readable until a frame has
 * run, while DestroyImmediate clears it at once.
 */
#include <gtest/gtest.h>

#include "platform/engine/Game.h"
#include "platform/engine/HookRecorder.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"

namespace hw {
namespace {

using test::Quiet;

TEST(Ref, ReadsNullOnceTheDestroyIsCarriedOut) {
  Game game;
  Scene& scene = game.NewScene("s");
  GameObject& piece = scene.CreateObject("Piece");
  Ref<GameObject> object = &piece;
  Ref<Quiet> component = piece.AddComponent<Quiet>();
  Ref<Transform> transform = &piece.transform();
  // A copy taken before the destroy must go null as well, not just the handle it came from.
  Ref<Quiet> copy = component;
  scene.Destroy(piece);
  EXPECT_TRUE(object && component && transform) << "a Destroy is carried out at the frame's end";
  game.Frame(0.02f);
  EXPECT_FALSE(object);
  EXPECT_FALSE(component);
  EXPECT_FALSE(copy);
  EXPECT_FALSE(transform);
  EXPECT_EQ(component.get(), nullptr);
  // get() hands back null quietly, while the arrow operator throws.
  EXPECT_THROW(component->Enabled(), NullReference);
}

TEST(Ref, DestroyImmediateAndComponentDestroy) {
  Game game;
  Scene& scene = game.NewScene("s");
  GameObject& a = scene.CreateObject("A");
  Ref<Quiet> onA = a.AddComponent<Quiet>();
  Ref<GameObject> refA = &a;
  scene.DestroyComponent(*onA);
  game.Frame(0.02f);
  EXPECT_FALSE(onA);
  // Destroying a component leaves its object in place.
  EXPECT_TRUE(refA);
  scene.DestroyImmediate(a);
  EXPECT_FALSE(refA);
  Ref<GameObject> empty;
  EXPECT_TRUE(empty == nullptr);
}

TEST(Ref, OutlivesTheScene) {
  Ref<GameObject> ref;
  {
    Game game;
    ref = &game.NewScene("s").CreateObject("A");
    EXPECT_TRUE(ref);
  }
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace hw
