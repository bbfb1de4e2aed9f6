#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace hw {

class Scene;

// A level seen from above, for the designer's tools (`map`, `check`): what the player sees on
// the ground and what they cannot see (trigger zones, the play area's edge, the obstacles'
// volumes, the truck's start), read from a live scene's objects. Points are on the ground:
// world (x, z).
//
// A read never writes to the scene. Read it after the scene's first frame, so that every
// object stands where its Awake and Start put it; inactive objects count too (a house that is
// revealed later is still part of the level).

// An oriented box on the ground: its centre, half sizes along `axis` and across it.
struct GroundBox {
  glm::vec2 center{0.0f};
  glm::vec2 half{0.0f};
  glm::vec2 axis{1.0f, 0.0f};  // unit

  void Corners(glm::vec2 out[4]) const;
  bool Contains(glm::vec2 p) const;
  // The boxes share some area (touching edges do not count).
  static bool Overlap(const GroundBox& a, const GroundBox& b);
};

enum class MapKind {
  Paint,          // the ground's look: meadow, lanes, floors, water (flat meshes)
  Field,          // a jungle or rock area's bounds
  Tree,           // a source of wood
  Rock,           // a source of stone
  SiteZone,       // where the truck unloads at a site
  HouseZone,      // where the truck pays for a house (carpentry, brick factory)
  FactoryInput,   // where the truck loads a factory
  FactoryOutput,  // where the truck takes a factory's products
  StationZone,    // where the truck pays for and buys upgrades
  ShipZone,       // where the truck sells to the ship
  Building,       // a building's body (sites, houses, factories, the ship)
  Obstacle,       // a volume that stops the truck
  Decoration,     // scenery that blocks nothing
  TruckStart,     // the truck and its trailers where the level starts
};
const char* MapKindName(MapKind kind);  // "site zone", "decoration", ...

struct MapItem {
  MapKind kind = MapKind::Paint;
  GroundBox box;
  bool round = false;        // a sphere's or a cylinder's footprint: the circle in the box
  glm::vec3 color{1.0f};     // Paint and Decoration: the material's colour
  float top = 0.0f;          // Paint: the height it is drawn at (higher covers lower)
  std::string label;         // what the map writes beside it (a site's name); empty: nothing
  std::string path;          // the object's path, for messages
  glm::vec2 position{0.0f};  // the object's ground position, as its file places it
  std::string group;         // Decoration: the object under a root that holds it (its path)
  std::string owner;         // zones: the building's object path
};

// The land the truck stays on: a rectangle less its cutouts.
struct MapPlayArea {
  bool present = false;
  glm::vec2 min{0.0f}, max{0.0f};
  std::vector<std::pair<glm::vec2, glm::vec2>> cutouts;  // min, max
  bool Contains(glm::vec2 p) const;
};

struct LevelLayout {
  std::string scene;
  std::vector<MapItem> items;  // Paint first (lowest first), then the rest in the order found
  MapPlayArea playArea;
  bool hasTruck = false;
  glm::vec2 truckPosition{0.0f}, truckHeading{0.0f, 1.0f};
  std::vector<glm::vec2> route;  // filled by the caller (an autopilot run), drawn as a line

  // The box around everything on the map but the paint and the play area's far cutouts.
  void Extent(glm::vec2& min, glm::vec2& max) const;
};

// Reads the level of `scene` (any scene: one without a level reads nearly empty).
LevelLayout ReadLevel(Scene& scene);

// Draws `layout` from above, north (+z) up, `pixelsPerUnit` to the unit, with a legend and a
// scale bar, to a PNG file. False with the reason in `error` when the file cannot be written.
bool WriteLevelMap(const LevelLayout& layout, const std::string& file, float pixelsPerUnit,
                   std::string& error);

}  // namespace hw
