/*
 * Copies the reflected fields of one instance into another in two passes. A recorder walks the
 * source and stores a flat list of values, then a player walks the target and takes them back in
 * the same order. Names are not compared, so both walks must visit the same kinds of field in the
 * same sequence. References can be redirected on the way, for instance from an original object to
 * its copy.
 */
#include "platform/engine/FieldCopy.h"

#include <cassert>
#include <vector>

#include "platform/engine/Reflect.h"

namespace hw {

namespace {

// Records the fields of one instance in visiting order ...
struct Recorded {
  enum class Kind { Bool, Int, Float, String, Vec, Quat, Ref, Size, Handler } kind;
  glm::vec4 v{0.0f};  // floats and vectors
  int i = 0;          // bools and ints
  glm::quat q{1, 0, 0, 0};
  // Untyped: the slot's own get and set on either side know the real type.
  void* ref = nullptr;
  size_t size = 0;
  std::string text;
  HandlerRef handler;
};

class FieldRecorder : public Fields {
 public:
  std::vector<Recorded> values;
  void Bool(const char*, bool& v) override { Add(Recorded::Kind::Bool).i = v ? 1 : 0; }
  void Int(const char*, int& v) override { Add(Recorded::Kind::Int).i = v; }
  void Float(const char*, float& v) override { Add(Recorded::Kind::Float).v.x = v; }
  void String(const char*, std::string& v) override { Add(Recorded::Kind::String).text = v; }
  // Shorter vectors are padded with zeros, so (1, 2) is kept as (1, 2, 0, 0) and cut back on
  // playback.
  void Vec2(const char*, glm::vec2& v) override { Add(Recorded::Kind::Vec).v = glm::vec4(v, 0, 0); }
  void Vec3(const char*, glm::vec3& v) override { Add(Recorded::Kind::Vec).v = glm::vec4(v, 0); }
  void Vec4(const char*, glm::vec4& v) override { Add(Recorded::Kind::Vec).v = v; }
  void Quat(const char*, glm::quat& v) override { Add(Recorded::Kind::Quat).q = v; }
  void Ref(const char*, const RefSlot& slot) override {
    Add(Recorded::Kind::Ref).ref = slot.get(slot.field);
  }
  // The size goes in ahead of the elements, because the player needs it first. A list of three
  // ints gives four entries: Size 3, then three Ints.
  void List(const char* name, const ListSlot& slot) override {
    size_t n = slot.size(slot.field);
    Add(Recorded::Kind::Size).size = n;
    for (size_t i = 0; i < n; ++i) slot.element(slot.field, i, *this, name);
  }
  // Adds no entry for the struct itself; its fields join the flat list in place.
  void Struct(const char*, const StructSlot& slot) override { slot.reflect(slot.field, *this); }
  void Handler(const char*, HandlerRef& v) override { Add(Recorded::Kind::Handler).handler = v; }

 private:
  // The returned reference holds only until the next Add, which may move the vector's storage.
  Recorded& Add(Recorded::Kind kind) {
    values.emplace_back();
    values.back().kind = kind;
    return values.back();
  }
};

// ... and plays them back into the other, redirecting references.
class FieldPlayer : public Fields {
 public:
  // Keeps references to both arguments, so they must outlive the player.
  FieldPlayer(const std::vector<Recorded>& values, const FieldCopy::Redirect& redirect)
      : values_(values), redirect_(redirect) {}
  void Bool(const char*, bool& v) override {
    if (const Recorded* r = Next(Recorded::Kind::Bool)) v = r->i != 0;
  }
  void Int(const char*, int& v) override {
    if (const Recorded* r = Next(Recorded::Kind::Int)) v = r->i;
  }
  void Float(const char*, float& v) override {
    if (const Recorded* r = Next(Recorded::Kind::Float)) v = r->v.x;
  }
  void String(const char*, std::string& v) override {
    if (const Recorded* r = Next(Recorded::Kind::String)) v = r->text;
  }
  void Vec2(const char*, glm::vec2& v) override {
    if (const Recorded* r = Next(Recorded::Kind::Vec)) v = glm::vec2(r->v);
  }
  void Vec3(const char*, glm::vec3& v) override {
    if (const Recorded* r = Next(Recorded::Kind::Vec)) v = glm::vec3(r->v);
  }
  void Vec4(const char*, glm::vec4& v) override {
    if (const Recorded* r = Next(Recorded::Kind::Vec)) v = r->v;
  }
  void Quat(const char*, glm::quat& v) override {
    if (const Recorded* r = Next(Recorded::Kind::Quat)) v = r->q;
  }
  void Ref(const char*, const RefSlot& slot) override {
    const Recorded* r = Next(Recorded::Kind::Ref);
    if (!r) return;
    void* target = r->ref;
    // Asset references and nulls are copied unchanged; other targets go through the redirect if
    // there is one.
    if (target && redirect_ && slot.kind != RefSlot::Kind::Asset) target = redirect_(target);
    slot.set(slot.field, target);
  }
  void List(const char* name, const ListSlot& slot) override {
    const Recorded* r = Next(Recorded::Kind::Size);
    if (!r) return;
    const size_t n = r->size;
    // Resize first, so that each index visited below has an element to write into.
    slot.resize(slot.field, n);
    for (size_t i = 0; i < n; ++i) slot.element(slot.field, i, *this, name);
  }
  void Struct(const char*, const StructSlot& slot) override { slot.reflect(slot.field, *this); }
  void Handler(const char*, HandlerRef& v) override {
    const Recorded* r = Next(Recorded::Kind::Handler);
    if (!r) return;
    v = r->handler;
    // The copied handler still names the source's component until this step. The redirect works on
    // void pointers, so it must return the address of a Component, as the cast cannot adjust it.
    if (Component* c = v.component.get(); c && redirect_)
      v.component = static_cast<Component*>(redirect_(c));
  }

 private:
  // Hands out the next value if its kind matches. With Int, Float recorded and Int, Bool asked
  // for, the Int is copied; the Bool then trips the assert or, with asserts off, moves the index
  // to 2, so it and later fields keep their values.
  const Recorded* Next(Recorded::Kind kind) {
    if (index_ >= values_.size() || values_[index_].kind != kind) {
      assert(false && "both instances' Reflect must visit the same fields in the same order");
      index_ = values_.size();  // out of step: leave the rest alone
      return nullptr;
    }
    return &values_[index_++];
  }
  const std::vector<Recorded>& values_;
  const FieldCopy::Redirect& redirect_;
  size_t index_ = 0;
};

}  // namespace

// The source is read completely before the target is touched.
void FieldCopy::Copy(const std::function<void(Fields&)>& reflectFrom,
                     const std::function<void(Fields&)>& reflectTo, const Redirect& redirect) {
  FieldRecorder recorder;
  reflectFrom(recorder);
  FieldPlayer player(recorder.values, redirect);
  reflectTo(player);
}

void FieldCopy::Copy(Asset& from, Asset& to) {
  Copy([&](Fields& f) { from.Reflect(f); }, [&](Fields& f) { to.Reflect(f); });
}

}  // namespace hw
