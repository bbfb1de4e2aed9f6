#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/content/Reflect.h"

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

// Reads designer-set fields from one JSON object through a Reflect description. Values of the
// wrong type, out of range or of unknown fields are reported (with `where` and the field path)
// and leave the field at its default; references and handlers are collected for a later pass.
//
//   ContentReader reader(json, "scenes/a.json: Level/Truck: CarriageData", errors, refs, hs);
//   reader.Ignore("type");
//   component.Reflect(reader);
//   reader.Finish();  // unknown fields
class ContentReader : public Fields {
 public:
  ContentReader(const Json& object, std::string where, std::vector<std::string>& errors,
                std::vector<PendingRef>& refs, std::vector<PendingHandler>& handlers);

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
  std::vector<PendingRef>& refs_;
  std::vector<PendingHandler>& handlers_;
  std::vector<Frame> frames_;
  const Json* element_ = nullptr;  // a list element's value, for the next field call
  std::string elementPath_;
  std::string fieldPath_;  // of the value Take returned last
};

}  // namespace hw
