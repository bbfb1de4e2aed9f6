/*
 * Copies one object's reflected fields to another without knowing its class. The source's Reflect
 * runs against a Recorder that queues each value, then the target's Reflect runs against a
 * Replayer that takes them off in the same order. Values are matched by position alone, not by
 * name or type, so both sides must describe the same fields in the same order.
 */
#include "platform/content/ContentCopy.h"

#include <deque>

#include "platform/content/Reflect.h"

namespace hw {

namespace {
// One queued field. Only the member that fits its kind is filled and nothing records which, so the
// reader must ask for the same kind.
struct Value {
  bool b = false;
  int i = 0;
  float f = 0.0f;
  std::string s;
  glm::vec4 v{0.0f};
  glm::quat q{1.0f, 0.0f, 0.0f, 0.0f};
  void* p = nullptr;
  size_t n = 0;
  HandlerRef h;
};

class Recorder : public Fields {
 public:
  std::deque<Value> values;
  void Bool(const char*, bool& x) override { Push().b = x; }
  void Int(const char*, int& x) override { Push().i = x; }
  void Float(const char*, float& x) override { Push().f = x; }
  void String(const char*, std::string& x) override { Push().s = x; }
  void Vec2(const char*, glm::vec2& x) override { Push().v = glm::vec4(x, 0, 0); }
  void Vec3(const char*, glm::vec3& x) override { Push().v = glm::vec4(x, 0); }
  void Vec4(const char*, glm::vec4& x) override { Push().v = x; }
  void Quat(const char*, glm::quat& x) override { Push().q = x; }
  // Only the pointer is recorded, so the copy refers to the same object as the source.
  void Ref(const char*, const RefSlot& slot) override { Push().p = slot.get(slot.field); }
  void Handler(const char*, HandlerRef& x) override { Push().h = x; }
  void List(const char* name, const ListSlot& slot) override {
    size_t n = slot.size(slot.field);
    // The count goes ahead of the elements: a list holding 4 and 5 is queued as 2, 4, 5. Nested
    // lists work the same way.
    Push().n = n;
    for (size_t k = 0; k < n; ++k) slot.element(slot.field, k, *this, name);
  }
  // A struct queues no entry of its own, just those of its fields.
  void Struct(const char*, const StructSlot& slot) override { slot.reflect(slot.field, *this); }

 private:
  Value& Push() { return values.emplace_back(); }
};

class Replayer : public Fields {
 public:
  explicit Replayer(std::deque<Value>& values) : values_(values) {}
  void Bool(const char*, bool& x) override { x = Pop().b; }
  void Int(const char*, int& x) override { x = Pop().i; }
  void Float(const char*, float& x) override { x = Pop().f; }
  void String(const char*, std::string& x) override { x = Pop().s; }
  void Vec2(const char*, glm::vec2& x) override { x = glm::vec2(Pop().v); }
  void Vec3(const char*, glm::vec3& x) override { x = glm::vec3(Pop().v); }
  void Vec4(const char*, glm::vec4& x) override { x = Pop().v; }
  void Quat(const char*, glm::quat& x) override { x = Pop().q; }
  void Ref(const char*, const RefSlot& slot) override { slot.set(slot.field, Pop().p); }
  void Handler(const char*, HandlerRef& x) override { x = Pop().h; }
  void List(const char* name, const ListSlot& slot) override {
    size_t n = Pop().n;
    // The target needs its elements in place before they can be filled, and any surplus ones it
    // had are dropped.
    slot.resize(slot.field, n);
    for (size_t k = 0; k < n; ++k) slot.element(slot.field, k, *this, name);
  }
  void Struct(const char*, const StructSlot& slot) override { slot.reflect(slot.field, *this); }

 private:
  // Once the queue is empty, further fields are overwritten with zero, false, empty text, null or
  // the identity rotation.
  Value Pop() {
    if (values_.empty()) return Value{};  // descriptions differ: leave defaults
    Value v = std::move(values_.front());
    values_.pop_front();
    return v;
  }
  std::deque<Value>& values_;
};
}  // namespace

// Recording finishes before the first write to the target.
void ContentCopy::Copy(const std::function<void(Fields&)>& reflectFrom,
                       const std::function<void(Fields&)>& reflectTo) {
  Recorder recorder;
  reflectFrom(recorder);
  Replayer replayer(recorder.values);
  reflectTo(replayer);
}

void ContentCopy::Copy(Asset& from, Asset& to) {
  Copy([&](Fields& f) { from.Reflect(f); }, [&](Fields& f) { to.Reflect(f); });
}

}  // namespace hw
