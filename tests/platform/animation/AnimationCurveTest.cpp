/*
 * Checks an animation curve in two ways: by evaluating curves built in code, and by loading curves
 * from JSON text through the content loader. The first test runs a table of curves, times and
 * expected values. The second needs the holder asset registered before any text is loaded, then
 * reads a good asset back from the store and matches the messages that a bad one produces.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationCurve.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/ContentLoader.h"
#include "platform/engine/AssetStore.h"
#include "platform/engine/Game.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/TypeRegistry.h"

namespace hw {

// An asset with a curve field, checked the way an owner of curves checks them.
class CurveHolder : public Asset, public ContentCheck {
  HW_ASSET(CurveHolder)
 public:
  void Reflect(Fields& f) override { f("grow", grow); }
  // The name passed here becomes part of the reported path, so a bad key reads
  // "CurveHolder.grow.keys[1].time" in the messages matched below.
  void CheckContent(std::vector<std::string>& problems) const override {
    grow.CheckContent("grow", problems);
  }
  AnimationCurve grow;
};
HW_DEFINE_ASSET(CurveHolder)

namespace {

TEST(AnimationCurve, EvaluatesTheHermiteSplineAndClampsOutsideTheKeys) {
  AnimationCurve overshoot;  // rises fast, overshoots to 1.2 at 0.5, settles at 1
  // Each key lists time, value, in tangent and out tangent, so the 3 is the slope leaving the
  // first key. At time 0.25, half way to the second key, the spline gives 0.5 * 1.2 + 0.125 * 0.5
  // * 3 = 0.7875.
  overshoot.keys = {{0.0f, 0.0f, 0.0f, 3.0f}, {0.5f, 1.2f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
  AnimationCurve one;
  // The steep tangents must have no effect, since a single key has no segment to shape.
  one.keys = {{0.3f, 4.0f, 9.0f, 9.0f}};
  struct Case {
    AnimationCurve curve;
    float time, value;
    const char* what;
  } cases[] = {
      {AnimationCurve{}, 0.25f, 0.25f, "the default is linear"},
      {AnimationCurve{}, 1.5f, 1.0f, "the default is clamped above"},
      {AnimationCurve{}, -2.0f, 0.0f, "the default is clamped below"},
      {AnimationCurve::Linear(0, 2, 2, 0), 0.5f, 1.5f, "linear keys give a straight line"},
      {AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f, "flat tangents ease in"},
      {AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f, "and are symmetric"},
      {overshoot, 0.25f, 0.7875f, "the left key's out tangent lifts it"},
      {overshoot, 0.5f, 1.2f, "passes through its keys"},
      {overshoot, 0.75f, 1.1f, "between flat keys: the midpoint"},
      {overshoot, 1.0f, 1.0f, "the last key"},
      {overshoot, 3.0f, 1.0f, "after the last key: its value"},
      {overshoot, -1.0f, 0.0f, "before the first key: its value"},
      {one, 0.0f, 4.0f, "one key is a constant"},
      {one, 5.0f, 4.0f, "one key is a constant after it too"},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-5f) << c.what;
}

TEST(AnimationCurve, IsReadFromContentAndKeysOutOfOrderAreRefused) {
  TypeRegistry types;
  types.AddAsset<CurveHolder>();
  Game game;
  ContentLoader loader(game, types, HW_FIXTURES_DIR "/content/none");
  std::vector<std::string> errors;
  ASSERT_TRUE(loader.LoadAssetTexts({{"curves.json", R"({
        "Pop": { "type": "CurveHolder", "grow": { "keys": [
          { "time": 0, "value": 0, "outTangent": 3 }, { "time": 0.5, "value": 1.2 },
          { "time": 1, "value": 1 } ] } },
        "Plain": { "type": "CurveHolder" } })"}},
                                    errors))
      << errors[0];
  const CurveHolder* pop = game.Assets().Find<CurveHolder>("Pop");
  ASSERT_NE(pop, nullptr);
  ASSERT_EQ(pop->grow.keys.size(), 3u);
  EXPECT_FLOAT_EQ(pop->grow.keys[1].inTangent, 0.0f);  // omitted: flat
  EXPECT_NEAR(pop->grow.Evaluate(0.75f), 1.1f, 1e-5f);
  // An asset that omits the field keeps the default curve, which returns its time between 0 and 1.
  EXPECT_FLOAT_EQ(game.Assets().Find<CurveHolder>("Plain")->grow.Evaluate(0.4f), 0.4f);

  Game other;
  ContentLoader bad(other, types, HW_FIXTURES_DIR "/content/none");
  errors.clear();
  // The third key repeats the second one's time and is reported as well, so the check must go on
  // after its first finding.
  EXPECT_FALSE(
      bad.LoadAssetTexts({{"bad.json", R"({ "Back": { "type": "CurveHolder", "grow": { "keys": [
          { "time": 0.5, "value": 1 }, { "time": 0.2, "value": 0 }, { "time": 0.2 } ] } } })"}},
                         errors));
  std::string all;
  for (const std::string& e : errors) all += e + "\n";
  EXPECT_NE(all.find("bad.json: Back: CurveHolder.grow.keys[1].time: keys must be in time order"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("grow.keys[2].time"), std::string::npos) << all;
}

}  // namespace
}  // namespace hw
