/*
 * Checks two triggers that report plain colliders, not the truck above them. Each test places a
 * volume, attaches counters or a name log, then drives the truck in and out and compares what was
 * heard.
 */
#include <gtest/gtest.h>

#include "truck/TriggerFixture.h"
#include "truck/Triggers.h"

namespace hw {
namespace {

using test::kTruckLayer;
using test::TriggerWorld;

struct ColliderEar {
  std::vector<std::string> heard;
  void Enter(Collider& c) { heard.push_back("enter " + c.gameObject().Name()); }
  void Exit(Collider& c) { heard.push_back("exit " + c.gameObject().Name()); }
};

TEST(TriggerManager, HandlersRunForCollidersOnTheChosenLayersOnly) {
  struct Case {
    int layerMask;
    int calls;  // per enter and per exit: three truck colliders on kTruckLayer
  };
  // The truck's layer is 8, so the first mask matches all three colliders; 1 << 2 selects another
  // layer, and -1 has every bit set.
  for (const Case& c : {Case{1 << kTruckLayer, 3}, Case{1 << 2, 0}, Case{-1, 3}}) {
    TriggerWorld w;
    auto& gate = w.Volume<TriggerManager>("Gate", {40, 1, 0}, {10, 4, 14});
    gate.layerMask = c.layerMask;
    int enters = 0, exits = 0;
    HandlerRef onEnter, onExit;
    onEnter.component = &gate;
    onEnter.method = [&](Component&, const std::string&) { ++enters; };
    onExit.component = &gate;
    onExit.method = [&](Component&, const std::string&) { ++exits; };
    gate.enterEvent = {onEnter};
    gate.exitEvent = {onExit};
    // The second frame leaves the truck inside, so an enter repeated on each frame would push the
    // count past three.
    w.DriveTo({40, 0, 0}, 2);
    w.DriveTo({0, 0, 0});
    EXPECT_EQ(enters, c.calls) << c.layerMask;
    EXPECT_EQ(exits, c.calls) << c.layerMask;
  }
}

TEST(BoundingTrigger, ReportsEveryColliderUnfiltered) {
  TriggerWorld w;
  // The area spans z -5 to -3. The body's rear face is at z -1.5, so the trailer alone overlaps.
  auto& area = w.Volume<BoundingTrigger>("Area", {0, 1, -4}, {4, 4, 2});  // around the trailer
  ColliderEar ear;
  area.OnCarriageEnter += Bind(&ear, &ColliderEar::Enter);
  area.OnCarriageExit += Bind(&ear, &ColliderEar::Exit);
  w.game.Frame(0.02f);
  w.DriveTo({0, 0, 30});
  EXPECT_EQ(ear.heard, (std::vector<std::string>{"enter Trailer", "exit Trailer"}));
}

}  // namespace
}  // namespace hw
