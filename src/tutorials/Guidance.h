#pragma once
// Where a tutorial sends a player whose truck cannot do what it asks for now: a place that
// takes some of the load (LoadPlaces), the fields whose sources stand and a point out of them,
// where they grow back (FieldGuide).
#include <glm/glm.hpp>
#include <vector>

#include "buildings/Building.h"
#include "buildings/Factory.h"
#include "buildings/Ship.h"
#include "buildings/TaskableBuilding.h"
#include "fields/SourceSkins.h"
#include "fields/Sources.h"
#include "platform/engine/Ref.h"
#include "truck/Cargo.h"
#include "truck/Movement.h"

namespace hw {

class Scene;

// The places of a level that take pieces off the truck, found once (Find, in a tutorial's
// Start) and read every frame after without touching the heap.
class LoadPlaces {
 public:
  static constexpr float kArrowHeight = 5.0f;  // over a zone that has no point of its own

  void Find(Scene& scene);

  // The point of the place nearest the truck that takes a piece of what it carries now: an
  // open site needing a kind on board (its point), a revealed locked house owing one (its
  // point), a revealed unlocked factory with room for its raw kind on board (over its input
  // pad), the ship (over its zone). False when none takes anything. With `keep` (a material
  // type key) only places that take something else count, and the ship (which takes
  // everything) only while the truck holds none of `keep`.
  bool Nearest(const CarriageData& truck, glm::vec3& point, const char* keep = nullptr) const;

  // Over a factory's input pad, where its raw pieces go.
  static glm::vec3 LoadingPoint(const FactoryBuilding& factory);

 private:
  std::vector<Ref<Building>> sites;
  std::vector<Ref<TaskableBuilding>> houses;
  std::vector<Ref<FactoryBuilding>> factories;
  std::vector<Ref<Ship>> ships;
};

// The fields of one kind (trees or rocks) and their sources, found once (Find) and read every
// frame after without touching the heap. A source stands while it can be cut (grown, not
// growing back); a field's sources grow back only while no part of the truck is in it.
class FieldGuide {
 public:
  // The truck with three trailers is about 15 units long: a point this far out of every field
  // leaves all of it outside.
  static constexpr float kStepOutClearance = 17.0f;

  // The fields of `area`'s class (jungles or rock areas) and their sources.
  void Find(Scene& scene, const ResourcesAreaData* area);

  // `preferred` when one of its sources stands, else the field nearest the truck with one
  // standing and a point to show; null when none stands.
  const ResourcesAreaData* FieldWithStanding(const ResourcesAreaData* preferred,
                                             const CarriageData& truck) const;
  // A point on the level's land kStepOutClearance out of every field, one of eight ways out
  // of each, the nearest to the truck; false without one (no field has bounds).
  bool StepOutPoint(const CarriageData& truck, glm::vec3& point) const;

 private:
  struct Field {
    Ref<ResourcesAreaData> area;
    bool hasBounds = false;
    glm::vec2 center{0.0f}, axisX{1.0f, 0.0f}, axisZ{0.0f, 1.0f}, half{0.0f};  // on the ground
    float arrowHeight = LoadPlaces::kArrowHeight;
  };
  bool Standing(const ResourcesAreaData* area) const;
  bool InAnyField(glm::vec2 p, float margin) const;  // within `margin` of a field's bounds

  std::vector<Field> fields;
  std::vector<Ref<BuildingMaterialSourceSkin>> skins;  // of the fields' sources
  Ref<PlayArea> land;
};

}  // namespace hw
