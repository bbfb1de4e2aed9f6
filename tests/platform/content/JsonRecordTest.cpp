/*
 * Pins down how plain structs become JSON text and come back, with each struct's Reflect supplying
 * the keys and their order. One filled sample record is written and compared with exact text, read
 * back and compared by member, and used as the state a refused read must leave unchanged. Structs
 * without an equality operator are compared through their written text, so those checks also
 * depend on the writer. Each test builds its own records, so the tests share no state.
 */
#include <gtest/gtest.h>

#include "platform/content/JsonRecord.h"
#include "platform/engine/Reflect.h"

namespace hw {
namespace {

struct Upgrades {
  int trailersCount = 0;
  int trailersCapacity = 0;
  int bladesPower = 0;
  void Reflect(Fields& f) {
    f("trailersCount", trailersCount);
    f("trailersCapacity", trailersCapacity);
    f("bladesPower", bladesPower);
  }
};

// Written as its number, not its name: Tired is the third value, so the expected text holds 2.
// Reordering the values would change that text.
enum class Mood { Calm, Busy, Tired };

struct Point {
  std::string label;
  glm::vec2 at{0.0f};
  void Reflect(Fields& f) {
    f("label", label);
    f("at", at);
  }
  // Lets EXPECT_EQ compare whole vectors of points after a round trip.
  bool operator==(const Point&) const = default;
};

// Every member kind a plain record may hold.
struct Everything {
  bool on = false;
  int count = 0;
  float speed = 0.0f;
  std::string name;
  glm::vec3 offset{0.0f};
  glm::vec4 tint{0.0f};
  glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  Mood mood = Mood::Calm;
  std::vector<int> levels;
  std::vector<Point> points;
  std::vector<std::vector<float>> grid;
  Upgrades upgrades;
  // The order of these calls is the order of keys in the written text, so adding or moving a
  // member here means updating the exact string expected from Sample().
  void Reflect(Fields& f) {
    f("on", on);
    f("count", count);
    f("speed", speed);
    f("name", name);
    f("offset", offset);
    f("tint", tint);
    f("turn", turn);
    f("mood", mood);
    f("levels", levels);
    f("points", points);
    f("grid", grid);
    f("upgrades", upgrades);
  }
};

struct WithReference {
  int count = 0;
  Ref<GameObject> target;
  void Reflect(Fields& f) {
    f("count", count);
    f("target", target);
  }
};

// Gives each member a value different from its default, so a member that was skipped on writing or
// reading shows up as a difference.
Everything Sample() {
  Everything e;
  e.on = true;
  e.count = -42;
  e.speed = 0.1f;
  e.name = "Crane \"B\" \xC3\xA9";
  e.offset = {1.5f, -2.0f, 3.25f};
  e.tint = {1.0f, 0.5f, 0.0f, 0.75f};
  // Built from Euler angles in degrees because that is the form the text uses: this quaternion is
  // expected to be written as [10.0,20.0,30.0], three numbers and not four.
  e.turn = glm::quat(glm::radians(glm::vec3(10.0f, 20.0f, 30.0f)));
  e.mood = Mood::Tired;
  e.levels = {3, 1, 2};
  e.points = {{"a", {1.0f, 2.0f}}, {"b", {-3.0f, 4.5f}}};
  // The empty middle row checks that an inner array with no elements keeps its place.
  e.grid = {{1.0f}, {}, {2.0f, 3.0f}};
  e.upgrades = {2, 15, 1};
  return e;
}

TEST(JsonRecord, WritesMembersInReflectOrderWithoutSpaces) {
  Upgrades upgrades{2, 15, 0};
  EXPECT_EQ(JsonRecord::Write(upgrades),
            R"({"trailersCount":2,"trailersCapacity":15,"bladesPower":0})");

  // Starts non-empty so that the check at the end proves a successful write clears an old message.
  std::string error = "stale";
  EXPECT_EQ(JsonRecord::Write(Sample(), &error),
            R"({"on":true,"count":-42,"speed":0.1,"name":"Crane \"B\" é","offset":[1.5,-2.0,3.25],)"
            R"("tint":[1.0,0.5,0.0,0.75],"turn":[10.0,20.0,30.0],"mood":2,"levels":[3,1,2],)"
            R"("points":[{"label":"a","at":[1.0,2.0]},{"label":"b","at":[-3.0,4.5]}],)"
            R"("grid":[[1.0],[],[2.0,3.0]],"upgrades":{"trailersCount":2,"trailersCapacity":15,)"
            R"("bladesPower":1}})");
  EXPECT_EQ(error, "");
}

TEST(JsonRecord, ReadsBackWhatItWrote) {
  Everything written = Sample();
  Everything read;
  std::string error;
  ASSERT_TRUE(JsonRecord::Read(JsonRecord::Write(written), read, &error)) << error;
  EXPECT_EQ(read.on, written.on);
  EXPECT_EQ(read.count, written.count);
  EXPECT_EQ(read.speed, written.speed);  // the shortest decimal reads back to the same float
  EXPECT_EQ(read.name, written.name);
  EXPECT_EQ(read.offset, written.offset);
  EXPECT_EQ(read.tint, written.tint);
  // The rotation passes through Euler angles, so its components may differ slightly, and q and -q
  // are the same rotation. An absolute dot product near 1 accepts both cases.
  EXPECT_NEAR(std::fabs(glm::dot(read.turn, written.turn)), 1.0f, 1e-5f);
  EXPECT_EQ(read.mood, written.mood);
  EXPECT_EQ(read.levels, written.levels);
  EXPECT_EQ(read.points, written.points);
  EXPECT_EQ(read.grid, written.grid);
  // Upgrades has no equality operator, so the two are compared as text.
  EXPECT_EQ(JsonRecord::Write(read.upgrades), JsonRecord::Write(written.upgrades));

  // Awkward floats survive too.
  for (float f : {1e-38f, 3.4e38f, -0.3f, 16777217.0f, 1.0f / 3.0f}) {
    // Among these values, 1e-38 lies below the smallest normal float, and 16777217 is 2^24 + 1,
    // which a float cannot hold, so f is already 16777216 before it is written.
    Everything one;
    one.speed = f;
    Everything back;
    ASSERT_TRUE(JsonRecord::Read(JsonRecord::Write(one), back, &error)) << error;
    EXPECT_EQ(back.speed, f);
  }
}

TEST(JsonRecord, MissingMembersKeepTheirValueAndUnknownOnesAreIgnored) {
  Upgrades upgrades{5, 6, 7};
  std::string error;
  // Only bladesPower matches a member, so it goes from 7 to 1 while the two counts stay at 5 and
  // 6; paint matches nothing and causes no error.
  ASSERT_TRUE(JsonRecord::Read(R"({"bladesPower":1,"paint":"red"})", upgrades, &error)) << error;
  EXPECT_EQ(JsonRecord::Write(upgrades),
            R"({"trailersCount":5,"trailersCapacity":6,"bladesPower":1})");
}

TEST(JsonRecord, RefusesBadTextNamingTheMemberAndKeepsTheRecord) {
  struct Case {
    const char* text;
    const char* message;  // a part of the error
  };
  // Messages carry the path to the bad value, with indexes from 0: in [1,2,"3"] the culprit is
  // levels[2]. The cut-off text {"count":1 has 10 characters, so its error is at column 11, just
  // past the end. The two large integers each lie one step outside the int range.
  const Case cases[] = {
      {"", "not valid JSON"},
      {R"({"count":1)", "not valid JSON: parse error at line 1, column 11"},
      {"[1,2]", "expected a JSON object, found [1,2]"},
      {"null", "expected a JSON object"},
      {R"({"count":"two"})",
       R"(count: expected an integer from -2147483648 to 2147483647, found "two")"},
      {R"({"count":2.5})", "count: expected an integer"},
      {R"({"count":2147483648})", "count: expected an integer"},
      {R"({"count":-2147483649})", "count: expected an integer"},
      {R"({"on":1})", "on: expected true or false, found 1"},
      {R"({"speed":"fast"})", "speed: expected a number"},
      {R"({"speed":1e39})", "speed: expected a number in the float range"},
      {R"({"name":7})", "name: expected a string, found 7"},
      {R"({"offset":[1,2]})", "offset: expected an array of 3 numbers"},
      {R"({"offset":[1,"x",3]})", "offset[1]: expected a number"},
      {R"({"turn":[0,0,0,1]})", "turn: expected an array of 3 numbers"},
      {R"({"levels":{"a":1}})", "levels: expected an array"},
      {R"({"levels":[1,2,"3"]})", "levels[2]: expected an integer"},
      {R"({"points":[{"label":"a"},{"at":[1]}]})", "points[1].at: expected an array of 2 numbers"},
      {R"({"points":[5]})", "points[0]: expected an object, found 5"},
      {R"({"grid":[[1],[true]]})", "grid[1][0]: expected a number"},
      {R"({"upgrades":{"bladesPower":null}})", "upgrades.bladesPower: expected an integer"},
      {R"({"upgrades":[]})", "upgrades: expected an object"},
  };
  for (const Case& c : cases) {
    // A fresh record for each case keeps one failure from affecting the next.
    Everything record = Sample();
    const std::string before = JsonRecord::Write(record);
    std::string error;
    EXPECT_FALSE(JsonRecord::Read(c.text, record, &error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n  error: " << error;
    // A refused read must change nothing, even when earlier parts were valid: levels [1,2,"3"]
    // fails at its third element, yet the record must still hold 3, 1, 2.
    EXPECT_EQ(JsonRecord::Write(record), before) << c.text;
  }
}

TEST(JsonRecord, ReferencesAreNotPartOfPlainRecords) {
  WithReference record;
  record.count = 3;
  std::string error;
  // Writing still yields complete JSON, with null in place of the reference, and the problem is
  // reported only through error.
  EXPECT_EQ(JsonRecord::Write(record, &error), R"({"count":3,"target":null})");
  EXPECT_NE(error.find("target: is a reference"), std::string::npos) << error;

  // The text never mentions target, yet the read is refused because the record type has a
  // reference member. The valid count of 4 is not applied either, so it stays 3.
  EXPECT_FALSE(JsonRecord::Read(R"({"count":4})", record, &error));
  EXPECT_NE(error.find("target: is a reference"), std::string::npos) << error;
  EXPECT_EQ(record.count, 3);
}

// One bad component turns the whole vector into null, not just its y. Both speed and offset are
// bad, but the error names only speed, which comes first in Reflect.
TEST(JsonRecord, NonFiniteFloatsAreWrittenAsNullAndReported) {
  Everything record;
  record.speed = std::numeric_limits<float>::infinity();
  record.offset.y = std::numeric_limits<float>::quiet_NaN();
  std::string error;
  std::string text = JsonRecord::Write(record, &error);
  EXPECT_NE(text.find(R"("speed":null)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("offset":null)"), std::string::npos) << text;
  EXPECT_EQ(error, "speed: is not a finite number");
}

}  // namespace
}  // namespace hw
