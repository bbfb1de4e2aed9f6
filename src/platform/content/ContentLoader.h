#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/content/ContentReader.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TypeRegistry.h"

namespace hw {

class HandlerTable;

// Builds the game's content from a content directory:
//
//   DIR/assets.json, then every DIR/assets/*.json in name order: the assets, one namespace,
//       loaded once into game.Assets() (all or nothing);
//   DIR/templates/NAME.json: object trees kept in a template store (a scene that never goes
//       live), loaded on first use; scenes and templates copy them with Scene::Instantiate;
//   DIR/scenes/NAME.json: scenes, built by name (the Game's scene source).
//
// A bad file (not JSON, unknown component or field, value of the wrong type, dangling
// reference, a path naming two objects where a reference needs one, templates that multiply
// past kMaxObjectsPerBuild) is refused with one line per problem, "FILE: OBJECT PATH:
// Type.field: problem"; nothing of a refused file is used. Fields a file leaves out keep the
// code's defaults. Any input, whatever its bytes, gives either a scene or messages. Loading
// from a folder without content gives nothing (an empty game); CheckAll refuses it.
//
// The sources: ContentLoader.cpp (files, templates, scenes, checking), ContentAssets.cpp,
// ContentObjects.cpp (objects, transforms, components) and ContentReferences.cpp (references,
// handlers, content checks), sharing ContentBuild.h.
//
// The loader must outlive every scene it built (they point into the template store) and be
// destroyed before its Game.
class ContentLoader {
 public:
  ContentLoader(Game& game, const TypeRegistry& types, std::string contentDir);
  ~ContentLoader();
  ContentLoader(const ContentLoader&) = delete;
  ContentLoader& operator=(const ContentLoader&) = delete;

  // assets
  bool LoadAssets(std::vector<std::string>& errors);
  // (file label, text) pairs in load order, in place of the files (tests, fuzzing)
  bool LoadAssetTexts(const std::vector<std::pair<std::string, std::string>>& files,
                      std::vector<std::string>& errors);

  // scenes: a built scene is not live yet (Game::SetScene or the scene source makes it so)
  std::unique_ptr<Scene> BuildScene(const std::string& name, std::vector<std::string>& errors);
  std::unique_ptr<Scene> BuildSceneFile(const std::string& path, std::vector<std::string>& errors);
  // `expectedName` empty: the scene takes the name in the text (or "untitled")
  std::unique_ptr<Scene> BuildSceneText(const std::string& text, const std::string& file,
                                        const std::string& expectedName,
                                        std::vector<std::string>& errors);
  bool HasScene(const std::string& name) const;
  // Builds scenes by name; a refused scene's messages go to the game's log.
  Game::SceneSource Source();

  // templates
  // Built on first use. A template whose text ReadTemplateTexts holds is built from that text
  // and reads no file; any other is read from its file then.
  GameObject* Template(const std::string& name, std::vector<std::string>& errors);
  // Reads the text of every template file now, without building any, so that the templates a
  // scene first needs during play are built from memory (a scene load reads no file). A file
  // that cannot be read is remembered as such and reported by the build that needs it.
  void ReadTemplateTexts();
  const Scene& Templates() const { return *templates_; }

  // Every asset, template and scene under the directory; one line per problem. A directory
  // that does not exist or holds no content (no assets, templates or scenes) is a problem too.
  // Once every file has loaded, the checks added with AddCheck run, in the order added.
  std::vector<std::string> CheckAll();
  // A check of the content as a whole that the game's maker adds (the scenes a level list
  // names, what a scene's handlers need): it appends one line per problem.
  using WholeCheck = std::function<void(ContentLoader&, std::vector<std::string>& problems)>;
  void AddCheck(WholeCheck check) { checks_.push_back(std::move(check)); }

  // listing (names without ".json", sorted)
  std::vector<std::string> SceneNames() const;
  std::vector<std::string> TemplateNames() const;
  const std::string& ContentDir() const { return dir_; }

  static constexpr int kMaxJsonDepth = 100;  // deeper files are refused, not recursed into
  static constexpr size_t kMaxTemplateNesting = 32;
  // The most objects one build may create: a scene with every template it loads on the way and
  // every copy it makes of them (a template that holds two copies of the next, 30 deep, would
  // make a billion). The build that reaches it is refused, naming the chain of templates under
  // way; the objects made so far are dropped with the refused files.
  static constexpr size_t kMaxObjectsPerBuild = 200000;
  void SetObjectLimit(size_t limit) { objectLimit_ = limit; }  // tests and tools

 private:
  struct Build;
  class BuildScope;
  friend class BuildScope;

  // objects
  GameObject* BuildObject(const Json& j, Transform* parent, Build& b);
  void ApplyObject(GameObject& o, const Json& j, Build& b);
  void ApplyTransform(GameObject& o, const Json& j, Build& b);
  void ApplyComponents(GameObject& o, const Json& j, Build& b);
  // False (after one message per outermost build) when `count` more objects pass the limit.
  bool MayCreate(size_t count, Build& b, const std::string& at);
  GameObject* FindUnique(const Scene& scene, GameObject* below, const std::string& path,
                         std::string& problem) const;
  // references
  void Resolve(Build& b);
  void ResolveRef(const PendingRef& r, Build& b);
  void ResolveHandler(const PendingHandler& h, Build& b);
  void CheckComponents(GameObject& root, Build& b);
  GameObject* TemplateForReference(const std::string& name, Build& b);
  // assets and files
  Asset* FindAsset(const std::string& name) const;
  bool ParseFile(const std::string& path, const std::string& text, Json& out,
                 std::vector<std::string>& errors) const;
  void ResetTemplates();

  Game& game_;
  const TypeRegistry& types_;
  std::string dir_;
  std::unique_ptr<Scene> templates_;
  std::map<std::string, GameObject*> loadedTemplates_;
  std::map<std::string, std::optional<std::string>> templateTexts_;  // nullopt: unreadable
  std::map<std::string, GameObject*> buildingTemplates_;             // root, null until created
  std::map<std::string, std::unique_ptr<Asset>> staging_;            // assets while they load
  bool assetsLoaded_ = false;

  // the outermost build under way (see BuildScope)
  std::vector<std::string> chain_;  // the scene or asset files, then the templates in progress
  size_t created_ = 0;
  bool overLimit_ = false;
  std::set<std::string> failedTemplates_;  // refused in this build: not read again
  size_t objectLimit_ = kMaxObjectsPerBuild;
  std::vector<WholeCheck> checks_;
};

// Reads a whole file; false when it cannot be read (or is larger than `maxBytes`).
bool ReadTextFile(const std::string& path, std::string& out, size_t maxBytes = 64u << 20);
// The deepest nesting of arrays and objects in a JSON text (strings skipped), without parsing.
int JsonNestingDepth(const std::string& text);

}  // namespace hw
