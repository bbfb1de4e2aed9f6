#include "app/LevelChecks.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "app/GameSession.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"

namespace hw {

namespace {

bool IsZone(MapKind kind) {
  switch (kind) {
    case MapKind::SiteZone:
    case MapKind::HouseZone:
    case MapKind::FactoryInput:
    case MapKind::FactoryOutput:
    case MapKind::StationZone:
    case MapKind::ShipZone:
      return true;
    default:
      return false;
  }
}

std::string At(glm::vec2 p) {
  char text[64];
  auto clean = [](float v) { return std::abs(v) < 0.05f ? 0.0f : v; };  // no "-0.0"
  std::snprintf(text, sizeof text, "(%.1f, %.1f)", clean(p.x), clean(p.y));
  return text;
}

std::string ZoneName(const MapItem& zone) {
  return std::string("the ") + MapKindName(zone.kind) + " of " +
         (zone.owner.empty() ? zone.path : zone.owner);
}

// How many of the zone's sample points (its corners drawn in a little, and its centre) lie
// on the land.
int PointsOnLand(const MapItem& zone, const MapPlayArea& area, int& total) {
  GroundBox inner = zone.box;
  inner.half *= 0.98f;
  glm::vec2 corners[4];
  inner.Corners(corners);
  total = 5;
  int on = area.Contains(zone.box.center) ? 1 : 0;
  for (const glm::vec2& c : corners) on += area.Contains(c) ? 1 : 0;
  return on;
}

// A session on `contentDir` with its store in memory and its log kept quiet.
std::unique_ptr<GameSession> QuietSession(const std::string& contentDir,
                                          std::vector<std::string>& errors) {
  GameOptions options;
  options.contentDir = contentDir;
  options.persistent = false;
  options.echoLog = false;
  return GameSession::Create(options, errors);
}

}  // namespace

std::vector<std::string> LevelWarnings(const LevelLayout& layout) {
  std::vector<std::string> out;
  const std::string scene = "scene '" + layout.scene + "': ";
  // one warning per group of decoration (a heap of pebbles) and what it covers
  std::set<std::string> said;
  for (const MapItem& deco : layout.items) {
    if (deco.kind != MapKind::Decoration) continue;
    const std::string& name = deco.group.empty() ? deco.path : deco.group;
    for (const MapItem& other : layout.items) {
      const bool zone = IsZone(other.kind);
      if (!zone && other.kind != MapKind::TruckStart) continue;
      if (!GroundBox::Overlap(deco.box, other.box)) continue;
      const std::string what = zone ? ZoneName(other) : "the truck's start";
      if (!said.insert(name + "|" + what).second) continue;
      if (zone) {
        out.push_back(scene + "decoration " + name + " at " + At(deco.position) + " overlaps " +
                      what + " at " + At(other.box.center) +
                      ": move it off the zone, or it hides where the truck stands");
      } else {
        out.push_back(scene + "decoration " + name + " at " + At(deco.position) +
                      " overlaps the truck's start at " + At(layout.truckPosition) +
                      ": move it off the truck");
      }
    }
  }
  if (layout.playArea.present)
    for (const MapItem& zone : layout.items) {
      if (!IsZone(zone.kind)) continue;
      int total = 0;
      const int on = PointsOnLand(zone, layout.playArea, total);
      // a zone partly over the edge still takes the truck (a quay's zone over the water)
      if (on > 0 && layout.playArea.Contains(zone.box.center)) continue;
      out.push_back(scene + ZoneName(zone) + " at " + At(zone.box.center) +
                    (on == 0 ? " lies outside the play area: the truck cannot reach it"
                             : " has its middle outside the play area: the truck reaches only "
                               "its edge") +
                    "; move it in, or widen the PlayArea");
    }
  return out;
}

std::vector<std::string> LevelWarnings(const std::string& contentDir) {
  std::vector<std::string> out;
  std::vector<std::string> names;
  {
    std::vector<std::string> errors;
    auto session = QuietSession(contentDir, errors);
    if (!session) return out;
    names = session->Content().SceneNames();
  }
  for (const std::string& name : names) {
    // each level in a session of its own, as a new player meets it: a scene that hands over to
    // the stored level's scene would otherwise show another one
    std::vector<std::string> errors;
    auto session = QuietSession(contentDir, errors);
    if (!session || !session->StartScene(name, errors)) continue;
    Game& game = session->GetGame();
    game.Frame(1.0f / 60.0f);
    Scene* scene = game.ActiveScene();
    if (!scene || scene->Name() != name) continue;
    LevelLayout layout = ReadLevel(*scene);
    if (!layout.playArea.present) continue;
    for (std::string& w : LevelWarnings(layout)) out.push_back(std::move(w));
  }
  return out;
}

}  // namespace hw
