#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Reflect.h"

namespace hw {

using Json = nlohmann::ordered_json;

// A reference or handler met while reading, resolved once every object of the file exists.
struct PendingRef {
  RefSlot slot;
  std::string text;   // "@Path", "asset:Name", "template:Name"
  std::string where;  // "file: object path: Type.field", for messages
};
struct PendingHandler {
  HandlerRef* handler;
  std::string text;  // "@Path:TypeName.Method" or "@Path:TypeName.Method(argument)"
  std::string where;
};

// What the readers of one build leave to resolve, in reading order, by owner (the component or
// asset read) and field path ("slots[2].piece").
//
// One owner may be read more than once in a build (a component named as "Type" and "Type#1",
// a child declared and named again in "overrides"). A later read of a field replaces what the
// earlier one left for it; reading a list again resizes it, which frees the slots that the
// earlier entries point into, so every entry below the list is forgotten before the resize.
// An entry left here therefore always points at a live field.
class PendingFields {
 public:
  void Add(const void* owner, std::string path, PendingRef ref);
  void Add(const void* owner, std::string path, PendingHandler handler);
  // Forgets the owner's entries at `path`, and with `below` those of its elements too.
  void Forget(const void* owner, const std::string& path, bool below);
  void Clear();

  // live entries, in reading order
  template <class F>
  void ForEachRef(F&& f) const {
    for (const Entry<PendingRef>& e : refs_)
      if (!e.forgotten) f(e.value);
  }
  template <class F>
  void ForEachHandler(F&& f) const {
    for (const Entry<PendingHandler>& e : handlers_)
      if (!e.forgotten) f(e.value);
  }

 private:
  template <class V>
  struct Entry {
    const void* owner;
    std::string path;
    V value;
    bool forgotten = false;
  };
  template <class V>
  static void ForgetIn(std::vector<Entry<V>>& entries, const std::vector<size_t>& indices,
                       const std::string& path, bool below);

  std::vector<Entry<PendingRef>> refs_;
  std::vector<Entry<PendingHandler>> handlers_;
  // per owner: its entries' indices, so a repeated read scans only its own
  std::unordered_map<const void*, std::vector<size_t>> refsOf_, handlersOf_;
};

// Reads designer-set fields from one JSON object through a Reflect description. Values of the
// wrong type, out of range or of unknown fields are reported (with `where` and the field path)
// and leave the field at its default; references and handlers are collected for a later pass.
//
//   ContentReader reader(json, "scenes/a.json: Level/Truck: CarriageData", errors, pending,
//                        &component);
//   reader.Ignore("type");
//   component.Reflect(reader);
//   reader.Finish();  // unknown fields
class ContentReader : public Fields {
 public:
  // `owner` is the component or asset whose Reflect this reader visits.
  ContentReader(const Json& object, std::string where, std::vector<std::string>& errors,
                PendingFields& pending, const void* owner);

  void Ignore(const char* key);  // a key the caller has read itself
  void Finish();

  void Bool(const char* name, bool& v) override;
  void Int(const char* name, int& v) override;
  void Float(const char* name, float& v) override;
  void String(const char* name, std::string& v) override;
  void Vec2(const char* name, glm::vec2& v) override;
  void Vec3(const char* name, glm::vec3& v) override;
  void Vec4(const char* name, glm::vec4& v) override;
  void Quat(const char* name, glm::quat& v) override;
  void Ref(const char* name, const RefSlot& slot) override;
  void List(const char* name, const ListSlot& slot) override;
  void Struct(const char* name, const StructSlot& slot) override;
  void Handler(const char* name, HandlerRef& v) override;

  // Euler degrees as content writes them, in the engine's convention (Transform's).
  static glm::quat EulerDegrees(const glm::vec3& degrees);
  // Reads [x, y, ...] of `n` finite numbers into `out`; false when it is not one.
  static bool ReadNumbers(const Json& value, float* out, size_t n);

 private:
  struct Frame {
    const Json* object;
    std::string path;  // field path of the object, "" for the top
    std::vector<std::string> used;
  };
  const Json* Take(const char* name);  // the value for the field, or null when absent
  void Error(const std::string& problem);
  void CheckUnknown(const Frame& frame);
  template <size_t N, class V>
  void ReadVector(const char* name, V& v, const char* what);

  std::string where_;
  std::vector<std::string>& errors_;
  PendingFields& pending_;
  const void* owner_;
  std::vector<Frame> frames_;
  const Json* element_ = nullptr;  // a list element's value, for the next field call
  std::string elementPath_;
  std::string fieldPath_;  // of the value Take returned last
};

}  // namespace hw
