// The content loader's objects: names, placement, template copies, overrides and components.
#include "platform/content/ContentBuild.h"
#include "platform/content/HandlerTable.h"
#include "platform/engine/ComponentType.h"

namespace hw {

namespace {
const char* kObjectKeys[] = {"name",      "active",     "layer",    "tag",      "template",
                             "transform", "components", "children", "overrides"};
// No name, template or nested overrides here: an override adjusts an object that exists already.
const char* kOverrideKeys[] = {"active", "layer", "tag", "transform", "components", "children"};

template <size_t N>
bool OneOf(const std::string& key, const char* (&keys)[N]) {
  for (const char* k : keys)
    if (key == k) return true;
  return false;
}

// Sizes a template's tree so that its copy can be charged to the limit before it is made.
size_t ObjectsIn(const GameObject& root) {
  size_t n = 0;
  root.Visit(true, [&](const GameObject&) {
    ++n;
    return true;
  });
  return n;
}
}  // namespace

// Charges objects before they are created. With a limit of 200000 and 199990 made, 10 more pass
// and 11 do not. A refusal sets overLimit_, after which even a single object that would fit is
// refused, so the build winds down.
bool ContentLoader::MayCreate(size_t count, Build& b, const std::string& at) {
  if (!overLimit_ && created_ + count <= objectLimit_) {
    created_ += count;
    return true;
  }
  if (!overLimit_) {
    overLimit_ = true;
    std::string chain;
    for (const std::string& link : chain_) chain += (chain.empty() ? "" : " > ") + link;
    b.Error(at, "the build would make more than " + std::to_string(objectLimit_) +
                    " objects (chain: " + chain +
                    "); a template that holds several copies of another multiplies its objects");
  }
  return false;
}

// Creates or copies one object, applies its own keys, then its overrides. Null means the object
// was refused; unless the limit was hit, its siblings are still read, so one pass gathers more
// messages.
GameObject* ContentLoader::BuildObject(const Json& j, Transform* parent, Build& b) {
  if (overLimit_) return nullptr;  // reported once; the build is refused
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
  // Paths are split at '/', so a name holding one could never be found.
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
    // May build the template right here, in a Build of its own, adding its messages to the same
    // list ahead of the one below.
    GameObject* original = Template(t->get<std::string>(), b.errors);
    if (!original) {
      if (!overLimit_) b.Error(path, "template '" + t->get<std::string>() + "' is not available");
      return nullptr;
    }
    // The copy costs as many objects as the original's whole tree. The first use of a template of
    // 50 plain objects thus takes 100: 50 to build it and 50 to copy it.
    if (!MayCreate(ObjectsIn(*original), b, path)) return nullptr;
    o = &b.scene.Instantiate(*original, parent);
    o->SetName(objectName);
  } else {
    if (!MayCreate(1, b, path)) return nullptr;
    o = &b.scene.CreateObject(objectName, parent);
  }
  // Parentless objects are noted so that the caller can check them or, for a refused template,
  // destroy them. The first one in a template build becomes its root, recorded before its children
  // are read.
  if (!parent) {
    b.tops.push_back(o);
    if (!b.templateName.empty() && !b.root) {
      b.root = o;
      buildingTemplates_[b.templateName] = o;
    }
  }
  // Runs before the overrides, so these can also reach children declared in this same object.
  ApplyObject(*o, j, b);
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
        ApplyObject(*target, it.value(), b);
      }
    }
  }
  return o;
}

// Serves new objects and override targets alike. Absent keys leave the current value; a bad value
// is reported and the remaining keys are still read.
void ContentLoader::ApplyObject(GameObject& o, const Json& j, Build& b) {
  std::string path = o.Path();
  if (auto v = j.find("active"); v != j.end()) {
    if (v->is_boolean())
      o.SetActive(v->get<bool>());
    else
      b.Error(path, "\"active\" must be true or false");
  }
  if (auto v = j.find("layer"); v != j.end()) {
    // Compared as 64 bits before narrowing: 4294967297 cast to a 32-bit int first would become 1
    // and pass.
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
      // Adds to the children the object already has, such as those from a template. Within a file,
      // the nesting limit checked before parsing bounds this recursion.
      for (const Json& child : *v) BuildObject(child, &o.transform(), b);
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

// A key is "Type" or "Type#n", and a plain key means n = 1. An existing nth component is updated,
// the next number adds one, and anything higher is refused: with two of a type, #2 updates, #3
// adds and #5 is an error.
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
    // When nothing matches, count ends as the object's total of this type, which the check below
    // relies on.
    for (const auto& c : o.Components())
      if (&c->Type() == type && ++count == n) target = c.get();
    if (!target) {
      if (n != count + 1) {
        b.Error(path, key + ": the object has " + std::to_string(count) + " " + typeName +
                          (n == 1 ? "" : "; add them in order"));
        continue;
      }
      // Such a type can still be updated on an object that already has it.
      if (!type->create) {
        b.Error(path, typeName + " cannot be created from content");
        continue;
      }
      target = o.AddComponent(type->create());
    }
    // The same component may be read again ("Type" and "Type#1", or an override of a child
    // declared here): the pending fields keep only what the latest read left.
    ContentReader reader(it.value(), b.file + ": " + path + ": " + key, b.errors, b.pending,
                         target);
    // References wait in b.pending until Resolve, since their targets may not have been built yet.
    target->Reflect(reader);
    reader.Finish();
  }
}

// Looks for exactly one object. The path starts at the children of `below`, which is not itself
// part of it, or at the scene's roots when `below` is null. On failure the result is null and
// `problem` holds the reason.
GameObject* ContentLoader::FindUnique(const Scene& scene, GameObject* below,
                                      const std::string& path, std::string& problem) const {
  std::vector<GameObject*> found;
  // SplitPath would turn this into one empty name and the search would look for that.
  if (path.empty()) {
    problem = "an empty path";
    return nullptr;
  }
  std::vector<std::string> parts = content::SplitPath(path);
  content::Match(below ? below->transform().Children() : scene.Roots(), parts, 0, found);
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

}  // namespace hw
