#include "platform/content/ContentLoader.h"

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/content/ContentCheck.h"
#include "platform/content/HandlerTable.h"
#include "platform/engine/AssetStore.h"
#include "platform/engine/ComponentType.h"

namespace hw {

namespace fs = std::filesystem;

// One file being built: where its objects go, what its messages start with, and what is left
// to resolve once all its objects exist.
struct ContentLoader::Build {
  Scene& scene;
  std::string file;
  std::string templateName;  // building a template: references stay inside it
  std::vector<std::string>& errors;
  std::vector<PendingRef> refs;
  std::vector<PendingHandler> handlers;
  GameObject* root = nullptr;  // a template's root
  std::vector<GameObject*> tops;
  bool assets = false;  // asset fields: no scene objects to refer to

  void Error(const std::string& at, const std::string& problem) {
    errors.push_back(file + ": " + (at.empty() ? "" : at + ": ") + problem);
  }
};

namespace {
const char* kObjectKeys[] = {"name",      "active",     "layer",    "tag",      "template",
                             "transform", "components", "children", "overrides"};
const char* kOverrideKeys[] = {"active", "layer", "tag", "transform", "components", "children"};

template <size_t N>
bool OneOf(const std::string& key, const char* (&keys)[N]) {
  for (const char* k : keys)
    if (key == k) return true;
  return false;
}

bool SafeName(const std::string& name) {
  if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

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

// Every object under `level` matching parts[i..], stopping at two.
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

// A template used many times reports its problems once.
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
}  // namespace

bool ReadTextFile(const std::string& path, std::string& out, size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return false;
  out = ss.str();
  return out.size() <= maxBytes;
}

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

ContentLoader::ContentLoader(Game& game, const TypeRegistry& types, std::string contentDir)
    : game_(game), types_(types), dir_(std::move(contentDir)) {
  ResetTemplates();
}

ContentLoader::~ContentLoader() = default;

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
    std::string what = e.what();
    size_t close = what.find("] ");
    if (what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    errors.push_back(path + ": not valid JSON: " + what);
    return false;
  }
}

Asset* ContentLoader::FindAsset(const std::string& name) const {
  auto it = staging_.find(name);
  if (it != staging_.end()) return it->second.get();
  return game_.Assets().Find(name);
}

// --- assets --------------------------------------------------------------------------------

bool ContentLoader::LoadAssets(std::vector<std::string>& errors) {
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> paths;
  std::error_code ec;
  if (fs::exists(dir_ + "/assets.json", ec)) paths.push_back(dir_ + "/assets.json");
  for (const std::string& n : JsonFilesIn(dir_ + "/assets"))
    paths.push_back(dir_ + "/assets/" + n + ".json");
  size_t before = errors.size();
  for (const std::string& p : paths) {
    std::string text;
    if (!ReadTextFile(p, text))
      errors.push_back(p + ": cannot be read");
    else
      files.emplace_back(p, std::move(text));
  }
  if (errors.size() != before) return false;
  return LoadAssetTexts(files, errors);
}

bool ContentLoader::LoadAssetTexts(const std::vector<std::pair<std::string, std::string>>& files,
                                   std::vector<std::string>& errors) {
  if (assetsLoaded_) {
    errors.push_back(dir_ + ": assets are loaded once per run");
    return false;
  }
  const size_t before = errors.size();
  struct Entry {
    std::string file;
    const Json* json;
    Asset* asset;
  };
  std::vector<Json> docs(files.size());
  std::vector<Entry> entries;
  std::map<std::string, std::string> definedIn;
  try {
    // Pass 1: every asset exists, so that references between them resolve in any order.
    for (size_t f = 0; f < files.size(); ++f) {
      const std::string& file = files[f].first;
      if (!ParseFile(file, files[f].second, docs[f], errors)) continue;
      if (!docs[f].is_object()) {
        errors.push_back(file + ": expected an object of assets by name");
        continue;
      }
      for (auto it = docs[f].begin(); it != docs[f].end(); ++it) {
        const std::string& name = it.key();
        const Json& a = it.value();
        if (name.empty()) {
          errors.push_back(file + ": an asset needs a name");
          continue;
        }
        if (auto d = definedIn.find(name); d != definedIn.end() || game_.Assets().Find(name)) {
          errors.push_back(file + ": " + name + ": asset name already used" +
                           (d != definedIn.end() ? " in " + d->second : std::string()));
          continue;
        }
        if (!a.is_object() || !a.contains("type") || !a["type"].is_string()) {
          errors.push_back(file + ": " + name + ": expected an object with a \"type\"");
          continue;
        }
        std::string typeName = a["type"].get<std::string>();
        const AssetType* type = types_.FindAsset(typeName);
        if (!type || !type->create) {
          errors.push_back(file + ": " + name + ": unknown asset type '" + typeName + "'");
          continue;
        }
        std::unique_ptr<Asset> asset = type->create();
        asset->SetName(name);
        definedIn[name] = file;
        entries.push_back(Entry{file, &a, asset.get()});
        staging_[name] = std::move(asset);
      }
    }
    // Pass 2: fields, then references (templates load on demand and see the staged assets).
    Build b{*templates_, "", "", errors, {}, {}, nullptr, {}};
    b.assets = true;
    for (Entry& e : entries) {
      ContentReader reader(*e.json, e.file + ": " + e.asset->Name() + ": " + e.asset->Type().name,
                           errors, b.refs, b.handlers);
      reader.Ignore("type");
      e.asset->Reflect(reader);
      reader.Finish();
    }
    Resolve(b);
    for (Entry& e : entries)
      if (auto* check = dynamic_cast<const ContentCheck*>(e.asset)) {
        std::vector<std::string> problems;
        check->CheckContent(problems);
        for (const std::string& p : problems)
          errors.push_back(e.file + ": " + e.asset->Name() + ": " + e.asset->Type().name + "." + p);
      }
  } catch (const std::exception& ex) {
    errors.push_back(dir_ + ": assets: " + ex.what());
  }
  if (errors.size() != before) {
    // Templates loaded meanwhile may point at the staged assets: they go too.
    ResetTemplates();
    staging_.clear();
    return false;
  }
  std::vector<Asset*> added;
  for (auto& [name, asset] : staging_) added.push_back(&game_.Assets().Add(std::move(asset)));
  staging_.clear();
  assetsLoaded_ = true;
  for (Asset* a : added) a->OnLoaded();
  return true;
}

// --- objects -------------------------------------------------------------------------------

GameObject* ContentLoader::BuildObject(const Json& j, Transform* parent, Build& b, int depth) {
  std::string parentPath = parent ? parent->gameObject().Path() : "";
  if (!j.is_object()) {
    b.Error(parentPath, "expected an object, got " + std::string(j.type_name()));
    return nullptr;
  }
  auto name = j.find("name");
  if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) {
    b.Error(parentPath, "an object needs a \"name\" (a non-empty string)");
    return nullptr;
  }
  std::string objectName = name->get<std::string>();
  std::string path = parentPath.empty() ? objectName : parentPath + "/" + objectName;
  if (objectName.find('/') != std::string::npos) {
    b.Error(path, "an object's name cannot contain '/'");
    return nullptr;
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!OneOf(it.key(), kObjectKeys)) b.Error(path, "unknown key \"" + it.key() + "\"");

  GameObject* o = nullptr;
  if (auto t = j.find("template"); t != j.end()) {
    if (!t->is_string()) {
      b.Error(path, "\"template\" must be a template's name");
      return nullptr;
    }
    GameObject* original = Template(t->get<std::string>(), b.errors);
    if (!original) {
      b.Error(path, "template '" + t->get<std::string>() + "' is not available");
      return nullptr;
    }
    o = &b.scene.Instantiate(*original, parent);
    o->SetName(objectName);
  } else {
    o = &b.scene.CreateObject(objectName, parent);
  }
  if (!parent) {
    b.tops.push_back(o);
    if (!b.templateName.empty() && !b.root) {
      b.root = o;
      buildingTemplates_[b.templateName] = o;
    }
  }
  ApplyObject(*o, j, b, false, depth);
  if (auto ov = j.find("overrides"); ov != j.end()) {
    if (!ov->is_object()) {
      b.Error(path, "\"overrides\" must be an object of paths below the object");
    } else {
      for (auto it = ov->begin(); it != ov->end(); ++it) {
        std::string problem;
        GameObject* target = FindUnique(b.scene, o, it.key(), problem);
        if (!target) {
          b.Error(path, "overrides: " + problem);
          continue;
        }
        if (!it.value().is_object()) {
          b.Error(target->Path(), "an override must be an object");
          continue;
        }
        for (auto k = it.value().begin(); k != it.value().end(); ++k)
          if (!OneOf(k.key(), kOverrideKeys))
            b.Error(target->Path(), "unknown override key \"" + k.key() + "\"");
        ApplyObject(*target, it.value(), b, true, depth);
      }
    }
  }
  return o;
}

void ContentLoader::ApplyObject(GameObject& o, const Json& j, Build& b, bool isOverride,
                                int depth) {
  (void)isOverride;
  std::string path = o.Path();
  if (auto v = j.find("active"); v != j.end()) {
    if (v->is_boolean())
      o.SetActive(v->get<bool>());
    else
      b.Error(path, "\"active\" must be true or false");
  }
  if (auto v = j.find("layer"); v != j.end()) {
    if (v->is_number_integer() && v->get<int64_t>() >= 0 && v->get<int64_t>() <= 31)
      o.SetLayer(static_cast<int>(v->get<int64_t>()));
    else
      b.Error(path, "\"layer\" must be an integer from 0 to 31");
  }
  if (auto v = j.find("tag"); v != j.end()) {
    if (v->is_string())
      o.SetTag(v->get<std::string>());
    else
      b.Error(path, "\"tag\" must be a string");
  }
  if (auto v = j.find("transform"); v != j.end()) ApplyTransform(o, *v, b);
  if (auto v = j.find("components"); v != j.end()) ApplyComponents(o, *v, b);
  if (auto v = j.find("children"); v != j.end()) {
    if (!v->is_array()) {
      b.Error(path, "\"children\" must be a list of objects");
    } else {
      for (const Json& child : *v) BuildObject(child, &o.transform(), b, depth + 1);
    }
  }
}

void ContentLoader::ApplyTransform(GameObject& o, const Json& j, Build& b) {
  std::string path = o.Path();
  if (!j.is_object()) return b.Error(path, "\"transform\" must be an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    glm::vec3 v(0.0f);
    bool ok = ContentReader::ReadNumbers(it.value(), &v.x, 3);
    if (it.key() == "position" && ok)
      o.transform().SetLocalPosition(v);
    else if (it.key() == "rotation" && ok)
      o.transform().SetLocalRotation(ContentReader::EulerDegrees(v));
    else if (it.key() == "scale" && ok)
      o.transform().SetLocalScale(v);
    else if (it.key() == "position" || it.key() == "rotation" || it.key() == "scale")
      b.Error(path, "transform." + it.key() + ": expected [x, y, z] of numbers");
    else
      b.Error(path, "transform." + it.key() + ": unknown field");
  }
}

void ContentLoader::ApplyComponents(GameObject& o, const Json& j, Build& b) {
  std::string path = o.Path();
  if (!j.is_object()) return b.Error(path, "\"components\" must be an object of types");
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    std::string typeName = key;
    int n = 1;
    if (size_t hash = key.find('#'); hash != std::string::npos) {
      typeName = key.substr(0, hash);
      if (!HandlerTable::ParseInt(key.substr(hash + 1), n) || n < 1) {
        b.Error(path, key + ": the suffix of \"Type#n\" must be a number from 1");
        continue;
      }
    }
    const ComponentType* type = types_.FindComponent(typeName);
    if (!type) {
      b.Error(path, "unknown component type '" + typeName + "'");
      continue;
    }
    Component* target = nullptr;
    int count = 0;
    for (const auto& c : o.Components())
      if (&c->Type() == type && ++count == n) target = c.get();
    if (!target) {
      if (n != count + 1) {
        b.Error(path, key + ": the object has " + std::to_string(count) + " " + typeName +
                          (n == 1 ? "" : "; add them in order"));
        continue;
      }
      if (!type->create) {
        b.Error(path, typeName + " cannot be created from content");
        continue;
      }
      target = o.AddComponent(type->create());
    }
    ContentReader reader(it.value(), b.file + ": " + path + ": " + key, b.errors, b.refs,
                         b.handlers);
    target->Reflect(reader);
    reader.Finish();
  }
}

GameObject* ContentLoader::FindUnique(const Scene& scene, GameObject* below,
                                      const std::string& path, std::string& problem) const {
  std::vector<GameObject*> found;
  if (path.empty()) {
    problem = "an empty path";
    return nullptr;
  }
  std::vector<std::string> parts = SplitPath(path);
  Match(below ? below->transform().Children() : scene.Roots(), parts, 0, found);
  if (found.empty()) {
    problem = "no object at '" + path + "'" + (below ? " below '" + below->Path() + "'" : "");
    return nullptr;
  }
  if (found.size() > 1) {
    problem = "'" + path + "' names more than one object; give them distinct names";
    return nullptr;
  }
  return found.front();
}

// --- references ----------------------------------------------------------------------------

void ContentLoader::Resolve(Build& b) {
  for (const PendingRef& r : b.refs) ResolveRef(r, b);
  for (const PendingHandler& h : b.handlers) ResolveHandler(h, b);
  b.refs.clear();
  b.handlers.clear();
}

void ContentLoader::ResolveRef(const PendingRef& r, Build& b) {
  const RefSlot& s = r.slot;
  auto fail = [&](const std::string& problem) { b.errors.push_back(r.where + ": " + problem); };
  const std::string& t = r.text;
  if (t.empty()) {
    s.set(s.field, nullptr);
    return;
  }
  GameObject* object = nullptr;
  if (t.rfind("asset:", 0) == 0) {
    if (s.kind != RefSlot::Kind::Asset)
      return fail("'" + t + "' is an asset; the field takes a " + s.typeName);
    Asset* a = FindAsset(t.substr(6));
    if (!a) return fail("no asset named '" + t.substr(6) + "'");
    if (!s.set(s.field, a))
      return fail("asset '" + a->Name() + "' is a " + a->Type().name + ", not a " + s.typeName);
    return;
  }
  if (t.rfind("template:", 0) == 0) {
    std::string name = t.substr(9);
    auto building = buildingTemplates_.find(name);
    if (building != buildingTemplates_.end() && building->second)
      object = building->second;  // a template naming itself
    else
      object = Template(name, b.errors);
    if (!object) return fail("no template '" + name + "'");
  } else if (t[0] == '@') {
    if (b.assets) return fail("an asset cannot refer to a scene object ('" + t + "')");
    std::string path = t.substr(1);
    if (!b.templateName.empty() && path != b.templateName &&
        path.rfind(b.templateName + "/", 0) != 0)
      return fail("inside template '" + b.templateName + "' a path starts with '" + b.templateName +
                  "' ('" + t + "')");
    std::string problem;
    object = FindUnique(b.scene, nullptr, path, problem);
    if (!object) return fail(problem);
  } else {
    return fail("'" + t + "' is not a reference (\"@Path\", \"asset:Name\", \"template:Name\")");
  }
  switch (s.kind) {
    case RefSlot::Kind::Object:
      s.set(s.field, object);
      return;
    case RefSlot::Kind::Component: {
      Component* c = s.findOn(*object);
      if (!c) return fail("'" + object->Path() + "' has no " + s.typeName);
      s.set(s.field, c);
      return;
    }
    case RefSlot::Kind::Asset:
      return fail("'" + t + "' is an object; the field takes an asset (\"asset:Name\")");
  }
}

void ContentLoader::ResolveHandler(const PendingHandler& h, Build& b) {
  auto fail = [&](const std::string& problem) { b.errors.push_back(h.where + ": " + problem); };
  const std::string& t = h.text;
  if (t.empty()) {
    *h.handler = HandlerRef{};
    return;
  }
  const char* form = " (a handler is \"@Path:TypeName.Method\" or \"@Path:TypeName.Method(arg)\")";
  size_t colon = t.rfind(':');
  if (t[0] != '@' || colon == std::string::npos) return fail("'" + t + "' is not a handler" + form);
  std::string path = t.substr(1, colon - 1);
  std::string rest = t.substr(colon + 1);
  std::string argument;
  if (size_t open = rest.find('('); open != std::string::npos) {
    if (rest.back() != ')') return fail("'" + t + "' is not a handler" + form);
    argument = rest.substr(open + 1, rest.size() - open - 2);
    rest = rest.substr(0, open);
  }
  size_t dot = rest.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size())
    return fail("'" + t + "' is not a handler" + form);
  std::string typeName = rest.substr(0, dot), method = rest.substr(dot + 1);
  if (b.assets) return fail("an asset cannot bind a handler ('" + t + "')");
  if (!b.templateName.empty() && path != b.templateName && path.rfind(b.templateName + "/", 0) != 0)
    return fail("inside template '" + b.templateName + "' a path starts with '" + b.templateName +
                "' ('" + t + "')");
  std::string problem;
  GameObject* object = FindUnique(b.scene, nullptr, path, problem);
  if (!object) return fail(problem);
  Component* target = nullptr;
  for (const auto& c : object->Components())
    if (typeName == c->Type().name) {
      target = c.get();
      break;
    }
  if (!target) return fail("'" + path + "' has no " + typeName);
  const HandlerTable::Entry* entry = HandlerTable::Shared().Find(*target, method);
  if (!entry) return fail(typeName + " has no handler '" + method + "'");
  std::string bad = HandlerTable::CheckArgument(
      *entry, argument, [this](const std::string& n) { return FindAsset(n); });
  if (!bad.empty()) return fail(typeName + "." + method + ": " + bad);
  h.handler->component = target;
  h.handler->method = [call = entry->call, argument, t](Component& c, const std::string& a) {
    const std::string& value = a.empty() ? argument : a;
    if (!call(c, value))
      c.game().GetLog().Line("Handler " + t + ": argument '" + value + "' does not fit");
  };
}

void ContentLoader::CheckComponents(GameObject& root, Build& b) {
  root.Visit(true, [&](const GameObject& o) {
    for (const auto& c : o.Components())
      if (auto* check = dynamic_cast<const ContentCheck*>(c.get())) {
        std::vector<std::string> problems;
        check->CheckContent(problems);
        for (const std::string& p : problems)
          b.Error(o.Path(), std::string(c->Type().name) + "." + p);
      }
    return true;
  });
}

// --- templates -----------------------------------------------------------------------------

GameObject* ContentLoader::Template(const std::string& name, std::vector<std::string>& errors) {
  if (auto it = loadedTemplates_.find(name); it != loadedTemplates_.end()) return it->second;
  std::string file = dir_ + "/templates/" + name + ".json";
  if (!SafeName(name)) {
    errors.push_back(dir_ + "/templates: '" + name + "' is not a template name");
    return nullptr;
  }
  if (buildingTemplates_.count(name)) {
    errors.push_back(file + ": template '" + name + "' contains itself");
    return nullptr;
  }
  if (buildingTemplates_.size() >= kMaxTemplateNesting) {
    errors.push_back(file + ": templates nest deeper than " + std::to_string(kMaxTemplateNesting) +
                     " levels");
    return nullptr;
  }
  std::string text;
  if (!ReadTextFile(file, text)) {
    errors.push_back(file + ": no such template");
    return nullptr;
  }
  Json j;
  if (!ParseFile(file, text, j, errors)) return nullptr;
  const size_t before = errors.size();
  if (!j.is_object() || !j.contains("name") || j["name"] != name) {
    errors.push_back(file + ": the template's root must be an object named '" + name + "'");
    return nullptr;
  }
  buildingTemplates_[name] = nullptr;
  Build b{*templates_, file, name, errors, {}, {}, nullptr, {}};
  try {
    BuildObject(j, nullptr, b, 0);
    Resolve(b);
    if (b.root) CheckComponents(*b.root, b);
  } catch (const std::exception& e) {
    errors.push_back(file + ": " + e.what());
  }
  buildingTemplates_.erase(name);
  if (errors.size() != before) {
    DropRepeats(errors, before);
    for (GameObject* o : b.tops) templates_->DestroyImmediate(*o);
    return nullptr;
  }
  loadedTemplates_[name] = b.root;
  return b.root;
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
  Build b{*scene, file, "", errors, {}, {}, nullptr, {}};
  try {
    if (auto objects = j.find("objects"); objects != j.end()) {
      if (!objects->is_array())
        errors.push_back(file + ": \"objects\" must be a list");
      else
        for (const Json& o : *objects) BuildObject(o, nullptr, b, 0);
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
  if (!assetsLoaded_) LoadAssets(errors);
  if (!errors.empty()) return errors;  // templates and scenes would only repeat them
  for (const std::string& t : TemplateNames()) Template(t, errors);
  for (const std::string& s : SceneNames()) BuildScene(s, errors);
  return errors;
}

std::vector<std::string> ContentLoader::SceneNames() const {
  return JsonFilesIn(dir_ + "/scenes");
}
std::vector<std::string> ContentLoader::TemplateNames() const {
  return JsonFilesIn(dir_ + "/templates");
}

}  // namespace hw
