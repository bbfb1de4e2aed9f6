#pragma once
#include <functional>
#include <string>

#include "platform/content/ContentReader.h"

namespace hw {

class Scene;

// Writes designer-set fields through a Reflect description as content JSON (the format the
// reader takes), for dumps and tools. Floats are written as the shortest decimal that reads
// back as the same float, so equal states give byte-identical text.
//
// References are named by `nameRef` (kind and pointee; return "" for null). The default names
// objects and components "@Path" and assets "asset:Name"; a caller that cannot vouch that every
// pointee is alive (a dump of a running scene) passes its own.
class ContentWriter : public Fields {
 public:
  using RefNamer = std::function<std::string(RefSlot::Kind kind, void* pointee)>;
  explicit ContentWriter(Json& out, RefNamer nameRef = {});

  void Bool(const char* name, bool& v) override;
  void Int(const char* name, int& v) override;
  void Float(const char* name, float& v) override;
  void String(const char* name, std::string& v) override;
  void Vec2(const char* name, glm::vec2& v) override;
  void Vec3(const char* name, glm::vec3& v) override;
  void Vec4(const char* name, glm::vec4& v) override;
  void Quat(const char* name, glm::quat& v) override;  // Euler degrees
  void Ref(const char* name, const RefSlot& slot) override;
  void List(const char* name, const ListSlot& slot) override;
  void Struct(const char* name, const StructSlot& slot) override;
  void Handler(const char* name, HandlerRef& v) override;

  static Json Number(float f);  // non-finite values as the strings "nan", "inf", "-inf"
  static Json Numbers(const float* f, size_t n);
  static std::string DefaultName(RefSlot::Kind kind, void* pointee);
  // The default naming, with objects of the template store named "template:Path".
  static RefNamer Naming(const Scene* templates);

 private:
  void Put(const char* name, Json value);

  Json* out_;
  RefNamer nameRef_;
  bool inElement_ = false;  // the next field call is a list element: append it
};

}  // namespace hw
