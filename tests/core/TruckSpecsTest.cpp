/*
 * Checks that the truck's upgrade record is kept per level number, as JSON text in the preference
 * store. The TruckSpecs tests build a SpineWorld, whose store and assets outlast its scenes, and
 * enter a level so that the scene's value manager loads that level's record. The static TruckSpecs
 * calls work on the loaded record, so a level has to be entered before the first of them. The last
 * test needs no world: it runs the JSON reading and writing alone.
 */
#include <gtest/gtest.h>

#include "support/SpineFixture.h"

namespace hw {
namespace {

using test::SpineWorld;

struct SpecsEar {
  std::vector<TruckSpecsData> heard;
  void On(TruckSpecsData d) { heard.push_back(d); }
};

// A scene with the value manager for level `level`. The real level number changes as the game
// changes it: through the value while a scene is loaded, so the next scene's copy follows.
void EnterLevel(SpineWorld& w, int level) {
  // Before the first scene there is no manager for a class-level write to go through, so the
  // number goes straight into the store, where the load finds it.
  if (GameResourceManager::Instance())
    RealLevelNumber::SetValue(level);
  else
    w.Prefs().SetInt("RLN", level);
  auto s = std::make_unique<Scene>(w.game, "level" + std::to_string(level));
  test::AddValueManager(s->CreateObject("Managers"), w.assets);
  // The manager loads the values here, so the level number must already be set: it selects which
  // L<level>_TruckSpecs key is read.
  w.game.SetScene(std::move(s));
}

TEST(TruckSpecs, ALevelPlayedFirstUsesTheDefaultAndWritesNothing) {
  SpineWorld w;
  EnterLevel(w, 1);
  EXPECT_EQ(w.assets.truckSpecs->value(), (TruckSpecsData{2, 15, 0}));
  EXPECT_EQ(TruckSpecs::TrailersCount(), 2);
  EXPECT_EQ(TruckSpecs::TrailersCapacity(), 15);
  EXPECT_EQ(TruckSpecs::BladesPower(), 0);
  EXPECT_EQ(TruckSpecs::MaxTrailersCount(), 3);
  EXPECT_EQ(TruckSpecs::MaxTrailersCapacity(), 55);
  EXPECT_EQ(TruckSpecs::MaxBladesPower(), 2);
  // Loading and reading must not create the key; only a setter does.
  EXPECT_FALSE(w.Prefs().HasKey("L1_TruckSpecs"));
}

TEST(TruckSpecs, EverySetterStoresTheWholeRecordAndTellsEveryListener) {
  struct Case {
    const char* name;
    void (*set)(int);
    TruckSpecsData expected;
    const char* text;
  };
  // Each case sets one field to 3 and expects the other two at their defaults. The power of 3 lies
  // above the maximum of 2 and is still stored: setters do not clamp, the range is applied when a
  // stored record is loaded.
  const Case cases[] = {
      {"trailers",
       &TruckSpecs::SetTrailersCount,
       {3, 15, 0},
       R"({"trailersCount":3,"trailersCapacity":15,"bladesPower":0})"},
      {"capacity",
       &TruckSpecs::SetTrailersCapacity,
       {2, 3, 0},
       R"({"trailersCount":2,"trailersCapacity":3,"bladesPower":0})"},
      {"power",
       &TruckSpecs::SetBladesPower,
       {2, 15, 3},
       R"({"trailersCount":2,"trailersCapacity":15,"bladesPower":3})"},
  };
  for (const Case& c : cases) {
    SpineWorld w;
    EnterLevel(w, 7);
    SpecsEar cargo, blade;
    TruckSpecs::Register(Bind(&cargo, &SpecsEar::On));
    TruckSpecs::Register(Bind(&blade, &SpecsEar::On));
    c.set(3);
    EXPECT_EQ(cargo.heard, (std::vector<TruckSpecsData>{c.expected})) << c.name;
    EXPECT_EQ(blade.heard, cargo.heard) << c.name;
    EXPECT_EQ(w.Prefs().GetString("L7_TruckSpecs"), c.text) << c.name;
    // Bind with the same object and method identifies the registration, so only blade goes; the
    // next write makes it 2 calls for cargo and still 1 for blade.
    TruckSpecs::UnRegister(Bind(&blade, &SpecsEar::On));
    c.set(3);  // the same value again: saved and announced again
    EXPECT_EQ(cargo.heard.size(), 2u) << c.name;
    EXPECT_EQ(blade.heard.size(), 1u) << c.name;
  }
}

TEST(TruckSpecs, EachLevelNumberKeepsItsOwnUpgrades) {
  SpineWorld w;
  EnterLevel(w, 2);
  TruckSpecs::SetBladesPower(1);
  TruckSpecs::SetTrailersCount(3);
  // Level 2 now holds {3, 15, 1}. Level 3 has no record, so it must start from the default and not
  // from what the shared asset held a moment ago.
  EnterLevel(w, 3);
  EXPECT_EQ(w.assets.truckSpecs->value(), (TruckSpecsData{2, 15, 0}));
  TruckSpecs::SetTrailersCapacity(20);
  EnterLevel(w, 2);
  EXPECT_EQ(w.assets.truckSpecs->value(), (TruckSpecsData{3, 15, 1}));
  EnterLevel(w, 3);
  EXPECT_EQ(w.assets.truckSpecs->value(), (TruckSpecsData{2, 20, 0}));
}

TEST(TruckSpecs, AnUnreadableRecordLoadsTheDefaultLogsOnceAndStaysStoredUntilTheNextSave) {
  // Some texts are no complete JSON object; the others have one member that is a string, a
  // fraction, or 4294967296, which is 2^32 and would become a plausible 0 if cut to 32 bits.
  const char* const bad[] = {
      "",
      "{",
      "[2,15,0]",
      "17",
      R"({"trailersCount":3,"trailersCapacity":"15","bladesPower":0})",
      R"({"trailersCount":3,"trailersCapacity":15.5,"bladesPower":0})",
      R"({"trailersCount":3,"trailersCapacity":15,"bladesPower":4294967296})",
  };
  for (const char* text : bad) {
    SpineWorld w;
    w.Prefs().SetString("L5_TruckSpecs", text);
    EnterLevel(w, 5);
    // One bad member rejects the whole record: the last three texts hold a readable trailersCount
    // of 3, yet 2 is expected.
    EXPECT_EQ(w.assets.truckSpecs->value(), (TruckSpecsData{2, 15, 0})) << text;
    ASSERT_EQ(w.GetLog().lines.size(), 1u) << text;
    EXPECT_NE(w.GetLog().lines[0].find("L5_TruckSpecs"), std::string::npos) << w.GetLog().lines[0];
    EXPECT_EQ(w.Prefs().GetString("L5_TruckSpecs"), text) << "the stored text stays";
    TruckSpecs::SetBladesPower(1);
    EXPECT_EQ(w.Prefs().GetString("L5_TruckSpecs"),
              R"({"trailersCount":2,"trailersCapacity":15,"bladesPower":1})");
  }
  // An integer under the key is no record either.
  SpineWorld w;
  w.Prefs().SetInt("L5_TruckSpecs", 3);
  EnterLevel(w, 5);
  EXPECT_EQ(w.assets.truckSpecs->value(), (TruckSpecsData{2, 15, 0}));
  EXPECT_EQ(w.GetLog().lines.size(), 1u);
}

// A stored record the truck cannot play with (no trailer, no stack position, a power below 0)
// or beyond what the station sells (an edit, a damaged file) is read within [1 or 0, maximum],
// with one log line; a smaller truck than the default is kept as stored. The stored text stays
// until the next upgrade saves the record.
TEST(TruckSpecs, AStoredRecordBeyondWhatCanBePlayedIsReadWithinRange) {
  struct Case {
    const char* text;
    TruckSpecsData read;
    bool logged;
  };
  // Count and capacity are raised to at least 1, power to at least 0: {0, 0, -3} reads as {1, 1,
  // 0}. The bounds are inclusive, so {1, 1, 0} and {3, 55, 2} pass unchanged and unlogged.
  const Case cases[] = {
      {R"({"trailersCount":-4,"trailersCapacity":15,"bladesPower":0})", {1, 15, 0}, true},
      {R"({"trailersCount":0,"trailersCapacity":0,"bladesPower":-3})", {1, 1, 0}, true},
      {R"({"trailersCount":2000000000,"trailersCapacity":900000000,"bladesPower":99})",
       {3, 55, 2},
       true},
      {R"({"trailersCount":1,"trailersCapacity":1,"bladesPower":0})", {1, 1, 0}, false},
      {R"({"trailersCount":3,"trailersCapacity":55,"bladesPower":2})", {3, 55, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SpineWorld w;
    w.Prefs().SetString("L4_TruckSpecs", c.text);
    EnterLevel(w, 4);
    EXPECT_EQ(w.assets.truckSpecs->value(), c.read);
    ASSERT_EQ(w.GetLog().lines.size(), c.logged ? 1u : 0u)
        << ::testing::PrintToString(w.GetLog().lines);
    if (c.logged) {
      EXPECT_NE(w.GetLog().lines[0].find("L4_TruckSpecs (" + std::string(c.text) + ")"),
                std::string::npos)
          << w.GetLog().lines[0];
      EXPECT_NE(w.GetLog().lines[0].find("read as " + c.read.ToJson()), std::string::npos);
    }
    EXPECT_EQ(w.Prefs().GetString("L4_TruckSpecs"), c.text);
  }
}

TEST(TruckSpecsData, ReadsTheStoredFormInAnyMemberOrder) {
  const std::pair<const char*, TruckSpecsData> good[] = {
      {R"({"trailersCount":3,"trailersCapacity":55,"bladesPower":2})", {3, 55, 2}},
      {R"({ "bladesPower": 1, "trailersCount": 1, "trailersCapacity": 9 })", {1, 9, 1}},
      {R"({"trailersCount":-1,"trailersCapacity":0,"bladesPower":0,"extra":true})", {-1, 0, 0}},
      {R"({"trailersCount":3})", {3, 15, 0}},  // written by another build: the rest kept
  };
  for (const auto& [text, expected] : good) {
    // FromJson leaves members missing from the text untouched, so the starting values show
    // through: a text with only trailersCount 3 gives {3, 15, 0}. It ignores unknown members and
    // does no clamping, so -1 comes back as -1.
    TruckSpecsData read{2, 15, 0};
    std::string error;
    EXPECT_TRUE(TruckSpecsData::FromJson(text, read, error)) << text << ": " << error;
    EXPECT_EQ(read, expected) << text;
  }
  EXPECT_EQ((TruckSpecsData{3, 55, 2}).ToJson(),
            R"({"trailersCount":3,"trailersCapacity":55,"bladesPower":2})");
}

}  // namespace
}  // namespace hw
