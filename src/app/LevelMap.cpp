/*
 * Turns a loaded scene into a flat list of marks on the ground plane, then paints that list as a
 * top-down PNG. Reader walks the scene in a fixed order of passes, and a collider belongs to the
 * first pass that claims it, so that order decides what a shared collider is called. The resulting
 * LevelLayout is all the drawing half sees: WriteLevelMap sizes the image from its extent,
 * converts world x and z to pixels with +z upwards, and blends shapes onto a Canvas from the
 * bottom layer to the top. Positions stay in world units until that conversion.
 */
#include "app/LevelMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>

#include "buildings/Building.h"
#include "buildings/Factory.h"
#include "buildings/Ship.h"
#include "buildings/TaskableBuilding.h"
#include "buildings/Upgrade.h"
#include "fields/Sources.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/KinematicBody.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "truck/Cargo.h"
#include "truck/Movement.h"
#include "truck/Triggers.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace hw {

// ---------------------------------------------------------------------------------------------
// geometry

void GroundBox::Corners(glm::vec2 out[4]) const {
  // `axis` has to be of unit length: half.x is measured along it and half.y along its quarter turn
  // (-axis.y, axis.x). The corners go round the box, so neighbours in the array share an edge,
  // which the outline and ellipse drawing rely on. With centre (0,0), axis (1,0) and half (2,1)
  // they are (-2,-1), (2,-1), (2,1), (-2,1).
  const glm::vec2 x = axis * half.x;
  const glm::vec2 z = glm::vec2(-axis.y, axis.x) * half.y;
  out[0] = center - x - z;
  out[1] = center + x - z;
  out[2] = center + x + z;
  out[3] = center - x + z;
}

bool GroundBox::Contains(glm::vec2 p) const {
  // The offset from the centre is measured along the box's own two directions, so a turned box
  // needs no corner work. Points exactly on the border count as inside.
  const glm::vec2 d = p - center;
  const glm::vec2 across(-axis.y, axis.x);
  return std::abs(glm::dot(d, axis)) <= half.x && std::abs(glm::dot(d, across)) <= half.y;
}

bool GroundBox::Overlap(const GroundBox& a, const GroundBox& b) {
  // separating axes: the two boxes' own
  const glm::vec2 axes[4] = {a.axis, {-a.axis.y, a.axis.x}, b.axis, {-b.axis.y, b.axis.x}};
  glm::vec2 ca[4], cb[4];
  a.Corners(ca);
  b.Corners(cb);
  // Both boxes are projected on each edge direction; one direction where the spans don't meet
  // proves them apart, and for two rectangles these four directions are enough to find any gap.
  for (const glm::vec2& n : axes) {
    float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
    for (int i = 0; i < 4; ++i) {
      amin = std::min(amin, glm::dot(ca[i], n));
      amax = std::max(amax, glm::dot(ca[i], n));
      bmin = std::min(bmin, glm::dot(cb[i], n));
      bmax = std::max(bmax, glm::dot(cb[i], n));
    }
    // The small tolerance makes boxes that merely touch count as separate: spans 0..2 and 2..4
    // give 2 <= 2.0001, so there is no overlap.
    if (amax <= bmin + 1e-4f || bmax <= amin + 1e-4f) return false;
  }
  return true;
}

bool MapPlayArea::Contains(glm::vec2 p) const {
  // A level without a play area has no bounds, so every point is inside it.
  if (!present) return true;
  // The comparisons are strict, so a point on the outer edge is outside. The cutouts below are
  // strict too, which leaves a point on a cutout's edge inside the play area.
  if (!(p.x > min.x && p.x < max.x && p.y > min.y && p.y < max.y)) return false;
  for (const auto& c : cutouts)
    if (p.x > c.first.x && p.x < c.second.x && p.y > c.first.y && p.y < c.second.y) return false;
  return true;
}

// Gives the legend its wording. The "?" is returned just for a value that matches none of the
// cases.
const char* MapKindName(MapKind kind) {
  switch (kind) {
    case MapKind::Paint:
      return "ground";
    case MapKind::Field:
      return "field";
    case MapKind::Tree:
      return "tree";
    case MapKind::Rock:
      return "rock";
    case MapKind::SiteZone:
      return "site zone";
    case MapKind::HouseZone:
      return "house zone";
    case MapKind::FactoryInput:
      return "factory input zone";
    case MapKind::FactoryOutput:
      return "factory output zone";
    case MapKind::StationZone:
      return "station zone";
    case MapKind::ShipZone:
      return "ship zone";
    case MapKind::Building:
      return "building";
    case MapKind::Obstacle:
      return "obstacle";
    case MapKind::Decoration:
      return "decoration";
    case MapKind::TruckStart:
      return "truck start";
  }
  return "?";
}

void LevelLayout::Extent(glm::vec2& lo, glm::vec2& hi) const {
  // The range starts inside out, so the first point grown sets both ends.
  lo = glm::vec2(1e30f);
  hi = glm::vec2(-1e30f);
  auto grow = [&](glm::vec2 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  };
  for (const MapItem& item : items) {
    // Paint doesn't widen the map: a ground plane far larger than the level would otherwise shrink
    // everything else on it.
    if (item.kind == MapKind::Paint) continue;
    glm::vec2 c[4];
    item.box.Corners(c);
    for (const glm::vec2& p : c) grow(p);
  }
  if (playArea.present) {
    grow(playArea.min);
    grow(playArea.max);
  }
  if (hasTruck) grow(truckPosition);
  for (const glm::vec2& p : route) grow(p);
  // Nothing was added and the range is still inside out. It collapses to the origin so that
  // callers get a valid, empty extent.
  if (lo.x > hi.x) lo = hi = glm::vec2(0.0f);
}

// ---------------------------------------------------------------------------------------------
// reading

namespace {

// Drops the height. From here on the y of a 2D point is the world's z.
glm::vec2 Ground(const glm::vec3& p) {
  return {p.x, p.z};
}

// A vector too short to have a direction gives `fallback` instead of a division by nearly zero.
glm::vec2 Unit(glm::vec2 v, glm::vec2 fallback = {1.0f, 0.0f}) {
  const float l = glm::length(v);
  return l > 1e-6f ? v / l : fallback;
}

// The footprint of a box of `bounds` in the local space that `toWorld` places.
GroundBox Footprint(const glm::mat4& toWorld, const Bounds& bounds) {
  GroundBox box;
  box.center = Ground(glm::vec3(toWorld * glm::vec4(bounds.center, 1.0f)));
  // Columns 0 and 2 of the matrix are the local x and z axes in the world, with the scale in their
  // length. A scale of 2 along x and a bounds size of 3 give a half extent of 2 * 1.5 = 3.
  const glm::vec2 x = Ground(glm::vec3(toWorld[0])) * (bounds.size.x * 0.5f);
  const glm::vec2 z = Ground(glm::vec3(toWorld[2])) * (bounds.size.z * 0.5f);
  // When the local x axis points straight up or down, it has no direction on the ground and the
  // axis is worked out from z instead. The vector (z.y, -z.x) is chosen because its quarter turn,
  // as used by Corners, is z again.
  box.axis = Unit(x, Unit(glm::vec2(z.y, -z.x)));
  box.half = {glm::length(x), glm::length(z)};
  return box;
}

// Gives the mark of a collider on the ground; spheres are reported as `round` with equal half
// extents. Returns false when the shape covers no area, and Add then makes no item of it.
bool ShapeBox(const Collider& c, GroundBox& box, bool& round) {
  ColliderShape shape;
  c.ComputeWorldShape(shape);
  box.center = Ground(shape.center);
  round = shape.kind == ColliderShape::Kind::Sphere;
  if (round) {
    box.half = glm::vec2(shape.radius);
    box.axis = {1.0f, 0.0f};
  } else {
    box.half = {shape.halfExtents.x, shape.halfExtents.z};
    box.axis = Unit(Ground(shape.axis[0]));
  }
  return box.half.x > 0.0f && box.half.y > 0.0f;
}

bool Flat(MeshKind mesh) {
  return mesh == MeshKind::Plane || mesh == MeshKind::Quad;
}

constexpr float kGroundTop = 0.1f;  // a mesh whose top is below this height is the ground's paint

// A mesh that is part of the ground's look: flat, or a thin slab on the ground.
bool Ground(const MeshRenderer& r) {
  // A plane or quad counts as ground at whatever height it lies; the height test below is for
  // meshes with a volume.
  if (Flat(r.Mesh())) return true;
  const glm::mat4& m = r.transform().LocalToWorld();
  const Bounds b = r.LocalBounds();
  float top = -1e30f;
  // The three bits of `i` pick the sign on x, y and z, so i = 5 is the corner (+, -, +). All eight
  // are transformed because a rotation can bring any of them to the top.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner =
        b.center +
        0.5f * b.size * glm::vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
    top = std::max(top, (m * glm::vec4(corner, 1.0f)).y);
  }
  return top < kGroundTop;
}

// Decides what counts as scenery: an object with any component other than these two belongs to the
// game and is never drawn as decoration.
bool RenderOnly(const Component& c) {
  return dynamic_cast<const MeshRenderer*>(&c) || dynamic_cast<const BlobShadow*>(&c);
}

// Collects one scene's items into a layout. An instance serves a single Read, which moves the
// layout out at the end and leaves the sets of claimed colliders and sites filled.
class Reader {
 public:
  explicit Reader(Scene& scene) { layout_.scene = scene.Name(); }

  LevelLayout Read(Scene& scene) {
    // Has to run first, because it replaces the whole item list and would throw away whatever
    // another pass had added.
    ReadPaint(scene);
    ReadPlayArea(scene);
    for (ResourcesAreaData* a : scene.FindObjectsOfType<ResourcesAreaData>(true))
      Zones(a->boundingTrigger.get(), MapKind::Field, a->gameObject(), a->gameObject().Name());
    for (BuildingMaterialSource* s : scene.FindObjectsOfType<BuildingMaterialSource>(true)) {
      // The kind rests on the RockData type alone: any other source is shown as a tree.
      const MapKind kind = dynamic_cast<RockData*>(s) ? MapKind::Rock : MapKind::Tree;
      // one mark per source: its body (a solid collider) if it has one, else its first volume
      Collider* mark = nullptr;
      for (Collider* c : s->gameObject().GetComponentsInChildren<Collider>(true))
        if (!mark || (mark->IsTrigger() && !c->IsTrigger())) mark = c;
      // A source without a collider has no place or size to draw, so it gets no mark.
      if (!mark) continue;
      // Add may append nothing, when the collider is already claimed or covers no area.
      // Remembering the old size means the loop below touches a new item if there is one and never
      // an earlier one.
      const size_t first = layout_.items.size();
      Add(*mark, kind, s->gameObject(), "", s->gameObject().Path());
      for (size_t i = first; i < layout_.items.size(); ++i) {
        MapItem& item = layout_.items[i];
        item.round = true;
        // Sources are drawn as circles of radius half.x, so both half extents take the smaller
        // one: a box of half extents 2 by 0.5 becomes a circle of radius 0.5.
        item.box.half = glm::vec2(std::min(item.box.half.x, item.box.half.y));
      }
    }
    // The manager's own list goes first, so its buildings come first in the layout. The scene
    // check keeps out the buildings of a manager that lives in another scene.
    if (GameManager* manager = GameManager::Instance();
        manager && &manager->gameObject().GetScene() == &scene) {
      for (const Ref<Building>& b : manager->Buildings())
        if (b) Site(*b);
    }
    // Picks up the buildings that the manager doesn't list; Site ignores those it has already
    // handled.
    for (Building* b : scene.FindObjectsOfType<Building>(true)) Site(*b);
    for (FactoryBuilding* f : scene.FindObjectsOfType<FactoryBuilding>(true)) {
      const std::string name = f->gameObject().Name();
      // Zones are claimed before Bodies runs over the same object. In the other order a solid
      // collider on a trigger's object would be taken as part of the building and its zone would
      // be missing.
      Zones(f->carriageTrigger.get(), MapKind::FactoryInput, f->gameObject(), name);
      Zones(f->releaseTrigger.get(), MapKind::FactoryOutput, f->gameObject(), "out");
      Bodies(f->gameObject(), MapKind::Building, false);
    }
    for (TaskableBuilding* h : scene.FindObjectsOfType<TaskableBuilding>(true)) {
      // Stations and houses share TaskableBuilding and differ here just by the derived type.
      const bool station = dynamic_cast<UpgradeBuilding*>(h) != nullptr;
      Zones(h->carriageTrigger.get(), station ? MapKind::StationZone : MapKind::HouseZone,
            h->gameObject(), h->gameObject().Name());
      Bodies(h->gameObject(), MapKind::Building, false);
    }
    for (Ship* ship : scene.FindObjectsOfType<Ship>(true)) {
      Zones(ship->loadingTrigger.get(), MapKind::ShipZone, ship->gameObject(),
            ship->gameObject().Name());
      Bodies(ship->gameObject(), MapKind::Building, false);
    }
    for (ObstacleTrigger* o : scene.FindObjectsOfType<ObstacleTrigger>(true)) {
      std::vector<Collider*> colliders;
      o->gameObject().GetComponents(colliders);
      // Takes the colliders on the object itself, triggers and solids alike, but not those of its
      // children. One that a building pass already claimed stays a building.
      for (Collider* c : colliders) Add(*c, MapKind::Obstacle, o->gameObject(), "", "");
    }
    ReadTruck(scene);
    ReadDecoration(scene);
    // A member isn't moved by a plain return, so without std::move the whole item list would be
    // copied.
    return std::move(layout_);
  }

 private:
  void Add(const Collider& c, MapKind kind, const GameObject& at, const std::string& label,
           const std::string& owner) {
    // The first claim wins. The collider is recorded before its shape is tested, so one that
    // covers no area is also skipped by later passes.
    if (!taken_.insert(&c).second) return;
    MapItem item;
    item.kind = kind;
    if (!ShapeBox(c, item.box, item.round)) return;
    item.label = label;
    item.path = at.Path();
    // This is where the object stands, which can differ from the centre of its box when the
    // collider is offset.
    item.position = Ground(at.transform().Position());
    item.owner = owner;
    layout_.items.push_back(std::move(item));
  }
  // The colliders on `trigger`'s object, as zones of `owner`.
  void Zones(const Component* trigger, MapKind kind, const GameObject& owner,
             const std::string& label) {
    // A building may have no trigger set; it then simply has no zone.
    if (!trigger) return;
    std::vector<Collider*> colliders;
    const_cast<GameObject&>(trigger->gameObject()).GetComponents(colliders);
    // Only the first collider carries the label, so a zone made of several boxes is named once on
    // the map.
    bool first = true;
    for (Collider* c : colliders) {
      Add(*c, kind, trigger->gameObject(), first ? label : "", owner.Path());
      first = false;
    }
  }
  // The solid colliders of `object`'s subtree (all of them with `any`) not taken yet.
  void Bodies(GameObject& object, MapKind kind, bool any) {
    // An item's path is that of the object holding the collider, while its owner is the root of
    // the subtree, so the parts of one building can be traced back to it.
    for (Collider* c : object.GetComponentsInChildren<Collider>(true))
      if (any || !c->IsTrigger()) Add(*c, kind, c->gameObject(), "", object.Path());
  }
  void Site(Building& b) {
    // Buildings are reached twice, through the manager and through the scene search; the second
    // visit ends here.
    if (!sites_.insert(&b).second) return;
    Zones(b.buildingTrigger.get(), MapKind::SiteZone, b.gameObject(), b.gameObject().Name());
    Bodies(b.gameObject(), MapKind::Building, false);
  }

  void ReadPaint(Scene& scene) {
    std::vector<MapItem> paint;
    for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>(false)) {
      // Hidden renderers would show ground that the player doesn't see, so they are left out along
      // with meshes that rise above the ground.
      if (!r->Enabled() || !Ground(*r)) continue;
      const Transform& t = r->transform();
      MapItem item;
      item.kind = MapKind::Paint;
      item.box = Footprint(t.LocalToWorld(), r->LocalBounds());
      if (item.box.half.x <= 0.0f || item.box.half.y <= 0.0f) continue;
      // The height of the object's origin stands for the layer it lies on and is the key of the
      // sort below.
      item.top = t.Position().y;
      item.round = r->Mesh() == MeshKind::Cylinder || r->Mesh() == MeshKind::Sphere;
      if (const Material* m = r->SharedMaterial()) item.color = glm::vec3(m->Color());
      item.path = r->gameObject().Path();
      paint.push_back(std::move(item));
    }
    // Lower layers come first, so the drawing code can paint in list order and let higher ones
    // cover them. The sort is stable, so layers at equal height keep the order in which the scene
    // gave them.
    std::stable_sort(paint.begin(), paint.end(),
                     [](const MapItem& a, const MapItem& b) { return a.top < b.top; });
    layout_.items = std::move(paint);
  }

  void ReadPlayArea(Scene& scene) {
    for (PlayArea* area : scene.FindObjectsOfType<PlayArea>(true)) {
      layout_.playArea.present = true;
      layout_.playArea.min = area->min;
      layout_.playArea.max = area->max;
      for (const GroundRect& c : area->cutouts) layout_.playArea.cutouts.push_back({c.min, c.max});
      // Only the first play area found is used.
      break;
    }
  }

  // Uses the first truck found. The subtree and the kinematic bodies can name the same colliders;
  // Add drops the repeats, so the truck's own body isn't drawn twice. Colliders that an earlier
  // pass claimed aren't marked as the truck's either.
  void ReadTruck(Scene& scene) {
    const auto trucks = scene.FindObjectsOfType<CarriageData>(true);
    if (trucks.empty()) return;
    CarriageData& truck = *trucks.front();
    layout_.hasTruck = true;
    layout_.truckPosition = Ground(truck.transform().Position());
    // A truck pointing straight up or down has no heading on the ground and is shown facing +z.
    layout_.truckHeading = Unit(Ground(truck.transform().Forward()), {0.0f, 1.0f});
    // the truck's body and its trailers: the solid colliders in its subtree that are active
    for (Collider* c : truck.gameObject().GetComponentsInChildren<Collider>(false))
      if (!c->IsTrigger())
        Add(*c, MapKind::TruckStart, c->gameObject(), "", truck.gameObject().Path());
    // trailers may hang beside the truck's object rather than under it
    for (KinematicBody* body : scene.FindObjectsOfType<KinematicBody>(false))
      for (Collider* c : body->gameObject().GetComponentsInChildren<Collider>(false))
        if (!c->IsTrigger())
          Add(*c, MapKind::TruckStart, c->gameObject(), "", truck.gameObject().Path());
  }

  // Scenery that blocks nothing: the highest objects whose whole subtree holds only renderers
  // and shadows, with at least one solid (not flat) mesh, none of it already on the map.
  void ReadDecoration(Scene& scene) {
    for (Transform* root : scene.Roots()) Decoration(root->gameObject());
  }
  // True when `object`'s subtree is render-only; adds the pieces found under it that belong to
  // nothing else (no ancestor with a game component: a site's frame is the site's).
  bool Decoration(GameObject& object, bool owned = false, int depth = 0) {
    bool renderOnly = true;
    for (const auto& c : object.Components())
      if (!RenderOnly(*c)) renderOnly = false;
    // Ownership passes down: one game component on an object bars its whole subtree from becoming
    // decoration, even the branches that hold only meshes.
    owned = owned || !renderOnly;
    // Every child is visited even after one has failed the test, since scenery can still be found
    // in its siblings. Children are finished before the parent is judged.
    const std::vector<Transform*> children = object.transform().Children();
    for (Transform* child : children)
      if (!Decoration(child->gameObject(), owned, depth + 1)) renderOnly = false;
    (void)depth;
    // In a render-only tree each level that qualifies replaces the pieces below it, so the highest
    // one remains. A bare grouping object without components isn't added itself, and its children
    // stay separate pieces.
    if (renderOnly && !owned && !object.Components().empty() && object.ActiveInHierarchy() &&
        SolidBelow(object))
      AddDecoration(object);
    return renderOnly;
  }
  // Keeps out objects made only of ground meshes, which ReadPaint deals with.
  static bool SolidBelow(GameObject& object) {
    for (MeshRenderer* r : object.GetComponentsInChildren<MeshRenderer>(false))
      if (!Ground(*r)) return true;
    return false;
  }
  void AddDecoration(GameObject& object) {
    // one piece replaces what was found under it
    const std::string prefix = object.Path() + "/";
    auto& items = layout_.items;
    // The prefix ends in a slash, so adding "A/Rock" removes "A/Rock/Top" but leaves "A/Rock2"
    // alone.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const MapItem& i) {
                                 return i.kind == MapKind::Decoration &&
                                        i.path.compare(0, prefix.size(), prefix) == 0;
                               }),
                items.end());
    MapItem item;
    item.kind = MapKind::Decoration;
    item.box = Footprint(object.transform().LocalToWorld(), RendererBounds(object));
    if (item.box.half.x <= 0.0f || item.box.half.y <= 0.0f) return;
    float largest = -1.0f;  // its colour is that of its largest mesh seen from above
    for (MeshRenderer* r : object.GetComponentsInChildren<MeshRenderer>(false)) {
      if (Ground(*r) || !r->SharedMaterial()) continue;
      const GroundBox f = Footprint(r->transform().LocalToWorld(), r->LocalBounds());
      // Starting from -1 lets even a mesh with no area seen from above set the colour, if no
      // larger one turns up. Of equal areas the first is kept.
      if (f.half.x * f.half.y <= largest) continue;
      largest = f.half.x * f.half.y;
      item.color = glm::vec3(r->SharedMaterial()->Color());
    }
    item.path = object.Path();
    item.position = Ground(object.transform().Position());
    // the piece's group: the object under a root that holds it (a heap of pebbles, a pond)
    const Transform* group = &object.transform();
    while (group->Parent() && group->Parent()->Parent()) group = group->Parent();
    // The climb stops just below the root: Root/Heap/Pebble gets the group Root/Heap and that
    // object's position. A root, or an object directly under one, is its own group and keeps its
    // own position.
    if (group != &object.transform() && group->Parent()) {
      item.group = group->gameObject().Path();
      item.position = Ground(group->Position());
    } else {
      item.group = item.path;
    }
    items.push_back(std::move(item));
  }

  LevelLayout layout_;
  std::set<const Collider*> taken_;
  std::set<const Building*> sites_;
};

}  // namespace

LevelLayout ReadLevel(Scene& scene) {
  return Reader(scene).Read(scene);
}

// ---------------------------------------------------------------------------------------------
// drawing

namespace {

struct Rgb {
  uint8_t r, g, b;
};

// Clamping comes first because converting a float outside 0..255 to a byte is undefined. Adding
// 0.5 rounds to the nearest value: 0.5 becomes 127.5 + 0.5 = 128.
Rgb ToRgb(glm::vec3 c) {
  c = glm::clamp(c, glm::vec3(0.0f), glm::vec3(1.0f));
  return {static_cast<uint8_t>(c.r * 255.0f + 0.5f), static_cast<uint8_t>(c.g * 255.0f + 0.5f),
          static_cast<uint8_t>(c.b * 255.0f + 0.5f)};
}

struct Style {
  glm::vec3 fill;
  float fillAlpha;
  glm::vec3 line;
  float lineWidth;  // pixels; 0: none
};

// Zones are filled at an alpha of 0.35, so the ground and buildings beneath them stay visible.
Style StyleOf(MapKind kind) {
  switch (kind) {
    case MapKind::Field:
      return {{0.55f, 0.75f, 0.35f}, 0.25f, {0.25f, 0.45f, 0.15f}, 1.5f};
    case MapKind::Tree:
      return {{0.13f, 0.45f, 0.16f}, 1.0f, {0.05f, 0.25f, 0.06f}, 1.0f};
    case MapKind::Rock:
      return {{0.55f, 0.55f, 0.58f}, 1.0f, {0.25f, 0.25f, 0.28f}, 1.0f};
    case MapKind::SiteZone:
      return {{1.0f, 0.85f, 0.2f}, 0.35f, {0.85f, 0.55f, 0.0f}, 2.5f};
    case MapKind::HouseZone:
      return {{0.95f, 0.55f, 0.25f}, 0.35f, {0.75f, 0.3f, 0.05f}, 2.5f};
    case MapKind::FactoryInput:
      return {{0.3f, 0.6f, 1.0f}, 0.35f, {0.1f, 0.3f, 0.8f}, 2.5f};
    case MapKind::FactoryOutput:
      return {{0.3f, 0.9f, 0.9f}, 0.35f, {0.0f, 0.55f, 0.6f}, 2.5f};
    case MapKind::StationZone:
      return {{0.75f, 0.45f, 0.95f}, 0.35f, {0.45f, 0.15f, 0.7f}, 2.5f};
    case MapKind::ShipZone:
      return {{0.2f, 0.85f, 0.5f}, 0.35f, {0.0f, 0.5f, 0.25f}, 2.5f};
    case MapKind::Building:
      return {{0.55f, 0.38f, 0.25f}, 0.85f, {0.3f, 0.18f, 0.1f}, 1.0f};
    case MapKind::Obstacle:
      return {{0.85f, 0.1f, 0.1f}, 0.6f, {0.6f, 0.0f, 0.0f}, 2.0f};
    case MapKind::Decoration:
      return {{0.8f, 0.8f, 0.8f}, 0.7f, {0.35f, 0.35f, 0.35f}, 1.0f};
    case MapKind::TruckStart:
      return {{1.0f, 0.95f, 0.1f}, 0.9f, {0.1f, 0.1f, 0.1f}, 2.0f};
    // Paint carries its own colour per item and is drawn apart from the other kinds, so it falls
    // through to a plain white style without an outline.
    case MapKind::Paint:
      break;
  }
  return {{1.0f, 1.0f, 1.0f}, 1.0f, {0.0f, 0.0f, 0.0f}, 0.0f};
}

constexpr glm::vec3 kRouteColor{0.1f, 0.2f, 0.95f};

// A picture held as float colours, row by row from the top left with y downwards. Blending stays
// in floats and is rounded to bytes just once, in Write.
class Canvas {
 public:
  // The cast makes the product size_t, so a large picture can't overflow int here.
  Canvas(int w, int h, glm::vec3 background) : w_(w), h_(h), pixels_(size_t(w) * h) {
    std::fill(pixels_.begin(), pixels_.end(), background);
  }
  int Width() const { return w_; }
  int Height() const { return h_; }

  void Blend(int x, int y, glm::vec3 c, float a) {
    // This is the clipping for every shape: callers may pass pixels beyond the picture. At has no
    // such check, so its coordinates must be in range.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    glm::vec3& p = pixels_[size_t(y) * w_ + x];
    // Mixes by alpha: black at 0.25 over white leaves 0.75.
    p = p * (1.0f - a) + c * a;
  }
  glm::vec3& At(int x, int y) { return pixels_[size_t(y) * w_ + x]; }

  // a convex polygon given in pixels (sampled at pixel centres)
  void FillPolygon(const glm::vec2* p, int n, glm::vec3 c, float a) {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < n; ++i) {
      lo = glm::min(lo, p[i]);
      hi = glm::max(hi, p[i]);
    }
    // Only the part of the polygon's bounding box that lies on the picture is scanned, so a huge
    // ground plane costs no more than the picture itself.
    const int x0 = std::max(0, int(std::floor(lo.x))), x1 = std::min(w_ - 1, int(std::ceil(hi.x)));
    const int y0 = std::max(0, int(std::floor(lo.y))), y1 = std::min(h_ - 1, int(std::ceil(hi.y)));
    float sign = 0.0f;
    // The first corner that really turns tells which way round the points go. Either direction is
    // accepted, which matters because turning z into a downward y reverses the order of a box's
    // corners.
    for (int i = 0; i < n && sign == 0.0f; ++i) {
      const glm::vec2 e = p[(i + 1) % n] - p[i];
      const glm::vec2 f = p[(i + 2) % n] - p[(i + 1) % n];
      const float z = e.x * f.y - e.y * f.x;
      sign = z > 0 ? 1.0f : (z < 0 ? -1.0f : 0.0f);
    }
    // All points lie on one line, so there is no area to fill.
    if (sign == 0.0f) return;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const glm::vec2 q(x + 0.5f, y + 0.5f);
        bool inside = true;
        for (int i = 0; i < n && inside; ++i) {
          const glm::vec2 e = p[(i + 1) % n] - p[i];
          const glm::vec2 d = q - p[i];
          // The cross product tells on which side of the edge the pixel centre lies; `sign` makes
          // the inner side positive for both windings. A centre exactly on an edge is painted.
          inside = (e.x * d.y - e.y * d.x) * sign >= 0.0f;
        }
        if (inside) Blend(x, y, c, a);
      }
  }
  // the ellipse inside the parallelogram centre ± u ± v (pixels)
  void FillEllipse(glm::vec2 centre, glm::vec2 u, glm::vec2 v, glm::vec3 c, float a) {
    const glm::vec2 ext = glm::abs(u) + glm::abs(v);
    const float det = u.x * v.y - u.y * v.x;
    // The two half axes are parallel or zero. The ellipse has no area, and the division by `det`
    // below would fail.
    if (std::abs(det) < 1e-6f) return;
    for (int y = int(std::floor(centre.y - ext.y)); y <= int(std::ceil(centre.y + ext.y)); ++y)
      for (int x = int(std::floor(centre.x - ext.x)); x <= int(std::ceil(centre.x + ext.x)); ++x) {
        const glm::vec2 d(x + 0.5f - centre.x, y + 0.5f - centre.y);
        // Solves d = s * u + t * v, which turns the ellipse into a unit circle. With u = (4,0), v
        // = (0,2) and d = (2,1), det is 8, s and t are both 0.5, and 0.25 + 0.25 <= 1 puts the
        // pixel inside.
        const float s = (d.x * v.y - d.y * v.x) / det, t = (u.x * d.y - u.y * d.x) / det;
        if (s * s + t * t <= 1.0f) Blend(x, y, c, a);
      }
  }
  void FillCircle(glm::vec2 centre, float r, glm::vec3 c, float a) {
    const int x0 = int(std::floor(centre.x - r)), x1 = int(std::ceil(centre.x + r));
    const int y0 = int(std::floor(centre.y - r)), y1 = int(std::ceil(centre.y + r));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const glm::vec2 d(x + 0.5f - centre.x, y + 0.5f - centre.y);
        if (glm::dot(d, d) <= r * r) Blend(x, y, c, a);
      }
  }
  void Line(glm::vec2 a, glm::vec2 b, float width, glm::vec3 c, float alpha = 1.0f) {
    const glm::vec2 d = b - a;
    const float l = glm::length(d);
    // Points this close together give no direction to widen, so the line becomes a dot of the same
    // width.
    if (l < 1e-3f) {
      FillCircle(a, width * 0.5f, c, alpha);
      return;
    }
    // Half the width goes to each side. The ends are cut square at `a` and `b`, without caps.
    const glm::vec2 n = glm::vec2(-d.y, d.x) / l * (width * 0.5f);
    const glm::vec2 quad[4] = {a - n, b - n, b + n, a + n};
    FillPolygon(quad, 4, c, alpha);
  }
  // stb_easy_font text, `scale` pixels to its unit, top-left at (x, y), with a light halo
  void Text(float x, float y, const std::string& text, float scale, glm::vec3 c) {
    // One buffer is shared by all calls, so text mustn't be drawn from two threads at once. A
    // letter quad takes four 16-byte vertices, so 60000 bytes hold 937 quads, and longer text is
    // cut off.
    static char buffer[60000];
    unsigned char white[4] = {255, 255, 255, 255};
    const int quads =
        stb_easy_font_print(0, 0, const_cast<char*>(text.c_str()), white, buffer, sizeof buffer);
    struct Vertex {
      float x, y, z;
      unsigned char c[4];
    };
    const auto* v = reinterpret_cast<const Vertex*>(buffer);
    // All halos are painted before any letter; in a single pass the halo of one quad would cover
    // part of the quad before it.
    for (int pass = 0; pass < 2; ++pass)
      for (int q = 0; q < quads; ++q) {
        glm::vec2 p[4];
        for (int i = 0; i < 4; ++i) p[i] = {x + v[q * 4 + i].x * scale, y + v[q * 4 + i].y * scale};
        if (pass == 0) {
          glm::vec2 lo = glm::min(glm::min(p[0], p[1]), glm::min(p[2], p[3])) - 1.0f;
          glm::vec2 hi = glm::max(glm::max(p[0], p[1]), glm::max(p[2], p[3])) + 1.0f;
          const glm::vec2 halo[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
          FillPolygon(halo, 4, glm::vec3(1.0f), 0.8f);
        } else {
          FillPolygon(p, 4, c, 1.0f);
        }
      }
  }
  static float TextWidth(const std::string& text, float scale) {
    return float(stb_easy_font_width(const_cast<char*>(text.c_str()))) * scale;
  }

  bool Write(const std::string& file) const {
    std::vector<uint8_t> rgb(size_t(w_) * h_ * 3);
    for (size_t i = 0; i < pixels_.size(); ++i) {
      const Rgb c = ToRgb(pixels_[i]);
      rgb[i * 3] = c.r;
      rgb[i * 3 + 1] = c.g;
      rgb[i * 3 + 2] = c.b;
    }
    // The row stride is w_ * 3 bytes because the rows are packed without padding. stb returns 0 on
    // failure.
    return stbi_write_png(file.c_str(), w_, h_, 3, rgb.data(), w_ * 3) != 0;
  }

 private:
  int w_, h_;
  std::vector<glm::vec3> pixels_;
};

constexpr float kMargin = 6.0f;     // units of ground around the level's things
constexpr int kTitle = 36;          // pixels of title above the map
constexpr int kLegendRow = 22;      // pixels per legend row
constexpr float kTextScale = 2.0f;  // stb_easy_font units to pixels

}  // namespace

bool WriteLevelMap(const LevelLayout& layout, const std::string& file, float ppu,
                   std::string& error) {
  // Written as a negated comparison so that a NaN scale is refused as well.
  if (!(ppu > 0.0f) || ppu > 64.0f) {
    error = "the map's scale must be between 0 and 64 pixels to the unit";
    return false;
  }
  glm::vec2 lo, hi;
  layout.Extent(lo, hi);
  lo -= kMargin;
  hi += kMargin;
  // The margin counts on both sides: things from 0 to 40 at 8 pixels a unit give (40 + 12) * 8 =
  // 416 pixels. The minimum of 64 keeps a tiny level or scale from giving an empty picture.
  const int mapW = std::max(64, int(std::ceil((hi.x - lo.x) * ppu)));
  const int mapH = std::max(64, int(std::ceil((hi.y - lo.y) * ppu)));
  const MapKind legend[] = {MapKind::SiteZone,      MapKind::HouseZone,   MapKind::FactoryInput,
                            MapKind::FactoryOutput, MapKind::StationZone, MapKind::ShipZone,
                            MapKind::Field,         MapKind::Tree,        MapKind::Rock,
                            MapKind::Building,      MapKind::Obstacle,    MapKind::Decoration,
                            MapKind::TruckStart};
  constexpr int kLegendColumn = 250, kMinWidth = 3 * kLegendColumn + 20;
  const int legendCols = std::max(3, mapW / kLegendColumn);
  // Has to match the entries drawn at the end: the listed kinds, the play area edge and, if there
  // is one, the route. Otherwise the last row could fall below the picture.
  const int legendCount = int(std::size(legend)) + (layout.route.empty() ? 1 : 2);
  // Rounds up: 14 entries in 3 columns give 16 / 3 = 5 rows.
  const int legendRows = (legendCount + legendCols - 1) / legendCols;
  const int width = std::max(mapW, kMinWidth),
            height = kTitle + mapH + legendRows * kLegendRow + 10;
  // The product is taken in 64 bits so that it can't wrap and slip under the limit. At 2^26 pixels
  // of three floats each, the canvas alone takes about 800 MB.
  if (int64_t(width) * height > int64_t(1) << 26) {
    error = "the map would be too large: " + std::to_string(width) + "x" + std::to_string(height) +
            " pixels; give a smaller --scale";
    return false;
  }
  Canvas canvas(width, height, {0.93f, 0.93f, 0.9f});
  // Flips z so that north is up: z = hi.y lands on the first row below the title, and smaller z
  // further down.
  auto px = [&](glm::vec2 p) {
    return glm::vec2((p.x - lo.x) * ppu, float(kTitle) + (hi.y - p.y) * ppu);
  };
  // The inverse of `px`, used to ask what ground a pixel shows; the two must be changed together.
  auto world = [&](float x, float y) {
    return glm::vec2(lo.x + x / ppu, hi.y - (y - float(kTitle)) / ppu);
  };
  auto boxPixels = [&](const GroundBox& b, glm::vec2 out[4]) {
    glm::vec2 c[4];
    b.Corners(c);
    for (int i = 0; i < 4; ++i) out[i] = px(c[i]);
  };
  auto drawItem = [&](const MapItem& item, const Style& s, glm::vec3 fill) {
    glm::vec2 p[4];
    boxPixels(item.box, p);
    if (item.round) {
      // Small trees and rocks would vanish at a low scale, so a circle is at least 1.5 pixels in
      // radius.
      const float r = std::max(1.5f, item.box.half.x * ppu);
      canvas.FillCircle(px(item.box.center), r, fill, s.fillAlpha);
      if (s.lineWidth > 0.0f) {
        // The outline is 32 short chords, drawn a little thinner than a box's edges.
        for (int i = 0; i < 32; ++i) {
          const float a0 = float(i) / 32.0f * 6.2831853f, a1 = float(i + 1) / 32.0f * 6.2831853f;
          const glm::vec2 c = px(item.box.center);
          canvas.Line(c + r * glm::vec2(std::cos(a0), std::sin(a0)),
                      c + r * glm::vec2(std::cos(a1), std::sin(a1)), s.lineWidth * 0.7f, s.line);
        }
      }
      return;
    }
    canvas.FillPolygon(p, 4, fill, s.fillAlpha);
    if (s.lineWidth > 0.0f)
      for (int i = 0; i < 4; ++i) canvas.Line(p[i], p[(i + 1) % 4], s.lineWidth, s.line);
  };

  // the ground's paint, then the land outside the play area shaded and its edge
  for (const MapItem& item : layout.items)
    if (item.kind == MapKind::Paint) {
      glm::vec2 p[4];
      boxPixels(item.box, p);
      // The corners go round the box, so p[1] - p[0] and p[3] - p[0] are its full sides and half
      // of each is a half axis. A stretched cylinder therefore shows as an ellipse, unlike the
      // other round items.
      if (item.round)
        canvas.FillEllipse((p[0] + p[2]) * 0.5f, (p[1] - p[0]) * 0.5f, (p[3] - p[0]) * 0.5f,
                           item.color, 1.0f);
      else
        canvas.FillPolygon(p, 4, item.color, 1.0f);
    }
  if (layout.playArea.present) {
    // Each pixel is tested once and remembered, so the edge search below reads its neighbours from
    // here instead of testing the play area again for each of them.
    std::vector<uint8_t> land(size_t(width) * height, 0);
    for (int y = kTitle; y < kTitle + mapH; ++y)
      for (int x = 0; x < width; ++x)
        land[size_t(y) * width + x] = layout.playArea.Contains(world(x + 0.5f, y + 0.5f)) ? 1 : 0;
    for (int y = kTitle; y < kTitle + mapH; ++y)
      for (int x = 0; x < width; ++x) {
        const bool in = land[size_t(y) * width + x] != 0;
        if (!in) {
          // Land outside keeps its colours but is darkened to 55 percent.
          canvas.At(x, y) *= 0.55f;
          continue;
        }
        // A pixel inside is on the edge when one of its eight neighbours is outside. Neighbours
        // beyond the map's rows or the picture's sides are skipped, so the picture's border isn't
        // mistaken for an edge.
        bool edge = false;
        for (int dy = -1; dy <= 1 && !edge; ++dy)
          for (int dx = -1; dx <= 1 && !edge; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || nx >= width || ny < kTitle || ny >= kTitle + mapH) continue;
            edge = land[size_t(ny) * width + nx] == 0;
          }
        if (edge) canvas.At(x, y) = {0.1f, 0.1f, 0.1f};
      }
  }

  // what stands on the ground, the zones over it
  const MapKind order[] = {MapKind::Field,         MapKind::Decoration,  MapKind::Building,
                           MapKind::Tree,          MapKind::Rock,        MapKind::Obstacle,
                           MapKind::SiteZone,      MapKind::HouseZone,   MapKind::FactoryInput,
                           MapKind::FactoryOutput, MapKind::StationZone, MapKind::ShipZone,
                           MapKind::TruckStart};
  // One sweep over the items per kind puts later kinds on top, whatever order the reader found
  // them in.
  for (MapKind kind : order)
    for (const MapItem& item : layout.items)
      if (item.kind == kind) {
        const Style s = StyleOf(kind);
        // Decoration is drawn in its own material's colour, slightly darkened; the other kinds use
        // the fixed colour that the legend shows.
        const glm::vec3 fill = kind == MapKind::Decoration ? item.color * 0.8f : s.fill;
        drawItem(item, s, fill);
      }
  if (layout.hasTruck) {
    const glm::vec2 a = px(layout.truckPosition);
    const glm::vec2 b = px(layout.truckPosition + layout.truckHeading * 4.0f);
    canvas.Line(a, b, 3.0f, {0.1f, 0.1f, 0.1f});
    canvas.FillCircle(b, 4.0f, {0.1f, 0.1f, 0.1f}, 1.0f);
  }

  // the route
  for (size_t i = 1; i < layout.route.size(); ++i)
    canvas.Line(px(layout.route[i - 1]), px(layout.route[i]), 2.0f, kRouteColor, 0.75f);
  // The blue dot is the start and the pink one the end. On a route of a single point both fall on
  // the same spot and the pink one covers the blue.
  if (!layout.route.empty()) {
    canvas.FillCircle(px(layout.route.front()), 5.0f, kRouteColor, 1.0f);
    canvas.FillCircle(px(layout.route.back()), 5.0f, {0.9f, 0.1f, 0.6f}, 1.0f);
  }

  // labels
  for (const MapItem& item : layout.items) {
    if (item.label.empty()) continue;
    // Labels come after all the shapes and the route, so nothing on the map is drawn over them.
    glm::vec2 c = px(item.box.center);
    const float w = Canvas::TextWidth(item.label, kTextScale);
    const float reach = std::max(item.box.half.x, item.box.half.y) * ppu;
    if (item.kind == MapKind::FactoryInput) c.y -= reach + 10.0f;   // above its zone
    if (item.kind == MapKind::FactoryOutput) c.y += reach + 10.0f;  // below
    canvas.Text(c.x - w * 0.5f, c.y - 7.0f, item.label, kTextScale, StyleOf(item.kind).line * 0.7f);
  }

  // the scale bar (10 units), the title, the legend, over the paint that reached beyond the map
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (y < kTitle || y >= kTitle + mapH || x >= mapW) canvas.At(x, y) = {0.93f, 0.93f, 0.9f};
  {
    const float units = 10.0f;
    // The bar's length follows the scale: at 8 pixels a unit, 10 units are 80 pixels.
    const glm::vec2 a(10.0f, float(kTitle + mapH) - 14.0f), b = a + glm::vec2(units * ppu, 0.0f);
    canvas.Line(a, b, 4.0f, {0.0f, 0.0f, 0.0f});
    canvas.Line(a - glm::vec2(0, 6), a + glm::vec2(0, 6), 2.0f, {0.0f, 0.0f, 0.0f});
    canvas.Line(b - glm::vec2(0, 6), b + glm::vec2(0, 6), 2.0f, {0.0f, 0.0f, 0.0f});
    canvas.Text(b.x + 6.0f, a.y - 7.0f, "10 units", kTextScale, {0, 0, 0});
  }
  char title[256];
  // snprintf cuts the title at 255 characters, so a very long scene name costs the ranges at the
  // end but can't overrun the array.
  std::snprintf(title, sizeof title, "%s   x %.0f..%.0f  z %.0f..%.0f   north (+z) up",
                layout.scene.c_str(), lo.x, hi.x, lo.y, hi.y);
  canvas.Text(8.0f, 8.0f, title, kTextScale * 1.2f, {0.1f, 0.1f, 0.1f});
  int entry = 0;
  auto legendEntry = [&](const std::string& name, auto&& swatch) {
    // Entries fill row by row: with 3 columns entry 4 goes to column 1 of row 1, counting from 0.
    // Each call advances the shared counter, so the order of the calls is the order on the
    // picture.
    const int col = entry % legendCols, row = entry / legendCols;
    const float x = 10.0f + float(col) * float(kLegendColumn);
    const float y = float(kTitle + mapH + 6 + row * kLegendRow);
    swatch(glm::vec2(x, y));
    canvas.Text(x + 24.0f, y + 2.0f, name, kTextScale, {0.1f, 0.1f, 0.1f});
    ++entry;
  };
  for (MapKind kind : legend) {
    const Style s = StyleOf(kind);
    legendEntry(MapKindName(kind), [&](glm::vec2 at) {
      const glm::vec2 q[4] = {at, at + glm::vec2(18, 0), at + glm::vec2(18, 14),
                              at + glm::vec2(0, 14)};
      // Faint fills are raised to an alpha of at least 0.5 to be readable on the plain legend
      // background; a field, at 0.25 on the map, is one of them.
      canvas.FillPolygon(q, 4, s.fill, std::max(0.5f, s.fillAlpha));
      for (int i = 0; i < 4; ++i) canvas.Line(q[i], q[(i + 1) % 4], 1.5f, s.line);
    });
  }
  legendEntry("play area edge", [&](glm::vec2 at) {
    canvas.Line(at + glm::vec2(0, 7), at + glm::vec2(18, 7), 2.0f, {0.1f, 0.1f, 0.1f});
  });
  if (!layout.route.empty())
    legendEntry("autopilot route", [&](glm::vec2 at) {
      canvas.Line(at + glm::vec2(0, 7), at + glm::vec2(18, 7), 3.0f, kRouteColor);
    });

  // The picture reaches the disk only here; the earlier failures return before any file is
  // touched.
  if (!canvas.Write(file)) {
    error = file + ": the map could not be written";
    return false;
  }
  return true;
}

}  // namespace hw
