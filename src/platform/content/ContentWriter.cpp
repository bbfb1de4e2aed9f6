/*
 * Turns reflected fields into JSON. Every field call ends in Put, which stores the value under its
 * key or, when inElement_ is set, appends it to the current list. List and Struct point out_ at a
 * local value while their contents are written, then restore out_ and inElement_ before they store
 * the result, so they can nest to any depth.
 */
#include "platform/content/ContentWriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <glm/gtx/quaternion.hpp>

#include "platform/engine/Scene.h"

namespace hw {

ContentWriter::ContentWriter(Json& out, RefNamer nameRef)
    : out_(&out), nameRef_(nameRef ? std::move(nameRef) : RefNamer(&DefaultName)) {
  // An existing object keeps its keys and gets the fields added; any other value is replaced.
  if (!out_->is_object()) *out_ = Json::object();
}

Json ContentWriter::Number(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  if (f == 0.0f) return 0;  // also -0
  // Whole numbers become JSON integers, so 2.0f is written as 2. The limit keeps the cast well
  // inside int64_t.
  if (f == std::floor(f) && std::fabs(f) < 1e9f) return static_cast<int64_t>(f);
  // The shortest of %.6g .. %.9g that reads back as the same float; the JSON library then
  // prints that decimal, which is the shortest text of the double it parses into.
  char buf[32];
  // Nine significant digits bring back any float, so buf is right even if the loop runs to its
  // end. 0.1f stops at the first try with "0.1".
  for (int precision = 6; precision <= 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) break;
  }
  return std::strtod(buf, nullptr);
}

Json ContentWriter::Numbers(const float* f, size_t n) {
  Json a = Json::array();
  for (size_t i = 0; i < n; ++i) a.push_back(Number(f[i]));
  return a;
}

std::string ContentWriter::DefaultName(RefSlot::Kind kind, void* pointee) {
  if (!pointee) return {};
  switch (kind) {
    case RefSlot::Kind::Object:
      return "@" + static_cast<GameObject*>(pointee)->Path();
    case RefSlot::Kind::Component:
      // The component's type is not written; when the text is read back, the slot's findOn looks
      // for it on the object.
      return "@" + static_cast<Component*>(pointee)->gameObject().Path();
    case RefSlot::Kind::Asset:
      return "asset:" + static_cast<Asset*>(pointee)->Name();
  }
  return {};
}

// The namer keeps the bare pointer, so the template scene must outlive it.
ContentWriter::RefNamer ContentWriter::Naming(const Scene* templates) {
  return [templates](RefSlot::Kind kind, void* p) -> std::string {
    if (p && templates && kind != RefSlot::Kind::Asset) {
      const GameObject& o = kind == RefSlot::Kind::Object
                                ? *static_cast<GameObject*>(p)
                                : static_cast<Component*>(p)->gameObject();
      if (&o.GetScene() == templates) return "template:" + o.Path();
    }
    return DefaultName(kind, p);
  };
}

void ContentWriter::Put(const char* name, Json value) {
  if (inElement_) {
    // Cleared on use, so it covers one append. List also reads it to learn whether the element
    // wrote anything.
    inElement_ = false;
    out_->push_back(std::move(value));
  } else {
    (*out_)[name] = std::move(value);
  }
}

void ContentWriter::Bool(const char* name, bool& v) {
  Put(name, v);
}
void ContentWriter::Int(const char* name, int& v) {
  Put(name, v);
}
void ContentWriter::Float(const char* name, float& v) {
  Put(name, Number(v));
}
void ContentWriter::String(const char* name, std::string& v) {
  Put(name, v);
}
void ContentWriter::Vec2(const char* name, glm::vec2& v) {
  Put(name, Numbers(&v.x, 2));
}
void ContentWriter::Vec3(const char* name, glm::vec3& v) {
  Put(name, Numbers(&v.x, 3));
}
void ContentWriter::Vec4(const char* name, glm::vec4& v) {
  Put(name, Numbers(&v.x, 4));
}
void ContentWriter::Quat(const char* name, glm::quat& v) {
  // The angles are worked out from the quaternion, so they can differ from those typed in content
  // and still mean the same rotation.
  glm::vec3 e = glm::degrees(glm::eulerAngles(v));
  Put(name, Numbers(&e.x, 3));
}

void ContentWriter::Ref(const char* name, const RefSlot& slot) {
  std::string text = nameRef_(slot.kind, slot.get(slot.field));
  Put(name, text.empty() ? Json(nullptr) : Json(text));
}

void ContentWriter::Handler(const char* name, HandlerRef& v) {
  // A bound method cannot be turned back into text, so the text it was read from is written.
  Put(name, v.target.empty() ? Json(nullptr) : Json(v.target));
}

void ContentWriter::List(const char* name, const ListSlot& slot) {
  Json list = Json::array();
  Json* saved = out_;
  // This list may itself be an element of an outer one. The flag must then be on again for the
  // final Put, which appends the whole list there.
  bool savedElement = inElement_;
  inElement_ = false;
  out_ = &list;
  size_t n = slot.size(slot.field);
  for (size_t i = 0; i < n; ++i) {
    inElement_ = true;
    slot.element(slot.field, i, *this, name);
    if (inElement_) {  // the element wrote nothing
      inElement_ = false;
      // The null holds the place, so the elements after it keep their index.
      list.push_back(nullptr);
    }
  }
  out_ = saved;
  inElement_ = savedElement;
  Put(name, std::move(list));
}

void ContentWriter::Struct(const char* name, const StructSlot& slot) {
  Json record = Json::object();
  Json* saved = out_;
  bool savedElement = inElement_;
  // Left on, the flag would make the record's first field an append instead of a key.
  inElement_ = false;
  out_ = &record;
  slot.reflect(slot.field, *this);
  out_ = saved;
  inElement_ = savedElement;
  Put(name, std::move(record));
}

}  // namespace hw
