/*
 * Builds a JSON picture of a running game by walking its active scene, and turns that picture into
 * text. Make first gathers the addresses of the objects and components of the active scene and of
 * the templates, then reflects each component through a ContentWriter whose namer looks references
 * up in those two sets. The sets must be filled before the first component is reflected, since a
 * reference may point to an object further on in the walk.
 */
#include "app/StateDump.h"

#include <map>
#include <unordered_set>

#include "platform/content/ContentWriter.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"

namespace hw {

namespace {
void Collect(const Scene& scene, std::unordered_set<const void*>& live) {
  for (Transform* root : scene.Roots())
    root->gameObject().Visit(true, [&](const GameObject& o) {
      live.insert(&o);
      for (const auto& c : o.Components()) live.insert(c.get());
      return true;
    });
}

// The store is asked for the kind first, so an integer comes out as a JSON number and anything
// else as a string.
Json StoreValue(PrefStore& store, const std::string& key) {
  if (store.HoldsInt(key)) return store.GetInt(key, 0);
  return store.GetString(key);
}
}  // namespace

Json StateDump::Make(Game& game, const Scene* templates, int frames) {
  Json dump = Json::object();
  Scene* scene = game.ActiveScene();
  dump["scene"] = scene ? scene->Name() : "";
  dump["frames"] = frames;
  dump["time"] = game.TimeExact();

  Json store = Json::object();
  for (const std::string& key : game.Prefs().Keys()) store[key] = StoreValue(game.Prefs(), key);
  dump["store"] = std::move(store);

  std::unordered_set<const void*> live, templateObjects;
  if (scene) Collect(*scene, live);
  if (templates) Collect(*templates, templateObjects);
  ContentWriter::RefNamer namer = [&](RefSlot::Kind kind, void* p) -> std::string {
    // The address is looked up before anything is read through it. Assets are in neither set, so
    // they go straight to the default name.
    if (!p) return {};
    if (kind == RefSlot::Kind::Asset) return ContentWriter::DefaultName(kind, p);
    if (templateObjects.count(p)) {
      const GameObject& o = kind == RefSlot::Kind::Object
                                ? *static_cast<GameObject*>(p)
                                : static_cast<Component*>(p)->gameObject();
      return "template:" + o.Path();
    }
    if (!live.count(p)) return "<destroyed>";
    return ContentWriter::DefaultName(kind, p);
  };

  Json objects = Json::array();
  if (scene)
    for (Transform* root : scene->Roots())
      root->gameObject().Visit(true, [&](const GameObject& o) {
        Json obj = Json::object();
        obj["path"] = o.Path();
        obj["active"] = o.ActiveSelf();
        obj["activeInHierarchy"] = o.ActiveInHierarchy();
        glm::vec3 p = o.transform().Position();
        obj["position"] = ContentWriter::Numbers(&p.x, 3);
        Json components = Json::object();
        std::map<std::string, int> seen;
        for (const auto& c : o.Components()) {
          // Skipped before the count, so a destroyed component takes no number: if the first of
          // three of one type is destroyed, the others become "Type" and "Type#2".
          if (c->IsDestroyed()) continue;
          std::string type = c->Type().name;
          int n = ++seen[type];
          Json fields = Json::object();
          ContentWriter writer(fields, namer);
          c->Reflect(writer);
          if (!c->Enabled()) fields["(enabled)"] = false;
          components[n == 1 ? type : type + "#" + std::to_string(n)] = std::move(fields);
        }
        obj["components"] = std::move(components);
        objects.push_back(std::move(obj));
        return true;
      });
  dump["objects"] = std::move(objects);
  return dump;
}

std::string StateDump::Text(const Json& dump) {
  // With the replace handler, text that is not valid UTF-8 gets a replacement character; the
  // library's default handler would throw.
  return dump.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace hw
