// The autopilot's planner on hand-made level states: what it goes for next.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/AutopilotPlanner.h"

namespace hw {
namespace {

using namespace plan;
using Type = Goal::Type;

// A level state: the truck at the origin with room for 30 pieces.
State Level() {
  State s;
  s.truck.freeColumns = 30;
  return s;
}

// Replaces the whole load instead of adding to it. `full` clears hasSpace even when columns are
// left: 24 wood with `full` set gives 6 free columns but no space, while 8 wood and 12 stone
// without it give 10 free columns and space.
void Carry(State& s, int wood, int stone = 0, int planks = 0, int bricks = 0, bool full = false) {
  s.truck.carried[kWood] = wood;
  s.truck.carried[kStone] = stone;
  s.truck.carried[kPlank] = planks;
  s.truck.carried[kBrick] = bricks;
  s.truck.freeColumns = std::max(0, 30 - wood - stone - planks - bricks);
  s.truck.hasSpace = !full && s.truck.freeColumns > 0;
}

// A square zone reaching 3 units from its centre each way, so 6 by 6.
Zone ZoneAt(glm::vec2 at) {
  Zone z;
  z.center = at;
  z.half = {3.0f, 3.0f};
  return z;
}

// Ground points are 2D, so their second coordinate becomes the arrow's z and 4.5 its height. The
// returned reference points into s.sites, and adding another site may invalidate it.
Site& AddSite(State& s, glm::vec2 at, int wood, int stone = 0, int planks = 0, int bricks = 0) {
  Site site;
  site.position = at;
  site.zone = ZoneAt(at);
  site.need[kWood] = wood;
  site.need[kStone] = stone;
  site.need[kPlank] = planks;
  site.need[kBrick] = bricks;
  site.arrow = {at.x, 4.5f, at.y};
  s.sites.push_back(site);
  return s.sites.back();
}

// An area of `count` standing sources of `kind` in a row from `at`, one unit apart.
void AddField(State& s, int kind, glm::vec2 at, int count) {
  Area a;
  a.kind = kind;
  a.center = at;
  a.arrow = {at.x, 3.0f, at.y};
  s.areas.push_back(a);
  // Five sources from {-6, 10} stand at x = -6 to -2, so the one nearest the origin is {-2, 10},
  // the point several cases expect.
  for (int i = 0; i < count; ++i) {
    Source src;
    src.kind = kind;
    src.position = at + glm::vec2(static_cast<float>(i), 0.0f);
    // The area was pushed before this loop, so the last index is the field's own area.
    src.area = static_cast<int>(s.areas.size()) - 1;
    src.standing = true;
    s.sources.push_back(src);
  }
}

// A house with its factory (carpentry: wood to planks; brick factory: stone to bricks).
void AddFactory(State& s, Role role, glm::vec2 at, bool unlocked, int owedWood) {
  House h;
  h.role = role;
  h.zone = ZoneAt(at);
  h.unlocked = unlocked;
  // An unlocked house owes nothing, whatever owedWood says.
  h.owed[kWood] = unlocked ? 0 : owedWood;
  h.arrow = {at.x, 5.0f, at.y};
  s.houses.push_back(h);
  Factory f;
  f.house = static_cast<int>(s.houses.size()) - 1;
  f.input = role == Role::Carpentry ? kWood : kStone;
  f.output = role == Role::Carpentry ? kPlank : kBrick;
  // The loading zone lies 6 units to one side of the house and the release zone 6 to the other: a
  // house at {8, 20} loads at {14, 20} and releases at {2, 20}. The expected points below tell the
  // two apart by this.
  f.load = ZoneAt(at + glm::vec2(6.0f, 0.0f));
  f.release = ZoneAt(at + glm::vec2(-6.0f, 0.0f));
  // Stays at 20 even when a case sets `loaded`; a case that needs a full input must set it to 0
  // itself.
  f.inputRoom = 20;
  // Over the release zone and lower than the house's arrow, so the two points differ unless a case
  // makes them equal.
  f.arrow = {at.x - 6.0f, 4.0f, at.y};
  s.factories.push_back(f);
}

void AddStation(State& s, glm::vec2 at, bool unlocked, bool panelShown) {
  House h;
  h.role = Role::Station;
  h.zone = ZoneAt(at);
  h.unlocked = unlocked;
  h.owed[kWood] = unlocked ? 0 : 15;
  h.arrow = {at.x, 5.0f, at.y};
  s.houses.push_back(h);
  s.station.house = static_cast<int>(s.houses.size()) - 1;
  s.station.panelShown = panelShown;
  // An open panel goes with a truck inside the zone and with all its buttons available.
  s.station.inside = panelShown;
  const int prices[kUpgrades] = {20, 30, 50};
  const int maxima[kUpgrades] = {2, 55, 3};
  // Each level is below its maximum, so no upgrade is ruled out for being complete and the wood on
  // board decides what can be bought.
  const int levels[kUpgrades] = {0, 15, 2};
  for (int u = 0; u < kUpgrades; ++u) {
    s.station.upgrades[u].level = levels[u];
    s.station.upgrades[u].max = maxima[u];
    s.station.upgrades[u].price = prices[u];
    s.station.upgrades[u].button = panelShown;
    // Buttons at x = 200, 350 and 500, so the tapped point shows which upgrade was chosen.
    s.station.upgrades[u].screen = {200.0f + 150.0f * static_cast<float>(u), 600.0f};
  }
  s.station.closeButton = panelShown;
  s.station.closeScreen = {600.0f, 1000.0f};
}

// One row of the table. `build` changes a fresh Level(), `what` is matched as a substring, and
// `where` is not read for a Wait goal.
struct Case {
  const char* situation;
  std::function<void(State&)> build;
  Type type;
  glm::vec2 where;   // the point driven to, or the screen point tapped
  const char* what;  // a part of the goal's words
};

const Case kCases[] = {
    {"an empty truck and a site that wants wood: the nearest tree",
     [](State& s) {
       AddSite(s, {0, 30}, 30);
       AddField(s, kWood, {-6, 10}, 5);
     },
     Type::Cut,
     {-2, 10},
     "cutting trees"},
    {"a full truck of wood: the site",
     [](State& s) {
       AddSite(s, {0, 30}, 30);
       AddField(s, kWood, {-6, 10}, 5);
       Carry(s, 30, 0, 0, 0, true);
     },
     Type::Stand,
     {0, 30},
     "unloading at a site"},
    {"some wood and room for more that the site wants: more trees first",
     [](State& s) {
       // 10 of the 30 wood wanted is on board and 20 columns are free, so unloading now would cost
       // a second trip.
       AddSite(s, {0, 30}, 30);
       AddField(s, kWood, {-6, 10}, 5);
       Carry(s, 10);
     },
     Type::Cut,
     {-2, 10},
     "cutting trees"},
    {"the wood the site wants is on board, its stone is not: rocks, not trees",
     [](State& s) {
       // Carrying 8 wood covers the site's 8, which leaves its 12 stone. The rocks stand at x = -8
       // to -4, so {-4, 2} is the nearest.
       AddSite(s, {10, 30}, 8, 12);
       AddField(s, kWood, {-6, 10}, 5);
       AddField(s, kStone, {-8, 2}, 5);
       Carry(s, 8);
     },
     Type::Cut,
     {-4, 2},
     "breaking rocks"},
    {"everything the site wants is on board, with room to spare: the site",
     [](State& s) {
       // The load of 20 matches the need exactly; the 10 free columns alone must not send the
       // truck back to the fields.
       AddSite(s, {10, 30}, 8, 12);
       AddField(s, kWood, {-6, 10}, 5);
       AddField(s, kStone, {-8, 2}, 5);
       Carry(s, 8, 12);
     },
     Type::Stand,
     {10, 30},
     "unloading at a site"},
    {"planks wanted and the carpentry locked: its price is paid before anything is fed to it",
     [](State& s) {
       // The 30 wood on board would cover both the site's 6 and the carpentry's price of 10, so
       // the expected goal shows which of them comes first.
       AddSite(s, {-10, 35}, 6, 0, 12);
       AddField(s, kWood, {-6, 10}, 16);
       AddFactory(s, Role::Carpentry, {8, 20}, false, 10);
       Carry(s, 30, 0, 0, 0, true);
     },
     Type::Stand,
     {8, 20},
     "paying for a building"},
    {"the carpentry open and wood for everyone: the site takes its share before the factory",
     [](State& s) {
       // The site is about 36 units from the truck and the loading zone about 24, so the nearer
       // place is not the one expected.
       AddSite(s, {-10, 35}, 6, 0, 12);
       AddField(s, kWood, {-6, 10}, 16);
       AddFactory(s, Role::Carpentry, {8, 20}, true, 0);
       Carry(s, 30, 0, 0, 0, true);
     },
     Type::Stand,
     {-10, 35},
     "unloading at a site"},
    {"the site has its wood; the factory gets the rest for the planks",
     [](State& s) {
       // Follows on from the row above: 30 wood less the site's 6 leaves 24.
       AddSite(s, {-10, 35}, 0, 0, 12);
       AddField(s, kWood, {-6, 10}, 16);
       AddFactory(s, Role::Carpentry, {8, 20}, true, 0);
       Carry(s, 24, 0, 0, 0, true);
     },
     Type::Stand,
     {14, 20},
     "loading a factory"},
    {"planks made and wanted, room on the truck: the factory's release zone",
     [](State& s) {
       AddSite(s, {-10, 35}, 0, 0, 12);
       AddFactory(s, Role::Carpentry, {8, 20}, true, 0);
       // 7 loaded and 5 produced add up to the 12 planks wanted, so no more wood is needed and the
       // 5 finished ones can be fetched.
       s.factories[0].loaded = 7;
       s.factories[0].produced = 5;
     },
     Type::Stand,
     {2, 20},
     "collecting products"},
    {"planks still in the making and nothing else to do: waiting at the release zone",
     [](State& s) {
       AddSite(s, {-10, 35}, 0, 0, 12);
       AddFactory(s, Role::Carpentry, {8, 20}, true, 0);
       // The 12 pieces being worked on cover all 12 planks. Waiting here is a Stand goal at the
       // release zone, not a Wait goal.
       s.factories[0].loaded = 12;
     },
     Type::Stand,
     {2, 20},
     "waiting for a factory's products"},
    {"the upgrade panel open with its price on board: the power button",
     [](State& s) {
       AddSite(s, {0, 30}, 20);
       AddField(s, kWood, {-6, 10}, 18);
       AddStation(s, {10, 10}, true, true);
       // 25 wood pays for blade power at 20 but not for the upgrades at 30 and 50.
       Carry(s, 25);
     },
     Type::Tap,
     {200, 600},
     "buying blade power"},
    {"the upgrade panel open without the price: closed",
     [](State& s) {
       AddSite(s, {0, 30}, 20);
       AddField(s, kWood, {-6, 10}, 18);
       AddStation(s, {10, 10}, true, true);
       // 5 wood is below the lowest price, 20.
       Carry(s, 5);
     },
     Type::Tap,
     {600, 1000},
     "closing the upgrade panel"},
    {"the tutorial points at the jungle: trees, though the planner wants stone",
     [](State& s) {
       AddSite(s, {10, 30}, 0, 12);
       AddField(s, kWood, {-6, 10}, 5);
       AddField(s, kStone, {-8, 2}, 5);
       s.tutorial.arrow = true;
       // The jungle was added first, so it is area 0; copying its arrow point makes the tutorial
       // point exactly at it.
       s.tutorial.arrowAt = s.areas[0].arrow;
     },
     Type::Cut,
     {-2, 10},
     "cutting trees"},
    {"the tutorial points at a site the load is not for: the planner's own choice",
     [](State& s) {
       AddSite(s, {10, 30}, 0, 12);
       AddField(s, kStone, {-8, 2}, 5);
       // The 3 pieces are wood and the site wants stone, so following the arrow would deliver
       // nothing.
       Carry(s, 3);
       s.tutorial.arrow = true;
       s.tutorial.arrowAt = s.sites[0].arrow;
     },
     Type::Cut,
     {-4, 2},
     "breaking rocks"},
    {"the tutorial points at the jungle with every tree down: out of the field, to let them grow",
     [](State& s) {
       AddSite(s, {0, 30}, 30);
       AddField(s, kWood, {-6, 10}, 5);
       for (Source& src : s.sources) src.standing = false;
       s.areas[0].hasBounds = true;
       s.areas[0].bounds = ZoneAt({-4, 10});
       // Inside the field and straight north of its middle, so the way out is due north. The
       // expected z is the middle's 10, plus the half diagonal of the bounds (3 times the square
       // root of 2, about 4.24), plus 17: about 31.24.
       s.truck.position = {-4, 12};
       s.tutorial.arrow = true;
       s.tutorial.arrowAt = s.areas[0].arrow;
     },
     Type::Stand,
     {-4, 10 + 3 * 1.41421356f + 17},
     "out of their field"},
    {"every tree down and the ship by the nearest way out: another way out, clear of it",
     [](State& s) {
       AddSite(s, {0, 30}, 30);
       AddField(s, kWood, {-6, 10}, 5);
       for (Source& src : s.sources) src.standing = false;
       s.areas[0].hasBounds = true;
       s.areas[0].bounds = ZoneAt({-4, 10});
       s.truck.position = {-3.5f, 12};  // east of the middle: the north-east way out
       s.ship.present = true;
       // Covers z = 25 to 31 in front of the due north way out at about 31.24. The expected point
       // is the north-east one, about {11.02, 25.02}, at the same distance of 21.24 from the
       // field's middle.
       s.ship.zone = ZoneAt({-4, 28});
       s.tutorial.arrow = true;
       s.tutorial.arrowAt = s.areas[0].arrow;
     },
     Type::Stand,
     {-4 + 3 + 17 / 1.41421356f, 10 + 3 + 17 / 1.41421356f},
     "out of their field"},
    {"the tutorial points at a factory's house with raw pieces on board: its loading zone",
     [](State& s) {
       AddSite(s, {-10, 35}, 0, 0, 12);
       AddFactory(s, Role::Carpentry, {8, 20}, true, 0);
       // With both arrows on one point, the tutorial no longer tells house from factory or loading
       // from collecting; the load and the factory's state must decide.
       s.factories[0].arrow = s.houses[0].arrow;  // one point for both
       Carry(s, 20);
       s.tutorial.arrow = true;
       s.tutorial.arrowAt = s.houses[0].arrow;
     },
     Type::Stand,
     {14, 20},
     "loading a factory"},
    {"the same point with the factory full in and out: its products",
     [](State& s) {
       AddSite(s, {-10, 35}, 0, 0, 12);
       AddFactory(s, Role::Carpentry, {8, 20}, true, 0);
       s.factories[0].arrow = s.houses[0].arrow;
       s.factories[0].loaded = 20;
       s.factories[0].produced = 20;
       // No input room means the 13 wood on board cannot be delivered, while 17 free columns leave
       // room for planks.
       s.factories[0].inputRoom = 0;
       Carry(s, 13);
       s.tutorial.arrow = true;
       s.tutorial.arrowAt = s.houses[0].arrow;
     },
     Type::Stand,
     {2, 20},
     "collecting products"},
    {"a full load nobody wants and a ship: sold",
     [](State& s) {
       AddSite(s, {0, 30}, 10);
       AddField(s, kWood, {-6, 10}, 5);
       s.ship.present = true;
       s.ship.zone = ZoneAt({20, 0});
       // The load is all stone and the site wants wood. With no space left, cutting is no use
       // until the stone is gone.
       Carry(s, 0, 30, 0, 0, true);
     },
     Type::Stand,
     {20, 0},
     "selling spare pieces"},
    {"wood wanted and every tree down: waiting for them",
     [](State& s) {
       AddSite(s, {0, 30}, 10);
       AddField(s, kWood, {-6, 10}, 5);
       // No arrow and no field bounds are set here, unlike the rows that drive out of the field,
       // so the goal is a plain wait.
       for (Source& src : s.sources) src.standing = false;
     },
     Type::Wait,
     {0, 0},
     "grow back"},
};

TEST(AutopilotPlanner, GoesForWhatTheLevelNeedsNext) {
  for (const Case& c : kCases) {
    State s = Level();
    c.build(s);
    // A new planner for each row, because a planner keeps its target between calls and would carry
    // it into the next case.
    AutopilotPlanner planner;
    const Goal& g = planner.Decide(s);
    EXPECT_EQ(g.type, c.type) << c.situation << ": " << g.what;
    // Taps are checked by their screen point, exactly, since the cases give it in whole numbers.
    // Driven points get a small tolerance for the ways out computed with square roots.
    if (c.type == Type::Tap) {
      EXPECT_EQ(g.screen, c.where) << c.situation;
    } else if (c.type != Type::Wait) {
      EXPECT_NEAR(g.point.x, c.where.x, 1e-4f) << c.situation << ": " << g.what;
      EXPECT_NEAR(g.point.y, c.where.y, 1e-4f) << c.situation << ": " << g.what;
    }
    EXPECT_NE(std::string(g.what).find(c.what), std::string::npos) << c.situation << ": " << g.what;
  }
}

// Wanted counts: the sites, the house between them and a product, the factory's raw pieces
// for the products still missing, less what is on board.
TEST(AutopilotPlanner, CountsWhatIsStillWanted) {
  State s = Level();
  AddSite(s, {-10, 35}, 6, 0, 12);
  AddField(s, kWood, {-6, 10}, 16);
  AddFactory(s, Role::Carpentry, {8, 20}, false, 10);
  // 2 pieces in the works and 1 finished plank each spare one wood, as one raw piece makes one
  // plank.
  s.factories[0].loaded = 2;
  s.factories[0].produced = 1;
  Carry(s, 4, 0, 3);
  AutopilotPlanner planner;
  // Called for the counts it leaves behind for Wanted; the goal itself is not looked at.
  planner.Decide(s);
  // wood: 6 for the site + 10 for the carpentry + (12 - 2 - 1 - 3) for planks, less 4 on board
  EXPECT_EQ(planner.Wanted(kWood), 6 + 10 + 6 - 4);
  // The 3 planks inside the factory still have to be fetched, so they lower the wood count but not
  // this one.
  EXPECT_EQ(planner.Wanted(kPlank), 12 - 3);
  EXPECT_EQ(planner.Wanted(kStone), 0);
}

// A stand holds while the place still takes something, even when another is nearer; a cut
// keeps its tree until it is down.
TEST(AutopilotPlanner, KeepsItsTargetUntilItIsDone) {
  State s = Level();
  AddSite(s, {0, 30}, 10);
  AddSite(s, {0, 5}, 10);
  AddField(s, kWood, {-6, 10}, 5);
  Carry(s, 30, 0, 0, 0, true);
  // 5 units from the first site and 20 from the second, so the first becomes the target. The same
  // planner is used for the next calls because its memory is what is tested.
  s.truck.position = {0, 25};
  AutopilotPlanner planner;
  EXPECT_EQ(planner.Decide(s).point, glm::vec2(0, 30));
  s.truck.position = {0, 6};  // driven off towards the other; the first still takes wood
  EXPECT_EQ(planner.Decide(s).point, glm::vec2(0, 30));
  // Once the first site needs nothing, the hold ends and the second takes over.
  s.sites[0].need[kWood] = 0;
  EXPECT_EQ(planner.Decide(s).point, glm::vec2(0, 5));

  State t = Level();
  AddSite(t, {0, 30}, 10);
  AddField(t, kWood, {-6, 10}, 5);
  AutopilotPlanner cutter;
  EXPECT_EQ(cutter.Decide(t).point, glm::vec2(-2, 10));
  // Right at the first tree of the row, 4 units from the target.
  t.truck.position = {-6, 10};  // another tree is nearer now
  EXPECT_EQ(cutter.Decide(t).point, glm::vec2(-2, 10));
  // Source 4 stands at x = -6 + 4 = -2, so this fells the target tree and frees the choice.
  t.sources[4].standing = false;
  EXPECT_EQ(cutter.Decide(t).point, glm::vec2(-6, 10));

  // A fill tutorial points back at the field once the first piece leaves the truck: a factory
  // that has begun taking the load keeps the truck until it has it all.
  State f = Level();
  AddSite(f, {-10, 35}, 0, 0, 12);
  AddFactory(f, Role::Carpentry, {8, 20}, true, 0);
  AddField(f, kWood, {-6, 10}, 5);
  Carry(f, 20);
  f.tutorial.arrow = true;
  f.tutorial.arrowAt = f.houses[0].arrow;
  AutopilotPlanner filler;
  EXPECT_EQ(filler.Decide(f).point, glm::vec2(14, 20));
  f.tutorial.arrowAt = f.areas[0].arrow;
  Carry(f, 19);
  EXPECT_EQ(filler.Decide(f).type, Type::Cut);  // not there yet: the arrow leads
  // The cut has just replaced the factory as the target, so arrow and load are put back to make it
  // the target again before `loading` is set.
  f.tutorial.arrowAt = f.houses[0].arrow;
  Carry(f, 20);
  EXPECT_EQ(filler.Decide(f).point, glm::vec2(14, 20));
  // The one difference from the step that chose cutting: the same 19 pieces and the same arrow at
  // the field now keep the truck at the loading zone.
  f.factories[0].loading = true;
  f.tutorial.arrowAt = f.areas[0].arrow;
  Carry(f, 19);
  EXPECT_EQ(filler.Decide(f).point, glm::vec2(14, 20)) << filler.Current().what;
  // With nothing left to hand over the hold ends, even though `loading` is still set, and the
  // arrow leads to the trees.
  Carry(f, 0);
  EXPECT_EQ(filler.Decide(f).type, Type::Cut);
}

}  // namespace
}  // namespace hw
