// The buildings' zones with a truck of two colliders driven through real trigger volumes: a
// zone keeps working while any collider of the truck is inside and stops when the last leaves.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "buildings/Ship.h"
#include "buildings/Yard.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/KinematicBody.h"
#include "support/YardFixture.h"

namespace hw {
namespace {

using test::Yard;

// The zone under test stands at z 98..102 (6 wide, 4 high); the truck faces +z with a body
// (z -1.5..1.5 about the truck) and a blade in front of it (z 2.2..2.8).
constexpr float kZoneZ = 100.0f;
const glm::vec3 kZoneSize{6.0f, 4.0f, 4.0f};
constexpr float kBothIn = 99.5f;       // body 98..101, blade 101.7..102.3
constexpr float kBladeOut = 100.5f;    // body 99..102 inside, blade 102.7..103.3 out
constexpr float kOnlyBladeIn = 96.5f;  // body 95..98 touches the edge only, blade 98.7..99.3
constexpr float kAway = 0.0f;

// A yard whose truck carries a kinematic body with two colliders, "Body" and "Blade".
struct ColliderYard : Yard {
  GameObject* body = nullptr;
  GameObject* blade = nullptr;
  GameObject* zone = nullptr;  // the zone under test

  ColliderYard() {
    GameObject& root = truck->gameObject();
    root.AddComponent<KinematicBody>();
    body = &Part("Body", {0, 1, 0}, {2, 2, 3});
    blade = &Part("Blade", {0, 1, 2.5f}, {1.5f, 0.5f, 0.6f});
  }
  GameObject& Part(const std::string& name, const glm::vec3& at, const glm::vec3& size) {
    GameObject& o = building->CreateObject(name, &truck->transform());
    o.transform().SetLocalPosition(at);
    o.AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }
  // Makes `trigger`'s object the zone under test; the building's other zones stay apart.
  void Zone(Component* trigger) {
    GameObject& o = trigger->gameObject();
    zone = &o;
    o.transform().SetPosition({0, 1, kZoneZ});
    auto* box = o.AddComponent<BoxCollider>();
    box->SetSize(kZoneSize);
    box->SetIsTrigger(true);
  }
  void DriveTo(float z) {
    truck->transform().SetPosition({0, 0, z});
    game.Frame(0.02f);
  }
};

// One building's zone: its flag, and a count that moves while the zone works.
struct ZoneUnderTest {
  std::function<bool()> inside;
  std::function<int()> progress;  // null: the zone's work is its flag alone
};

struct ZoneCase {
  const char* name;
  // Builds the building (before Go) and names its zone; `ready` runs after Go.
  std::function<ZoneUnderTest(ColliderYard&, std::function<void()>& ready)> build;
};

const ZoneCase kZones[] = {
    {"factory loading",
     [](ColliderYard& y, std::function<void()>& ready) {
       auto& house = y.AddHouse<CarpentryBuilding>("CarpentryHouse", {});
       auto& f = y.AddFactory<CarpentryFactory>("Carpentry", &house, y.wood, y.plank, 20, 20);
       y.Zone(f.carriageTrigger.get());
       ready = [&y] { y.LoadArrived(10); };
       return ZoneUnderTest{[&f] { return f.IsLoading(); }, [&y] { return -y.OnBoard("Wood"); }};
     }},
    {"factory release",
     [](ColliderYard& y, std::function<void()>& ready) {
       auto& house = y.AddHouse<CarpentryBuilding>("CarpentryHouse", {});
       auto& f = y.AddFactory<CarpentryFactory>("Carpentry", &house, y.wood, y.plank, 20, 20);
       y.Zone(f.releaseTrigger.get());
       ready = [&y, &f] {  // ten planks made from ten logs handed over by hand
         y.LoadArrived(10);
         y.Enter(f.carriageTrigger.get());
         ASSERT_TRUE(y.RunUntil([&] { return f.ProducedMaterialsCount() == 10; }, 15));
         y.Leave(f.carriageTrigger.get());
       };
       return ZoneUnderTest{[&f] { return f.IsReleasing(); },
                            [&y] { return y.OnBoard("WoodPlank"); }};
     }},
    {"construction site",
     [](ColliderYard& y, std::function<void()>& ready) {
       Building& site = y.AddSite({"Cabin", 12, 0, 0, 0});
       y.Zone(site.buildingTrigger.get());
       ready = [&y] { y.LoadArrived(12); };
       return ZoneUnderTest{[&site] { return site.isLoading; },
                            [&site] { return -site.RemainedWoods(); }};
     }},
    {"ship",
     [](ColliderYard& y, std::function<void()>& ready) {
       Ship& ship = y.AddShip();
       y.Zone(ship.loadingTrigger.get());
       ready = [&y] { y.LoadArrived(15); };
       return ZoneUnderTest{[&ship] { return ship.IsLoading(); },
                            [&y] { return -y.OnBoard("Wood"); }};
     }},
    {"locked house",
     [](ColliderYard& y, std::function<void()>& ready) {
       auto& house = y.AddHouse<CarpentryBuilding>("CarpentryHouse", {{y.wood, 12}});
       y.Zone(house.carriageTrigger.get());
       ready = [&y] { y.LoadArrived(12); };
       return ZoneUnderTest{[&house] { return house.IsLoading(); },
                            [&house] { return -house.requiredBuildingMaterials[0].Amount(); }};
     }},
    {"upgrade station",
     [](ColliderYard& y, std::function<void()>& ready) {
       auto& station = y.AddHouse<UpgradeBuilding>("Station", {});
       y.Zone(station.carriageTrigger.get());
       ready = [] {};
       return ZoneUnderTest{
           [&station, &y] { return station.CarriageInside() && y.assets.upgradePanel->Active(); },
           nullptr};
     }},
};

TEST(ZoneOccupancy, AZoneWorksWhileAnyColliderOfTheTruckIsInsideAndStopsWhenTheLastLeaves) {
  for (const ZoneCase& c : kZones) {
    SCOPED_TRACE(c.name);
    ColliderYard y;
    std::function<void()> ready;
    const ZoneUnderTest zone = c.build(y, ready);
    y.Go();
    ready();
    ASSERT_FALSE(zone.inside());
    y.DriveTo(kBothIn);
    EXPECT_TRUE(zone.inside());
    y.DriveTo(kBladeOut);
    EXPECT_TRUE(zone.inside()) << "the blade left, the body stands inside";
    int before = zone.progress ? zone.progress() : 0;
    y.Run(0.2f);
    if (zone.progress) {
      EXPECT_GT(zone.progress(), before) << "the work goes on";
    }
    EXPECT_TRUE(zone.inside());
    y.DriveTo(kOnlyBladeIn);  // the blade back in, the body out at the near side
    EXPECT_TRUE(zone.inside());
    y.DriveTo(kAway);
    EXPECT_FALSE(zone.inside()) << "both left";
    y.Run(0.3f);  // let flights under way land
    before = zone.progress ? zone.progress() : 0;
    y.Run(0.3f);
    if (zone.progress) {
      EXPECT_EQ(zone.progress(), before) << "nothing more once the truck left";
    }
  }
}

// The physics reports the exit of a collider that stops taking part inside the volume, and a
// volume switched off reports the colliders inside as leaving, so no count stays up.
TEST(ZoneOccupancy, AColliderLostInsideTheZoneLeavesIt) {
  struct Loss {
    const char* name;
    std::function<void(ColliderYard&)> lose, restore;  // restore: null when it cannot come back
  };
  const Loss losses[] = {
      {"collider disabled",
       [](ColliderYard& y) { y.blade->GetComponent<Collider>()->SetEnabled(false); },
       [](ColliderYard& y) { y.blade->GetComponent<Collider>()->SetEnabled(true); }},
      {"object deactivated", [](ColliderYard& y) { y.blade->SetActive(false); },
       [](ColliderYard& y) { y.blade->SetActive(true); }},
      {"object destroyed", [](ColliderYard& y) { y.scene->DestroyImmediate(*y.blade); }, nullptr},
      {"zone switched off", [](ColliderYard& y) { y.zone->SetActive(false); },
       [](ColliderYard& y) { y.zone->SetActive(true); }},
  };
  for (const Loss& loss : losses) {
    SCOPED_TRACE(loss.name);
    ColliderYard y;
    auto& house = y.AddHouse<CarpentryBuilding>("CarpentryHouse", {});
    auto& f = y.AddFactory<CarpentryFactory>("Carpentry", &house, y.wood, y.plank, 20, 20);
    y.Zone(f.carriageTrigger.get());
    y.Go();
    y.DriveTo(kOnlyBladeIn);
    ASSERT_TRUE(f.IsLoading());
    loss.lose(y);
    y.game.Frame(0.02f);
    EXPECT_FALSE(f.IsLoading()) << "the only collider inside is gone";
    if (!loss.restore) continue;
    loss.restore(y);
    y.game.Frame(0.02f);
    EXPECT_TRUE(f.IsLoading()) << "back in";
    y.DriveTo(kAway);
    EXPECT_FALSE(f.IsLoading()) << "the count came back to nothing";
  }
}

// A locked house's factory ignores the truck but counts its colliders. The house may take its price
// on the factory's input pad: a truck standing there when the house opens is served from then on,
// its colliders counted while locked.
TEST(ZoneOccupancy, ATruckInsideWhenTheHouseUnlocksIsServedFromThen) {
  ColliderYard y;
  auto& house = y.AddHouse<CarpentryBuilding>("CarpentryHouse", {{nullptr, 0}});
  house.requiredBuildingMaterials[0].buildingMaterial = y.wood;
  house.requiredBuildingMaterials[0]._amount = 1;
  auto& f = y.AddFactory<CarpentryFactory>("Carpentry", &house, y.wood, y.plank, 20, 20);
  y.Zone(f.carriageTrigger.get());
  y.Go();
  y.LoadArrived(1);
  y.DriveTo(kBothIn);
  EXPECT_FALSE(f.IsLoading()) << "locked";
  y.Enter(house.carriageTrigger.get());  // the house's own zone, by hand
  ASSERT_TRUE(y.RunUntil([&] { return house.IsUnlocked(); }, 1));
  y.Leave(house.carriageTrigger.get());
  y.game.Frame(0.02f);
  EXPECT_TRUE(f.IsLoading()) << "standing in the open factory's zone";
  y.DriveTo(kBladeOut);
  EXPECT_TRUE(f.IsLoading()) << "the body, counted while locked, is still inside";
  y.DriveTo(kAway);
  EXPECT_FALSE(f.IsLoading());
}

TEST(ZoneOccupancy, CountsEntersAndExitsNeverBelowNothing) {
  ZoneOccupancy zone;
  EXPECT_TRUE(zone.Exit()) << "an exit with nothing counted";
  EXPECT_FALSE(zone.Occupied());
  zone.Enter();
  zone.Enter();
  EXPECT_FALSE(zone.Exit());
  EXPECT_TRUE(zone.Occupied());
  EXPECT_TRUE(zone.Exit());
  zone.Enter();
  EXPECT_EQ(zone.Count(), 1);
}

}  // namespace
}  // namespace hw
