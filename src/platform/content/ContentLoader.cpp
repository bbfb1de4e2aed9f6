/*
 * Turns the JSON files of a content directory into engine objects. Text passes a depth check and
 * the parser, is built into objects, then has its pending references resolved and its components
 * checked, in that order. Templates go into one shared store and are cached by name, while a scene
 * gets a Scene of its own that is handed to the caller. Problems are appended to the caller's
 * error list, and a build counts as refused when that list grew while it ran.
 */
#include "platform/content/ContentLoader.h"

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/content/ContentBuild.h"
#include "platform/engine/AssetStore.h"

namespace hw {

namespace fs = std::filesystem;

// --- shared helpers ------------------------------------------------------------------------

namespace content {

// Names become file names, so separators and the dot names are refused to keep a lookup inside its
// folder: "Level 1" passes, "a/b" and ".." do not. Where char is signed, the bytes of a UTF-8
// letter are negative and without the cast would be taken for control characters.
bool SafeName(const std::string& name) {
  if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

// Empty parts are kept, so the result has at least one part: "A//B" gives {"A", "", "B"} and an
// empty path gives one empty part.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string::npos ? slash : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

// Goes down one path part per level. Siblings may share a name, so each matching branch is
// followed, but the search stops at two hits, enough to tell none, one and ambiguous apart. `i`
// must be below parts.size().
void Match(const std::vector<Transform*>& level, const std::vector<std::string>& parts, size_t i,
           std::vector<GameObject*>& out) {
  for (Transform* t : level) {
    if (out.size() >= 2) return;
    if (t->gameObject().Name() != parts[i]) continue;
    if (i + 1 == parts.size())
      out.push_back(&t->gameObject());
    else
      Match(t->Children(), parts, i + 1, out);
  }
}

// Keeps the first of equal messages from index `from` on, in order, and leaves earlier ones alone:
// with from = 1, {x, a, b, a} becomes {x, a, b}.
void DropRepeats(std::vector<std::string>& errors, size_t from) {
  std::set<std::string> seen;
  size_t out = from;
  for (size_t i = from; i < errors.size(); ++i)
    if (seen.insert(errors[i]).second) {
      if (out != i) errors[out] = std::move(errors[i]);
      ++out;
    }
  errors.resize(out);
}

std::vector<std::string> JsonFilesIn(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return names;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() == ".json" && it->is_regular_file(ec)) names.push_back(p.stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace content

using content::DropRepeats;
using content::SafeName;

// An empty file sets failbit on `ss`, not on `in`, so it still succeeds with an empty text. The
// size is tested last, so `out` may have been overwritten even when the result is false.
bool ReadTextFile(const std::string& path, std::string& out, size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return false;
  out = ss.str();
  return out.size() <= maxBytes;
}

// A flat loop, so deep input costs no stack. A backslash skips the character after it, so that an
// escaped quote does not end the string. {"a": [1, "]"]} gives 2, the bracket in quotes not being
// counted.
int JsonNestingDepth(const std::string& text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// --- the loader ----------------------------------------------------------------------------

ContentLoader::ContentLoader(Game& game, const TypeRegistry& types, std::string contentDir)
    : game_(game), types_(types), dir_(std::move(contentDir)) {
  ResetTemplates();
}

ContentLoader::~ContentLoader() = default;

// loadedTemplates_ holds bare pointers into the store, so the maps are emptied before it goes. The
// separate reset destroys the old store before the new one is constructed; assignment alone would
// have both alive at once.
void ContentLoader::ResetTemplates() {
  loadedTemplates_.clear();
  buildingTemplates_.clear();
  templates_.reset();
  templates_ = std::make_unique<Scene>(game_, "templates");
}

bool ContentLoader::ParseFile(const std::string& path, const std::string& text, Json& out,
                              std::vector<std::string>& errors) const {
  if (JsonNestingDepth(text) > kMaxJsonDepth) {
    errors.push_back(path + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    return false;
  }
  try {
    out = Json::parse(text);
    return true;
  } catch (const std::exception& e) {
    // Cuts the library's tag off the message: "[json.exception.parse_error.101] parse error at
    // ..." becomes "parse error at ...".
    std::string what = e.what();
    size_t close = what.find("] ");
    if (what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    errors.push_back(path + ": not valid JSON: " + what);
    return false;
  }
}

// --- templates -----------------------------------------------------------------------------

GameObject* ContentLoader::Template(const std::string& name, std::vector<std::string>& errors) {
  if (auto it = loadedTemplates_.find(name); it != loadedTemplates_.end()) return it->second;
  std::string file = dir_ + "/templates/" + name + ".json";
  if (!SafeName(name)) {
    errors.push_back(dir_ + "/templates: '" + name + "' is not a template name");
    return nullptr;
  }
  // A name is in buildingTemplates_ while its objects are being built, so finding it here means
  // the template was reached again from inside itself.
  if (buildingTemplates_.count(name)) {
    errors.push_back(file + ": template '" + name + "' contains itself");
    return nullptr;
  }
  if (buildingTemplates_.size() >= kMaxTemplateNesting) {
    errors.push_back(file + ": templates nest deeper than " + std::to_string(kMaxTemplateNesting) +
                     " levels");
    return nullptr;
  }
  // Refused once in this build: its messages are out already, and reading it again for every
  // use would multiply the work with every level of templates that use it twice.
  if (!chain_.empty() && (overLimit_ || failedTemplates_.count(name))) return nullptr;
  BuildScope scope(*this, name);
  std::string read;
  const std::string* text = &read;
  // A held text is used without touching the disk, a held nullopt means the earlier read failed
  // and is not tried again, and a name not held is read from its file now.
  if (auto held = templateTexts_.find(name); held != templateTexts_.end()) {
    text = held->second ? &*held->second : nullptr;
  } else if (!ReadTextFile(file, read)) {
    text = nullptr;
  }
  if (!text) {
    errors.push_back(file + ": no such template");
    failedTemplates_.insert(name);
    return nullptr;
  }
  Json j;
  if (!ParseFile(file, *text, j, errors)) {
    failedTemplates_.insert(name);
    return nullptr;
  }
  // The list may already hold messages from other files, so success is judged by growth from here,
  // not by emptiness. A nested template that adds a message thereby refuses this one as well.
  const size_t before = errors.size();
  // j["name"] throws on a list or a number and would add the key to an object that lacks it, so
  // the two tests before it must come first. A name that is not a string compares unequal and is
  // refused too.
  if (!j.is_object() || !j.contains("name") || j["name"] != name) {
    errors.push_back(file + ": the template's root must be an object named '" + name + "'");
    failedTemplates_.insert(name);
    return nullptr;
  }
  buildingTemplates_[name] = nullptr;
  Build b(*templates_, file, name, errors);
  try {
    // References may name objects that come later in the file, so resolving waits for the whole
    // tree, and the component checks wait for resolved references.
    BuildObject(j, nullptr, b);
    Resolve(b);
    if (b.root) CheckComponents(*b.root, b);
  } catch (const std::exception& e) {
    errors.push_back(file + ": " + e.what());
  }
  // Outside the try block, so the mark also goes after a caught exception; left behind, it would
  // make later uses look like a cycle.
  buildingTemplates_.erase(name);
  if (errors.size() != before) {
    DropRepeats(errors, before);
    // The store outlives this build, so a refused template's objects must be taken out one by one;
    // a refused scene just drops its whole Scene.
    for (GameObject* o : b.tops) templates_->DestroyImmediate(*o);
    failedTemplates_.insert(name);
    return nullptr;
  }
  loadedTemplates_[name] = b.root;
  return b.root;
}

void ContentLoader::ReadTemplateTexts() {
  for (const std::string& name : TemplateNames()) {
    std::string text;
    if (ReadTextFile(dir_ + "/templates/" + name + ".json", text))
      templateTexts_[name] = std::move(text);
    else
      templateTexts_[name] = std::nullopt;
  }
}

// --- scenes --------------------------------------------------------------------------------

bool ContentLoader::HasScene(const std::string& name) const {
  std::error_code ec;
  return SafeName(name) && fs::is_regular_file(dir_ + "/scenes/" + name + ".json", ec);
}

std::unique_ptr<Scene> ContentLoader::BuildScene(const std::string& name,
                                                 std::vector<std::string>& errors) {
  std::string file = dir_ + "/scenes/" + name + ".json";
  if (!SafeName(name)) {
    errors.push_back(dir_ + "/scenes: '" + name + "' is not a scene name");
    return nullptr;
  }
  std::string text;
  if (!ReadTextFile(file, text)) {
    errors.push_back(file + ": no such scene");
    return nullptr;
  }
  return BuildSceneText(text, file, name, errors);
}

std::unique_ptr<Scene> ContentLoader::BuildSceneFile(const std::string& path,
                                                     std::vector<std::string>& errors) {
  std::string text;
  if (!ReadTextFile(path, text)) {
    errors.push_back(path + ": cannot be read");
    return nullptr;
  }
  return BuildSceneText(text, path, "", errors);
}

std::unique_ptr<Scene> ContentLoader::BuildSceneText(const std::string& text,
                                                     const std::string& file,
                                                     const std::string& expectedName,
                                                     std::vector<std::string>& errors) {
  Json j;
  if (!ParseFile(file, text, j, errors)) return nullptr;
  const size_t before = errors.size();
  if (!j.is_object()) {
    errors.push_back(file + ": expected a scene object {\"name\": ..., \"objects\": [...]}");
    return nullptr;
  }
  // With "a" expected, a text that has no name or has "a" gives "a", and "b" is an error. With
  // nothing expected, the text's name is taken, or "untitled". A bad name does not stop the build,
  // so the file's other problems are reported too.
  std::string name = expectedName.empty() ? "untitled" : expectedName;
  if (auto n = j.find("name"); n != j.end()) {
    if (!n->is_string() || n->get<std::string>().empty())
      errors.push_back(file + ": \"name\" must be a non-empty string");
    else if (!expectedName.empty() && n->get<std::string>() != expectedName)
      errors.push_back(file + ": the scene is named '" + n->get<std::string>() +
                       "'; it must be named after its file, '" + expectedName + "'");
    else
      name = n->get<std::string>();
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "name" && it.key() != "objects")
      errors.push_back(file + ": unknown key \"" + it.key() + "\"");
  auto scene = std::make_unique<Scene>(game_, name);
  BuildScope scope(*this, "scene " + name);
  Build b(*scene, file, "", errors);
  try {
    if (auto objects = j.find("objects"); objects != j.end()) {
      if (!objects->is_array())
        errors.push_back(file + ": \"objects\" must be a list");
      else
        for (const Json& o : *objects) BuildObject(o, nullptr, b);
    }
    Resolve(b);
    for (GameObject* top : b.tops) CheckComponents(*top, b);
  } catch (const std::exception& e) {
    errors.push_back(file + ": " + e.what());
  }
  if (errors.size() != before) {
    DropRepeats(errors, before);
    return nullptr;
  }
  return scene;
}

Game::SceneSource ContentLoader::Source() {
  // The function keeps `this`, so the loader must outlive the use of the source.
  return [this](Game& game, const std::string& name) -> std::unique_ptr<Scene> {
    assert(&game == &game_);
    (void)game;
    std::vector<std::string> errors;
    std::unique_ptr<Scene> scene = BuildScene(name, errors);
    for (const std::string& e : errors) game_.GetLog().Line(e);
    return scene;
  };
}

// --- checking ------------------------------------------------------------------------------

std::vector<std::string> ContentLoader::CheckAll() {
  std::vector<std::string> errors;
  std::error_code ec;
  if (!fs::is_directory(dir_, ec)) {
    errors.push_back(dir_ + ": no such content folder" +
                     std::string(fs::exists(dir_, ec) ? " (it is a file)" : ""));
    return errors;
  }
  if (!assetsLoaded_) LoadAssets(errors);
  if (!errors.empty()) return errors;  // templates and scenes would only repeat them
  const std::vector<std::string> templates = TemplateNames();
  const std::vector<std::string> scenes = SceneNames();
  if (game_.Assets().All().empty() && templates.empty() && scenes.empty()) {
    errors.push_back(dir_ +
                     ": no content here (expected assets.json, assets/*.json, templates/*.json "
                     "or scenes/*.json); is this the content folder?");
    return errors;
  }
  for (const std::string& t : templates) Template(t, errors);
  // The built scenes are dropped at once; the messages are what counts. The added checks run even
  // when templates or scenes were refused, so a check must cope with content that does not build.
  for (const std::string& s : scenes) BuildScene(s, errors);
  for (const WholeCheck& check : checks_) check(*this, errors);
  return errors;
}

std::vector<std::string> ContentLoader::SceneNames() const {
  return content::JsonFilesIn(dir_ + "/scenes");
}
std::vector<std::string> ContentLoader::TemplateNames() const {
  return content::JsonFilesIn(dir_ + "/templates");
}

}  // namespace hw
