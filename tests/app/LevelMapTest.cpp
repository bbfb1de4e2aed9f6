// The level seen from above: the ground geometry the map and the layout warnings stand on,
// what is read off a shipped level, and the warnings on small layouts built by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/LevelChecks.h"
#include "app/LevelMap.h"
#include "platform/engine/Game.h"
#include "support/ShippedSession.h"
#include "support/TempDir.h"

namespace hw {
namespace {

// The third member is the unit direction the box is turned to: 0 degrees gives (1, 0), 45 degrees
// about (0.71, 0.71). The second holds half sizes, so {1, 2} is a box 2 wide and 4 deep.
GroundBox Box(glm::vec2 center, glm::vec2 half, float degrees = 0.0f) {
  const float a = glm::radians(degrees);
  return {center, half, {std::cos(a), std::sin(a)}};
}

TEST(GroundBox, OverlapIsAreaSharedNotTouching) {
  // In the corner gap case the turned square reaches 1.41 along x and y, past the other box's near
  // corner at (0.8, 0.8). Along the diagonal, though, its side is at 1.0 and that corner at 1.13,
  // so they stay apart. The thin boxes laid across each other have no corner inside one another,
  // which a test of corners alone would miss.
  struct Case {
    const char* what;
    GroundBox a, b;
    bool overlap;
  } cases[] = {
      {"one inside the other", Box({0, 0}, {4, 4}), Box({1, 1}, {1, 1}), true},
      {"edges touching", Box({0, 0}, {1, 1}), Box({2, 0}, {1, 1}), false},
      {"apart", Box({0, 0}, {1, 1}), Box({5, 0}, {1, 1}), false},
      // the bounds of the turned box reach the other one, the box itself does not
      {"turned, corner gap", Box({0, 0}, {1, 1}, 45.0f), Box({1.3f, 1.3f}, {0.5f, 0.5f}), false},
      {"turned, crossing", Box({0, 0}, {3, 0.2f}, 30.0f), Box({2, 1}, {0.3f, 0.3f}), true},
      {"long and thin across", Box({0, 0}, {5, 0.1f}), Box({0, 0}, {0.1f, 5}), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GroundBox::Overlap(c.a, c.b), c.overlap) << c.what;
    // The answer must not depend on which box comes first.
    EXPECT_EQ(GroundBox::Overlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
  }
}

TEST(MapPlayArea, LandIsTheRectangleLessItsCutouts) {
  MapPlayArea area;
  area.present = true;
  area.min = {-10, -10};
  area.max = {10, 10};
  // The cutout runs past the rectangle on purpose. Of the land it takes x from 5 to 10 and y from
  // -10 to 0, so (7, 5) stays land while (7, -5) does not.
  area.cutouts.push_back({{5, -20}, {20, 0}});
  EXPECT_TRUE(area.Contains({0, 0}));
  EXPECT_TRUE(area.Contains({7, 5}));
  EXPECT_FALSE(area.Contains({7, -5})) << "in the cutout";
  EXPECT_FALSE(area.Contains({11, 0})) << "beyond the edge";
  EXPECT_TRUE(MapPlayArea().Contains({1000, 1000})) << "no play area: no edge";
}

// A layout of one site zone in a play area, the truck at the origin.
LevelLayout Layout() {
  LevelLayout l;
  l.scene = "test";
  l.playArea.present = true;
  l.playArea.min = {-30, -30};
  l.playArea.max = {30, 30};
  l.hasTruck = true;
  // The zone must stay the first item, because the warnings test moves it through items[0]. Here
  // it covers x from -3 to 3 and y from 17 to 23, clear of the truck and well inside the edge.
  MapItem zone;
  zone.kind = MapKind::SiteZone;
  zone.box = Box({0, 20}, {3, 3});
  zone.path = "Level/Sites/Cabin/Trigger";
  zone.owner = "Level/Sites/Cabin";
  l.items.push_back(zone);
  MapItem truck;
  truck.kind = MapKind::TruckStart;
  truck.box = Box({0, 0}, {1, 2});
  truck.path = "Truck/Body";
  l.items.push_back(truck);
  return l;
}

// Makes a 2 by 2 box around the point. Without a group a warning names the item by its path; items
// that share a group are reported once, under the group's name.
MapItem Decoration(glm::vec2 at, const char* path, const char* group = "") {
  MapItem d;
  d.group = group;
  d.kind = MapKind::Decoration;
  d.box = Box(at, {1, 1});
  d.position = at;
  d.path = path;
  return d;
}

TEST(LevelWarnings, NameWhatStandsWhereThePlayerMustGo) {
  struct Case {
    const char* what;
    std::vector<MapItem> extra;
    glm::vec2 zoneAt;
    std::vector<std::string> expected;  // parts of the one warning; empty: no warning
  } cases[] = {
      {"a clean level", {Decoration({10, 10}, "Scenery/Bush")}, {0, 20}, {}},
      {"a bush in the site's zone",
       {Decoration({2, 21}, "Scenery/Bush")},
       {0, 20},
       {"decoration Scenery/Bush at (2.0, 21.0)", "site zone of Level/Sites/Cabin"}},
      {"two pebbles of one heap in the zone: one warning for the heap",
       {Decoration({1, 20}, "Scenery/Heap/Pebble0", "Scenery/Heap"),
        Decoration({-1, 20}, "Scenery/Heap/Pebble1", "Scenery/Heap")},
       {0, 20},
       {"decoration Scenery/Heap ", "site zone of Level/Sites/Cabin"}},
      {"crates on the truck",
       {Decoration({0.5f, 1}, "Scenery/Crates")},
       {0, 20},
       {"decoration Scenery/Crates", "truck's start"}},
      {"a zone beyond the edge", {}, {0, 40}, {"site zone of Level/Sites/Cabin", "outside"}},
      {"a zone with its middle over the edge", {}, {0, 31}, {"its middle outside"}},
      {"a zone only partly over the edge", {}, {0, 28}, {}},
  };
  // The land ends at y = 30 and the zone reaches 3 to each side. At 40 it lies wholly outside, at
  // 31 it spans 28 to 34 with its middle over the edge, and at 28 it spans 25 to 31 with its
  // middle on land, which earns no warning.
  for (const Case& c : cases) {
    LevelLayout layout = Layout();
    // Each case starts from a fresh layout, so a moved zone or an added item does not leak into
    // the next one.
    layout.items[0].box.center = c.zoneAt;
    for (const MapItem& e : c.extra) layout.items.push_back(e);
    const std::vector<std::string> warnings = LevelWarnings(layout);
    if (c.expected.empty()) {
      EXPECT_TRUE(warnings.empty()) << c.what << ": " << ::testing::PrintToString(warnings);
      continue;
    }
    // Exactly one warning is wanted, which is what shows the two pebbles being merged. It also
    // guards the reads of warnings[0] below.
    ASSERT_EQ(warnings.size(), 1u) << c.what << ": " << ::testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find("scene 'test'"), std::string::npos) << warnings[0];
    for (const std::string& part : c.expected)
      EXPECT_NE(warnings[0].find(part), std::string::npos) << c.what << ": " << warnings[0];
  }
}

class ShippedLevel : public ::testing::Test {
 protected:
  // Starts the scene, runs one frame of a sixtieth of a second and reads the layout from the scene
  // then active. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function
  // that returns a value.
  LevelLayout Read(const std::string& scene) {
    std::vector<std::string> errors;
    EXPECT_TRUE(session->StartScene(scene, errors)) << ::testing::PrintToString(errors);
    session->GetGame().Frame(1.0f / 60.0f);
    return ReadLevel(*session->GetGame().ActiveScene());
  }
  // The pointers lead into the layout's own items, so the layout must outlive the result and its
  // items must not be changed meanwhile. Passing a temporary would leave them dangling.
  static std::vector<const MapItem*> Of(const LevelLayout& l, MapKind kind) {
    std::vector<const MapItem*> out;
    for (const MapItem& i : l.items)
      if (i.kind == kind) out.push_back(&i);
    return out;
  }
  // gtest builds a new fixture for each test, so tests do not share a session; scenes read within
  // one test do.
  std::unique_ptr<GameSession> session = test::ShippedSession();
};

// The kiln level holds one of nearly everything: a site, a field of each kind, a factory.
TEST_F(ShippedLevel, TheKilnReadsAsItsDesignerPlacedIt) {
  const LevelLayout l = Read("kiln");
  const auto sites = Of(l, MapKind::SiteZone);
  ASSERT_EQ(sites.size(), 1u);
  EXPECT_EQ(sites[0]->label, "Tower");
  EXPECT_EQ(Of(l, MapKind::FactoryInput).size(), 1u);
  EXPECT_EQ(Of(l, MapKind::FactoryOutput).size(), 1u);
  EXPECT_EQ(Of(l, MapKind::Tree).size(), 12u) << "the level plan's jungle of 12";
  EXPECT_EQ(Of(l, MapKind::Rock).size(), 12u);
  EXPECT_EQ(Of(l, MapKind::Field).size(), 2u);
  EXPECT_TRUE(l.playArea.present);
  ASSERT_TRUE(l.hasTruck);
  EXPECT_TRUE(l.playArea.Contains(l.truckPosition));
  // every zone lies on the land
  for (const MapItem& i : l.items) {
    if (i.kind == MapKind::SiteZone || i.kind == MapKind::FactoryInput ||
        i.kind == MapKind::FactoryOutput) {
      EXPECT_TRUE(l.playArea.Contains(i.box.center)) << i.path;
    }
  }
}

// Decoration is scenery of its own: never the parts of the truck, a site or a building.
TEST_F(ShippedLevel, DecorationIsNoPartOfWhatPlays) {
  for (const char* scene : {"clearing", "harbour"}) {
    const LevelLayout l = Read(scene);
    const auto decoration = Of(l, MapKind::Decoration);
    // Without this check a scene with no decoration would pass the loop below having compared
    // nothing.
    EXPECT_FALSE(decoration.empty()) << scene;
    for (const MapItem* d : decoration)
      for (const char* owner : {"Truck/", "Level/", "Ship/", "UpgradeStation/", "Carpentry/"})
        EXPECT_NE(d->path.rfind(owner, 0), 0u) << scene << ": " << d->path;
  }
}

TEST_F(ShippedLevel, TheMapIsAPngOfTheLevelsSize) {
  const LevelLayout l = Read("clearing");
  test::TempDir dir;
  std::string error;
  ASSERT_TRUE(WriteLevelMap(l, dir.File("clearing.png"), 4.0f, error)) << error;
  const std::string png = test::ReadFile(dir.File("clearing.png"));
  // The height is read from bytes 20 to 23, so the file has to be longer than 24 bytes before it
  // is indexed.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  glm::vec2 lo, hi;
  l.Extent(lo, hi);
  // PNG stores its sizes with the high byte first: 0, 0, 2, 128 is 640. The cast to uint8_t comes
  // first because char may be signed, and a byte of 128 or more would otherwise widen to a huge
  // number.
  const auto be32 = [&](size_t at) {
    return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
           (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
  };
  // the map's height is the level's depth at 4 pixels to the unit, and a title and a legend
  EXPECT_GE(be32(20), uint32_t((hi.y - lo.y) * 4.0f));
  // A missing folder is not created: the call fails and says so in the error.
  EXPECT_FALSE(WriteLevelMap(l, dir.File("no/such/folder/x.png"), 4.0f, error));
  EXPECT_NE(error.find("could not be written"), std::string::npos) << error;
}

}  // namespace
}  // namespace hw
