#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace hw {

// What the autopilot knows of a level at one moment: what a player reads off the screen (where
// things are, what the sites still need, what the truck carries, what a panel offers), gathered
// by AutopilotView. Points are on the ground (world x, z); the indices of the four kinds are
// those of kKindNames.
namespace plan {

enum Kind : int { kWood, kStone, kPlank, kBrick, kKinds };
extern const char* const kKindNames[kKinds];  // the material type keys, in Kind order
int KindOf(const char* materialType);         // -1 for anything else

// A place to stand in: a box on the ground (centre, half extents along `axis` and across it),
// entered from the side `out` points to (away from its building; zero: any side).
struct Zone {
  glm::vec2 center{0.0f};
  glm::vec2 half{1.0f};
  glm::vec2 axis{1.0f, 0.0f};  // unit x axis of the box
  glm::vec2 out{0.0f};         // unit direction from its building out through the zone
  bool Contains(glm::vec2 p, float margin) const;
};

struct Truck {
  glm::vec2 position{0.0f};
  glm::vec2 heading{0.0f, 1.0f};
  int carried[kKinds] = {};  // pieces on board (arrived or arriving)
  bool hasSpace = true;
  int freeColumns = 0;  // columns with no piece: room for at least this many more
  bool busy = false;    // loading or cutting: the sites wait
  bool cutting = false;
  bool blocked = false;  // an obstacle stops it
};

struct Site {
  const std::string* name = nullptr;
  glm::vec2 position{0.0f};
  Zone zone;
  int need[kKinds] = {};
  bool complete = false;
  glm::vec3 arrow{0.0f};  // its tutorialArrowPos
};

struct Source {
  glm::vec2 position{0.0f};
  int kind = kWood;
  int area = -1;  // index into areas
  bool standing = false;
};

// A field: its sources grow back only while no part of the truck is in its bounds.
struct Area {
  int kind = kWood;
  glm::vec3 arrow{0.0f};
  glm::vec2 center{0.0f};  // the middle of its sources
  bool hasBounds = false;
  Zone bounds;
};

enum class Role { Carpentry, BrickFactory, Station };

// A building that is unlocked by paying its price (a house).
struct House {
  const std::string* name = nullptr;
  Role role = Role::Carpentry;
  Zone zone;  // where the truck pays
  bool unlocked = false;
  int owed[kKinds] = {};
  glm::vec3 arrow{0.0f};
};

struct Factory {
  int house = -1;  // index into houses
  int input = kWood, output = kPlank;
  Zone load, release;
  int loaded = 0, produced = 0;
  int inputRoom = 0;                        // free cells of the input grid
  bool loading = false, releasing = false;  // some part of the truck is in its load / release zone
  glm::vec3 arrow{0.0f};
};

// The upgrade station's panel, while shown.
struct Upgrade {
  int level = 0, max = 0, price = 0;
  bool bought = false;  // bought once in this level: the autopilot buys each upgrade once
  bool button = false;  // its button shows
  glm::vec2 screen{0.0f};
};
enum UpgradeIndex : int { kPower, kCapacity, kTrailers, kUpgrades };

struct Station {
  int house = -1;  // index into houses; -1: no station in the level
  bool panelShown = false;
  bool closeButton = false;
  glm::vec2 closeScreen{0.0f};
  Upgrade upgrades[kUpgrades];  // in the order bought: power, capacity, trailers
  bool inside = false;          // the truck stands in the station's trigger
};

struct Ship {
  bool present = false;
  Zone zone;
};

// The tutorials' pointers, while shown.
struct Tutorial {
  bool arrow = false;  // the 3D arrow shows
  glm::vec3 arrowAt{0.0f};
  bool uiArrow = false;  // the interface arrow over the upgrade panel shows
  glm::vec2 uiArrowScreen{0.0f};
};

struct State {
  double time = 0.0;
  Truck truck;
  std::vector<Site> sites;
  std::vector<Area> areas;
  std::vector<Source> sources;
  std::vector<House> houses;
  std::vector<Factory> factories;
  Station station;
  Ship ship;
  Tutorial tutorial;
};

// What to do next.
struct Goal {
  enum class Type {
    Wait,   // lift the finger and stand
    Cut,    // drive the blade into `point` (a standing tree or rock)
    Stand,  // drive into `zone` and stand there
    Tap,    // tap `screen`
  };
  Type type = Type::Wait;
  glm::vec2 point{0.0f};
  Zone zone;
  glm::vec2 screen{0.0f};
  const char* what = "nothing to do";  // for progress lines and failures
  const std::string* name = nullptr;   // the object concerned, when there is one
  int kind = -1;                       // the kind concerned, when there is one
  int index = -1;                      // the source, site, house or factory concerned
};

}  // namespace plan

// Decides, frame by frame, what the autopilot does in a level, from a plan::State only.
//
// It fills the truck, then empties it where the load is wanted, and again:
//   gather   while the truck has room and some raw kind is still wanted (by the sites, by the
//            price of a house whose product a site needs or of the upgrade station, by a
//            factory for the products still needed, by the next upgrade), it cuts the nearest
//            standing source of such a kind; when products are wanted and a factory holds
//            some, it stands in the factory's release zone;
//   deliver  while it carries something wanted, it stands where that is taken: a site, a
//            house's payment, the station's panel (tapping the upgrade it can pay), a factory's
//            loading zone last (a factory takes all it can, so the others are served first);
//   sell     a load nobody wants goes to the ship, where there is one; so does a full load
//            that is partly spare when nothing takes it (the ship takes everything);
//   wait     outside the field whose trees or rocks are growing back (they grow only while
//            no part of the truck is in the field).
// Where there is an upgrade station, its upgrades come first (each bought once, in the order
// blade power, capacity, trailers): completing the last site ends the level, so the sites wait
// until the station has sold what it sells.
// A tutorial's arrow, while it shows, picks the target instead, as long as what it points at
// can be done now (a cut with room on the truck, a site or house with a piece it takes, ...);
// the planner's own choice stands in when it cannot.
//
// Targets are sticky: a cut keeps its tree until the tree is down, a stand keeps its place
// while the place still takes something, so the choice does not flicker between two equals.
// A factory that has begun taking the load (or giving its products) keeps the truck until no
// piece moves any more, whatever an arrow shows meanwhile: a fill tutorial points back at the
// field as soon as the first piece leaves the truck, and a player finishes unloading first.
class AutopilotPlanner {
 public:
  // A new level: forget the phase and the sticky targets.
  void Reset();
  const plan::Goal& Decide(const plan::State& state);
  const plan::Goal& Current() const { return goal_; }

  // queries of the arithmetic, from the last Decide
  int Wanted(int kind) const { return wanted_[kind]; }  // raw or product pieces still wanted

 private:
  void Tally(const plan::State& s);
  bool FollowTutorial(const plan::State& s);
  bool UsePanel(const plan::State& s);
  bool Gather(const plan::State& s);
  bool Deliver(const plan::State& s);
  bool Sell(const plan::State& s);
  bool WaitForWork(const plan::State& s);
  // Sets a stand outside the field of `kind` the truck is in (sources regrow only without the
  // truck); false when it is in none.
  bool LeaveField(const plan::State& s, int kind);
  // A full truck partly loaded with pieces nobody wants sells it all, where there is a ship.
  bool Unjam(const plan::State& s);
  bool CutNearest(const plan::State& s, int kind, int area);
  // what a place does for the truck now
  bool SiteTakes(const plan::State& s, size_t site) const;
  bool HouseTakes(const plan::State& s, size_t house) const;
  bool FactoryTakes(const plan::State& s, size_t factory) const;
  bool ReleaseGives(const plan::State& s, size_t factory) const;
  bool StationSells(const plan::State& s) const;
  bool Takes(const plan::State& s, const plan::Goal& g) const;  // the current stand still works
  // The current stand is a factory's zone the truck is in, and pieces still move between them.
  bool Serving(const plan::State& s) const;
  bool HouseNeeded(const plan::State& s, int house) const;
  int NextUpgrade(const plan::State& s) const;  // -1: none wanted

  void SetStand(const plan::Zone& zone, const char* what, const std::string* name, int kind,
                int index, int code);

  plan::Goal goal_;
  int code_ = 0;  // which kind of stand the goal is (kStand* in the .cpp)
  bool gathering_ = true;
  bool upgrading_ = false;         // an upgrade is still to buy: the sites wait
  int wanted_[plan::kKinds] = {};  // wanted, still to load (carried pieces subtracted)
  int demand_[plan::kKinds] = {};  // wanted in all, carried pieces included
  int stickySource_ = -1;
};

}  // namespace hw
