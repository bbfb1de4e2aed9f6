#include "app/AutopilotPlanner.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace hw {

namespace plan {

const char* const kKindNames[kKinds] = {"Wood", "Stone", "WoodPlank", "Brick"};

int KindOf(const char* materialType) {
  if (!materialType) return -1;
  for (int k = 0; k < kKinds; ++k)
    if (std::strcmp(materialType, kKindNames[k]) == 0) return k;
  return -1;
}

bool Zone::Contains(glm::vec2 p, float margin) const {
  const glm::vec2 d = p - center;
  const glm::vec2 across(-axis.y, axis.x);
  return std::abs(glm::dot(d, axis)) <= std::max(0.0f, half.x - margin) &&
         std::abs(glm::dot(d, across)) <= std::max(0.0f, half.y - margin);
}

}  // namespace plan

using namespace plan;

namespace {

// what a stand is for, so that its stickiness can be checked
enum StandCode : int {
  kStandNone,
  kStandSite,
  kStandHouse,
  kStandFactory,
  kStandRelease,
  kStandStation,
  kStandShip,
};

constexpr float kArrowMatch = 1.0f;  // units between an arrow and the point it shows
// units between a field's bounds and the truck waiting for it to grow back: the trailers trail
// up to about fifteen units behind the truck's middle (three trailers)
constexpr float kFieldClearance = 17.0f;
constexpr float kOutsideHalf = 2.0f;  // the stand outside a field
// units between that stand and a place that would take the load: the truck and its trailers
constexpr float kPlaceClearance = 8.0f;
// a source this near one of a kind nobody wants counts as this much farther away
constexpr float kCrowdedDistance = 3.0f;
constexpr float kCrowdedPenalty = 15.0f;
// the fill tutorials end once a factory holds more than this many pieces in and out at once
constexpr int kFillGoal = 9;

float Distance(glm::vec2 a, glm::vec2 b) {
  return glm::length(a - b);
}

bool Carries(const Truck& t) {
  for (int k = 0; k < kKinds; ++k)
    if (t.carried[k] > 0) return true;
  return false;
}

}  // namespace

void AutopilotPlanner::Reset() {
  goal_ = Goal();
  code_ = kStandNone;
  gathering_ = true;
  stickySource_ = -1;
  std::fill(std::begin(wanted_), std::end(wanted_), 0);
  std::fill(std::begin(demand_), std::end(demand_), 0);
}

int AutopilotPlanner::NextUpgrade(const State& s) const {
  if (s.station.house < 0) return -1;
  for (int u = 0; u < kUpgrades; ++u) {
    const Upgrade& up = s.station.upgrades[u];
    if (!up.bought && up.level < up.max && up.price > 0) return u;
  }
  return -1;
}

bool AutopilotPlanner::HouseNeeded(const State& s, int house) const {
  const House& h = s.houses[static_cast<size_t>(house)];
  if (h.unlocked) return false;
  if (h.role == Role::Station) return NextUpgrade(s) >= 0;
  for (const Factory& f : s.factories) {
    if (f.house != house) continue;
    int need = 0;
    for (const Site& site : s.sites)
      if (!site.complete) need += site.need[f.output];
    if (need > s.truck.carried[f.output]) return true;
  }
  return false;
}

void AutopilotPlanner::Tally(const State& s) {
  upgrading_ = NextUpgrade(s) >= 0;
  if (upgrading_) {  // the sites wait: only the station's wood is wanted
    for (int k = 0; k < kKinds; ++k) demand_[k] = 0;
    const House& station = s.houses[static_cast<size_t>(s.station.house)];
    for (int k = 0; k < kKinds; ++k) demand_[k] += station.unlocked ? 0 : station.owed[k];
    if (station.unlocked) demand_[kWood] += s.station.upgrades[NextUpgrade(s)].price;
    for (int k = 0; k < kKinds; ++k) wanted_[k] = std::max(0, demand_[k] - s.truck.carried[k]);
    return;
  }
  int siteNeed[kKinds] = {};
  for (const Site& site : s.sites)
    if (!site.complete)
      for (int k = 0; k < kKinds; ++k) siteNeed[k] += site.need[k];
  for (int k = 0; k < kKinds; ++k) demand_[k] = siteNeed[k];
  // houses standing between the sites and a product, and the station
  for (size_t h = 0; h < s.houses.size(); ++h)
    if (HouseNeeded(s, static_cast<int>(h)))
      for (int k = 0; k < kKinds; ++k) demand_[k] += s.houses[h].owed[k];
  // the raw pieces the factories still have to turn into products
  for (const Factory& f : s.factories) {
    const int stock = f.loaded + f.produced + s.truck.carried[f.output];
    demand_[f.input] += std::max(0, siteNeed[f.output] - stock);
  }
  for (int k = 0; k < kKinds; ++k) wanted_[k] = std::max(0, demand_[k] - s.truck.carried[k]);
}

void AutopilotPlanner::SetStand(const Zone& zone, const char* what, const std::string* name,
                                int kind, int index, int code) {
  goal_ = Goal();
  goal_.type = Goal::Type::Stand;
  goal_.zone = zone;
  goal_.point = zone.center;
  goal_.what = what;
  goal_.name = name;
  goal_.kind = kind;
  goal_.index = index;
  code_ = code;
}

bool AutopilotPlanner::SiteTakes(const State& s, size_t i) const {
  if (i >= s.sites.size() || s.sites[i].complete) return false;
  for (int k = 0; k < kKinds; ++k)
    if (s.sites[i].need[k] > 0 && s.truck.carried[k] > 0) return true;
  return false;
}

bool AutopilotPlanner::HouseTakes(const State& s, size_t i) const {
  if (i >= s.houses.size() || s.houses[i].unlocked) return false;
  for (int k = 0; k < kKinds; ++k)
    if (s.houses[i].owed[k] > 0 && s.truck.carried[k] > 0) return true;
  return false;
}

bool AutopilotPlanner::FactoryTakes(const State& s, size_t i) const {
  if (i >= s.factories.size()) return false;
  const Factory& f = s.factories[i];
  if (f.house >= 0 && !s.houses[static_cast<size_t>(f.house)].unlocked) return false;
  int need = 0;
  for (const Site& site : s.sites)
    if (!site.complete) need += site.need[f.output];
  return s.truck.carried[f.input] > 0 && need > f.loaded + f.produced + s.truck.carried[f.output];
}

bool AutopilotPlanner::ReleaseGives(const State& s, size_t i) const {
  if (i >= s.factories.size()) return false;
  const Factory& f = s.factories[i];
  if (f.house >= 0 && !s.houses[static_cast<size_t>(f.house)].unlocked) return false;
  return s.truck.hasSpace && wanted_[f.output] > 0 && (f.produced > 0 || f.loaded > 0);
}

bool AutopilotPlanner::StationSells(const State& s) const {
  const int u = NextUpgrade(s);
  if (u < 0 || s.station.house < 0) return false;
  if (!s.houses[static_cast<size_t>(s.station.house)].unlocked) return false;
  // a panel closed while the truck stands in the station opens again only at the next entry
  if (s.station.inside && !s.station.panelShown) return false;
  return s.truck.carried[kWood] >= s.station.upgrades[u].price;
}

bool AutopilotPlanner::Takes(const State& s, const Goal& g) const {
  if (g.type != Goal::Type::Stand || g.index < 0) return false;
  const size_t i = static_cast<size_t>(g.index);
  switch (code_) {
    case kStandSite:
      return SiteTakes(s, i);
    case kStandHouse:
      return HouseTakes(s, i);
    case kStandFactory:
      return FactoryTakes(s, i);
    case kStandRelease:
      return ReleaseGives(s, i);
    case kStandStation:
      return StationSells(s);
    case kStandShip:
      return Carries(s.truck);
    default:
      return false;
  }
}

bool AutopilotPlanner::Serving(const State& s) const {
  if (goal_.type != Goal::Type::Stand || goal_.index < 0) return false;
  const size_t i = static_cast<size_t>(goal_.index);
  if (i >= s.factories.size()) return false;
  const Factory& f = s.factories[i];
  if (code_ == kStandFactory) return f.loading && s.truck.carried[f.input] > 0 && f.inputRoom > 0;
  if (code_ == kStandRelease) return f.releasing && s.truck.hasSpace && f.produced > 0;
  return false;
}

bool AutopilotPlanner::CutNearest(const State& s, int kind, int area) {
  const Truck& t = s.truck;
  // keep the tree or rock on its way down
  if (stickySource_ >= 0 && static_cast<size_t>(stickySource_) < s.sources.size()) {
    const Source& src = s.sources[static_cast<size_t>(stickySource_)];
    if (src.standing && (kind < 0 ? wanted_[src.kind] > 0 : src.kind == kind) &&
        (area < 0 || src.area == area)) {
      goal_.type = Goal::Type::Cut;
      goal_.point = src.position;
      goal_.kind = src.kind;
      goal_.index = stickySource_;
      goal_.what = src.kind == kStone ? "breaking rocks" : "cutting trees";
      goal_.name = nullptr;
      code_ = kStandNone;
      return true;
    }
  }
  int best = -1;
  float bestDistance = std::numeric_limits<float>::max();
  for (size_t i = 0; i < s.sources.size(); ++i) {
    const Source& src = s.sources[i];
    if (!src.standing) continue;
    if (kind >= 0 ? src.kind != kind : wanted_[src.kind] <= 0) continue;
    if (area >= 0 && src.area != area) continue;
    float d = Distance(src.position, t.position);
    // one beside a standing source of a kind nobody wants: the blade would take that too
    for (const Source& other : s.sources)
      if (other.standing && wanted_[other.kind] <= 0 && other.kind != src.kind &&
          Distance(other.position, src.position) < kCrowdedDistance) {
        d += kCrowdedPenalty;
        break;
      }
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  if (best < 0) return false;
  stickySource_ = best;
  const Source& src = s.sources[static_cast<size_t>(best)];
  goal_ = Goal();
  goal_.type = Goal::Type::Cut;
  goal_.point = src.position;
  goal_.kind = src.kind;
  goal_.index = best;
  goal_.what = src.kind == kStone ? "breaking rocks" : "cutting trees";
  code_ = kStandNone;
  return true;
}

bool AutopilotPlanner::UsePanel(const State& s) {
  const Station& st = s.station;
  if (!st.panelShown) return false;
  // a tutorial's interface arrow names the button
  if (s.tutorial.uiArrow) {
    int nearest = -1;
    float best = std::numeric_limits<float>::max();
    for (int u = 0; u < kUpgrades; ++u) {
      if (!st.upgrades[u].button) continue;
      const float d = Distance(st.upgrades[u].screen, s.tutorial.uiArrowScreen);
      if (d < best) {
        best = d;
        nearest = u;
      }
    }
    if (nearest >= 0 && s.truck.carried[kWood] >= st.upgrades[nearest].price) {
      goal_ = Goal();
      goal_.type = Goal::Type::Tap;
      goal_.screen = st.upgrades[nearest].screen;
      goal_.what = "buying the upgrade the tutorial shows";
      goal_.index = nearest;
      code_ = kStandNone;
      return true;
    }
  }
  const int u = NextUpgrade(s);
  if (u >= 0 && st.upgrades[u].button && s.truck.carried[kWood] >= st.upgrades[u].price) {
    goal_ = Goal();
    goal_.type = Goal::Type::Tap;
    goal_.screen = st.upgrades[u].screen;
    goal_.what = u == kPower      ? "buying blade power"
                 : u == kCapacity ? "buying trailer capacity"
                                  : "buying a trailer";
    goal_.index = u;
    code_ = kStandNone;
    return true;
  }
  if (st.closeButton) {
    goal_ = Goal();
    goal_.type = Goal::Type::Tap;
    goal_.screen = st.closeScreen;
    goal_.what = "closing the upgrade panel";
    code_ = kStandNone;
    return true;
  }
  return false;  // no close button: driving off closes it
}

bool AutopilotPlanner::FollowTutorial(const State& s) {
  if (!s.tutorial.arrow) return false;
  const glm::vec3 at = s.tutorial.arrowAt;
  const Truck& t = s.truck;
  auto near = [&](const glm::vec3& p) { return glm::length(p - at) <= kArrowMatch; };
  // a field: cut there; with every source of it down, wait out of it until they grow back (a
  // tutorial that wants a full truck of its kind holds its chain until then)
  for (size_t a = 0; a < s.areas.size(); ++a) {
    if (!near(s.areas[a].arrow)) continue;
    if (!t.hasSpace) return false;  // the planner makes room
    if (CutNearest(s, s.areas[a].kind, static_cast<int>(a))) return true;
    if (LeaveField(s, s.areas[a].kind)) return true;
    goal_ = Goal();
    goal_.type = Goal::Type::Wait;
    goal_.kind = s.areas[a].kind;
    goal_.what = s.areas[a].kind == kStone ? "rocks to grow back, as the tutorial asks for them"
                                           : "trees to grow back, as the tutorial asks for them";
    code_ = kStandNone;
    return true;
  }
  // a factory, at its own point (the product tutorials: collect) or at its house's (the fill
  // tutorials: load). The two may be one point; then the factory tells: a fill is over once it
  // holds more than nine pieces in and out, and the zone already stood in holds while it works.
  for (size_t i = 0; i < s.factories.size(); ++i) {
    const Factory& f = s.factories[i];
    const House* house = f.house >= 0 ? &s.houses[static_cast<size_t>(f.house)] : nullptr;
    const bool atHouse = house && near(house->arrow), atFactory = near(f.arrow);
    if (!atHouse && !atFactory) continue;
    if (house && !house->unlocked) break;  // its price first: the houses below
    const bool canLoad = t.carried[f.input] > 0 && f.inputRoom > 0;
    const bool canCollect = t.hasSpace && f.produced > 0;
    const bool here = goal_.type == Goal::Type::Stand && goal_.index == static_cast<int>(i);
    enum { kNone, kLoad, kCollect, kWaitHere } act = kNone;
    if (here && code_ == kStandRelease && canCollect)
      act = kCollect;
    else if (here && code_ == kStandFactory && canLoad)
      act = kLoad;
    else if (atHouse && !atFactory)
      act = canLoad ? kLoad : kNone;
    else if (atFactory && !atHouse)
      act = canCollect ? kCollect : kNone;
    else if (f.loaded > kFillGoal && f.produced > kFillGoal)
      act = canCollect ? kCollect : kNone;
    else if (canLoad)
      act = kLoad;
    else if (f.loaded > kFillGoal)
      act = kWaitHere;
    else if (canCollect)
      act = kCollect;
    switch (act) {
      case kLoad:
        SetStand(f.load, "loading a factory, as the tutorial shows", house ? house->name : nullptr,
                 f.input, static_cast<int>(i), kStandFactory);
        return true;
      case kCollect:
        SetStand(f.release, "collecting products, as the tutorial shows", nullptr, f.output,
                 static_cast<int>(i), kStandRelease);
        return true;
      case kWaitHere:
        goal_ = Goal();
        goal_.type = Goal::Type::Wait;
        goal_.what = "a factory to make products, as the tutorial asks for them";
        goal_.index = static_cast<int>(i);
        code_ = kStandNone;
        return true;
      default:
        return false;
    }
  }
  for (size_t h = 0; h < s.houses.size(); ++h) {
    const House& house = s.houses[h];
    if (!near(house.arrow)) continue;
    if (!house.unlocked) {
      SetStand(house.zone, "paying for a building, as the tutorial shows", house.name, -1,
               static_cast<int>(h), kStandHouse);
      return Takes(s, goal_);
    }
    if (house.role != Role::Station || s.station.panelShown || s.station.inside) return false;
    SetStand(house.zone, "going to the upgrade station, as the tutorial shows", house.name, kWood,
             static_cast<int>(h), kStandStation);
    return true;
  }
  for (size_t i = 0; i < s.sites.size(); ++i) {
    if (!near(s.sites[i].arrow)) continue;
    SetStand(s.sites[i].zone, "unloading at a site, as the tutorial shows", s.sites[i].name, -1,
             static_cast<int>(i), kStandSite);
    return Takes(s, goal_);
  }
  return false;
}

bool AutopilotPlanner::Gather(const State& s) {
  const Truck& t = s.truck;
  if (!t.hasSpace) return false;
  // products waiting in a factory
  for (size_t i = 0; i < s.factories.size(); ++i) {
    const Factory& f = s.factories[i];
    if (f.house >= 0 && !s.houses[static_cast<size_t>(f.house)].unlocked) continue;
    if (wanted_[f.output] > 0 && f.produced > 0) {
      SetStand(f.release, "collecting products", nullptr, f.output, static_cast<int>(i),
               kStandRelease);
      return true;
    }
  }
  return CutNearest(s, -1, -1);
}

bool AutopilotPlanner::Deliver(const State& s) {
  const glm::vec2 p = s.truck.position;
  if (upgrading_) {  // the station alone takes the load until its upgrades are bought
    const size_t h = static_cast<size_t>(s.station.house);
    if (HouseTakes(s, h)) {
      SetStand(s.houses[h].zone, "paying for a building", s.houses[h].name, -1, static_cast<int>(h),
               kStandHouse);
      return true;
    }
    if (StationSells(s)) {
      SetStand(s.houses[h].zone, "going to the upgrade station", s.houses[h].name, kWood,
               static_cast<int>(h), kStandStation);
      return true;
    }
    return false;
  }
  float best = std::numeric_limits<float>::max();
  int bestCode = kStandNone, bestIndex = -1;
  auto consider = [&](float d, int code, int index) {
    if (d < best) {
      best = d;
      bestCode = code;
      bestIndex = index;
    }
  };
  for (size_t i = 0; i < s.sites.size(); ++i)
    if (SiteTakes(s, i))
      consider(Distance(s.sites[i].zone.center, p), kStandSite, static_cast<int>(i));
  for (size_t h = 0; h < s.houses.size(); ++h)
    if (HouseNeeded(s, static_cast<int>(h)) && HouseTakes(s, h))
      consider(Distance(s.houses[h].zone.center, p), kStandHouse, static_cast<int>(h));
  if (StationSells(s))
    consider(Distance(s.houses[static_cast<size_t>(s.station.house)].zone.center, p), kStandStation,
             s.station.house);
  if (bestCode == kStandNone)  // a factory takes all it can: only once nobody else wants it
    for (size_t i = 0; i < s.factories.size(); ++i)
      if (FactoryTakes(s, i))
        consider(Distance(s.factories[i].load.center, p), kStandFactory, static_cast<int>(i));
  switch (bestCode) {
    case kStandSite: {
      const Site& site = s.sites[static_cast<size_t>(bestIndex)];
      SetStand(site.zone, "unloading at a site", site.name, -1, bestIndex, kStandSite);
      return true;
    }
    case kStandHouse: {
      const House& house = s.houses[static_cast<size_t>(bestIndex)];
      SetStand(house.zone, "paying for a building", house.name, -1, bestIndex, kStandHouse);
      return true;
    }
    case kStandStation: {
      const House& house = s.houses[static_cast<size_t>(bestIndex)];
      SetStand(house.zone, "going to the upgrade station", house.name, kWood, bestIndex,
               kStandStation);
      return true;
    }
    case kStandFactory: {
      const Factory& f = s.factories[static_cast<size_t>(bestIndex)];
      const std::string* name =
          f.house >= 0 ? s.houses[static_cast<size_t>(f.house)].name : nullptr;
      SetStand(f.load, "loading a factory", name, f.input, bestIndex, kStandFactory);
      return true;
    }
    default:
      return false;
  }
}

bool AutopilotPlanner::Sell(const State& s) {
  if (!s.ship.present || !Carries(s.truck)) return false;
  // the ship takes everything on board: only a load none of which is wanted, and only when it
  // is in the way (the truck is full, or raw pieces are still wanted)
  bool needRoom = !s.truck.hasSpace;
  for (int k = 0; k < kKinds; ++k) {
    if (s.truck.carried[k] > 0 && demand_[k] > 0) return false;
    if (wanted_[k] > 0) needRoom = true;
  }
  if (!needRoom) return false;
  SetStand(s.ship.zone, "selling spare pieces to the ship", nullptr, -1, 0, kStandShip);
  return true;
}

bool AutopilotPlanner::WaitForWork(const State& s) {
  // products on their way in a factory
  for (size_t i = 0; i < s.factories.size(); ++i) {
    const Factory& f = s.factories[i];
    if (wanted_[f.output] > 0 && f.loaded > 0 && s.truck.hasSpace) {
      SetStand(f.release, "waiting for a factory's products", nullptr, f.output,
               static_cast<int>(i), kStandRelease);
      return true;
    }
  }
  int kind = -1;
  for (int k = 0; k < kKinds && kind < 0; ++k)
    if (wanted_[k] > 0) kind = k;
  bool grows = false;
  for (const Source& src : s.sources)
    if (src.kind == kind) grows = true;
  if (s.truck.hasSpace && grows && LeaveField(s, kind)) return true;
  goal_ = Goal();
  goal_.type = Goal::Type::Wait;
  code_ = kStandNone;
  goal_.kind = kind;
  if (!s.truck.hasSpace)
    goal_.what = "a place that takes the load (the truck is full)";
  else if (kind == kWood)
    goal_.what = grows ? "trees to grow back" : "trees to cut (none in the level)";
  else if (kind == kStone)
    goal_.what = grows ? "rocks to grow back" : "rocks to break (none in the level)";
  else if (kind >= 0)
    goal_.what = "a factory to make the products the sites need";
  else
    goal_.what = "the sites to finish";
  return true;
}

bool AutopilotPlanner::LeaveField(const State& s, int kind) {
  const glm::vec2 p = s.truck.position;
  for (const Area& a : s.areas) {
    if (a.kind != kind || !a.hasBounds || !a.bounds.Contains(p, -kFieldClearance)) continue;
    // a point past the field's edge and the trailers, in none of the other fields, near the
    // truck, away from the places that would take its load: one of eight ways out from the
    // field's middle
    const float reach = glm::length(a.bounds.half) + kFieldClearance;
    glm::vec2 best(0.0f);
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < 8; ++i) {
      const float angle = static_cast<float>(i) * 0.7853982f;
      const glm::vec2 at = a.bounds.center + glm::vec2(std::sin(angle), std::cos(angle)) * reach;
      bool clear = true;
      for (const Area& other : s.areas)
        if (other.hasBounds && other.bounds.Contains(at, -kOutsideHalf * 2.0f)) clear = false;
      // nor by a place that would take the load while the truck waits (the ship buys it all,
      // a house takes its price, the station opens its panel, a factory takes its raw kind)
      auto near = [&](const Zone& z) { return z.Contains(at, -kPlaceClearance); };
      if (s.ship.present && near(s.ship.zone)) clear = false;
      for (const House& h : s.houses)
        if ((!h.unlocked || h.role == Role::Station) && near(h.zone)) clear = false;
      for (const Factory& f : s.factories)
        if (near(f.load) || near(f.release)) clear = false;
      const float d = glm::length(at - p) + (clear ? 0.0f : kCrowdedPenalty * 10.0f);
      if (d < bestDistance) {
        bestDistance = d;
        best = at;
      }
    }
    Zone out;
    out.center = best;
    out.half = glm::vec2(kOutsideHalf);
    SetStand(out,
             a.kind == kStone ? "rocks to grow back (out of their field, so that they can)"
                              : "trees to grow back (out of their field, so that they can)",
             nullptr, a.kind, 0, kStandNone);
    return true;
  }
  return false;
}

bool AutopilotPlanner::Unjam(const State& s) {
  // a full truck whose load is partly spare, with nowhere to take it: everything goes
  if (s.truck.hasSpace || !s.ship.present) return false;
  bool spare = false, short_ = false;
  for (int k = 0; k < kKinds; ++k) {
    if (s.truck.carried[k] > demand_[k]) spare = true;
    if (wanted_[k] > 0) short_ = true;
  }
  if (!spare || !short_) return false;
  SetStand(s.ship.zone, "selling the whole load: spare pieces fill the truck", nullptr, -1, 0,
           kStandShip);
  return true;
}

const Goal& AutopilotPlanner::Decide(const State& s) {
  Tally(s);
  if (UsePanel(s)) return goal_;
  // the current stand holds while it still takes something
  if (goal_.type == Goal::Type::Stand && code_ != kStandNone && Takes(s, goal_)) {
    if (!s.tutorial.arrow || code_ == kStandShip) return goal_;
  }
  if (s.tutorial.arrow && Serving(s)) return goal_;
  if (FollowTutorial(s)) return goal_;
  if (goal_.type == Goal::Type::Stand && code_ != kStandNone && Takes(s, goal_)) return goal_;

  if (gathering_) {
    if (Gather(s)) return goal_;
    gathering_ = false;
  }
  if (Deliver(s)) return goal_;
  gathering_ = true;
  if (Gather(s)) return goal_;
  if (Sell(s)) return goal_;
  if (Unjam(s)) return goal_;
  WaitForWork(s);
  return goal_;
}

}  // namespace hw
