/*
 * Walks a JSON object in step with a Reflect description and copies each value that fits into its
 * field. Every field call goes through Take, which finds the value and sets the field path that
 * errors and pending entries then use. Struct pushes a frame so that nested names are looked up in
 * the nested object, while List hands over one element at a time through element_. References and
 * handlers given as text are only recorded in PendingFields, to be resolved later. Taken and
 * ignored keys are remembered per frame, so Finish has to come after the field calls.
 */
#include "platform/content/ContentReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hw {

namespace {
const char* KindOf(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    default:
      return "an unsupported value";
  }
}
}  // namespace

void PendingFields::Add(const void* owner, std::string path, PendingRef ref) {
  // The index is taken before the push, so it names the entry about to be appended. Entries are
  // marked as forgotten and not erased, which keeps these indices valid until Clear.
  refsOf_[owner].push_back(refs_.size());
  refs_.push_back(Entry<PendingRef>{owner, std::move(path), std::move(ref)});
}

void PendingFields::Add(const void* owner, std::string path, PendingHandler handler) {
  handlersOf_[owner].push_back(handlers_.size());
  handlers_.push_back(Entry<PendingHandler>{owner, std::move(path), std::move(handler)});
}

template <class V>
void PendingFields::ForgetIn(std::vector<Entry<V>>& entries, const std::vector<size_t>& indices,
                             const std::string& path, bool below) {
  for (size_t i : indices) {
    Entry<V>& e = entries[i];
    if (e.forgotten) continue;
    const std::string& p = e.path;
    // With `below`, the character after the prefix must be '[' or '.', so forgetting "slots" hits
    // "slots[2].piece" but not "slotsMax".
    if (p == path || (below && p.size() > path.size() && p.compare(0, path.size(), path) == 0 &&
                      (p[path.size()] == '[' || p[path.size()] == '.')))
      e.forgotten = true;
  }
}

void PendingFields::Forget(const void* owner, const std::string& path, bool below) {
  if (auto it = refsOf_.find(owner); it != refsOf_.end()) ForgetIn(refs_, it->second, path, below);
  if (auto it = handlersOf_.find(owner); it != handlersOf_.end())
    ForgetIn(handlers_, it->second, path, below);
}

void PendingFields::Clear() {
  refs_.clear();
  handlers_.clear();
  refsOf_.clear();
  handlersOf_.clear();
}

ContentReader::ContentReader(const Json& object, std::string where,
                             std::vector<std::string>& errors, PendingFields& pending,
                             const void* owner)
    : where_(std::move(where)), errors_(errors), pending_(pending), owner_(owner) {
  // The top frame is pushed even for a non-object, and its pointer is then nulled. Take finds
  // nothing in it and Finish skips it, so the caller may go on as usual and gets just the one
  // error.
  frames_.push_back(Frame{&object, "", {}});
  if (!object.is_object()) {
    Error(std::string("expected an object of fields, got ") + KindOf(object));
    frames_.back().object = nullptr;
  }
}

void ContentReader::Ignore(const char* key) {
  frames_.front().used.push_back(key);
}

void ContentReader::Finish() {
  if (!frames_.empty()) CheckUnknown(frames_.front());
}

void ContentReader::CheckUnknown(const Frame& frame) {
  if (!frame.object) return;
  for (auto it = frame.object->begin(); it != frame.object->end(); ++it) {
    if (std::find(frame.used.begin(), frame.used.end(), it.key()) != frame.used.end()) continue;
    // Error builds its message from fieldPath_, so that is pointed at the stray key first: "size"
    // in the frame "slots[2]" is reported as "slots[2].size".
    fieldPath_ = frame.path.empty() ? it.key() : frame.path + "." + it.key();
    Error("unknown field");
  }
}

void ContentReader::Error(const std::string& problem) {
  std::string at = where_;
  if (!fieldPath_.empty()) at += (at.empty() ? "" : ".") + fieldPath_;
  errors_.push_back(at + ": " + problem);
}

const Json* ContentReader::Take(const char* name) {
  // A list element has no key, so the value List left in element_ goes to the next field call
  // whatever name it passes. It is cleared at once, because the fields of a struct element must be
  // looked up by name in the struct's own frame.
  if (element_) {
    const Json* v = element_;
    element_ = nullptr;
    fieldPath_ = elementPath_;
    return v;
  }
  Frame& f = frames_.back();
  if (!f.object) return nullptr;
  auto it = f.object->find(name);
  if (it == f.object->end()) return nullptr;
  // Marked as used before the caller checks the type, so a value of the wrong type is not reported
  // a second time as an unknown field.
  f.used.push_back(name);
  fieldPath_ = f.path.empty() ? std::string(name) : f.path + "." + name;
  return &*it;
}

void ContentReader::Bool(const char* name, bool& v) {
  const Json* j = Take(name);
  if (!j) return;
  if (!j->is_boolean()) return Error(std::string("expected true or false, got ") + KindOf(*j));
  v = j->get<bool>();
}

void ContentReader::Int(const char* name, int& v) {
  const Json* j = Take(name);
  if (!j) return;
  // is_number_integer is true for unsigned values as well. They are kept out of this branch, since
  // one above the int64_t range could turn negative here and pass the test.
  if (j->is_number_integer() && !j->is_number_unsigned()) {
    int64_t i = j->get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
      return Error("integer out of range");
    v = static_cast<int>(i);
    return;
  }
  if (j->is_number_unsigned()) {
    uint64_t u = j->get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int>::max()))
      return Error("integer out of range");
    v = static_cast<int>(u);
    return;
  }
  if (j->is_number_float()) {
    double d = j->get<double>();
    // A float without a fraction is accepted: 3.0 reads as 3, while 3.5 is an error. The range is
    // tested before the cast, because casting a double that does not fit an int is undefined.
    if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int>::min() &&
        d <= std::numeric_limits<int>::max()) {
      v = static_cast<int>(d);
      return;
    }
    return Error("expected an integer, got " + j->dump());
  }
  Error(std::string("expected an integer, got ") + KindOf(*j));
}

void ContentReader::Float(const char* name, float& v) {
  const Json* j = Take(name);
  if (!j) return;
  float f;
  // Wrapped in a one-element array so that a single float passes the same finite and range checks
  // as a vector's numbers.
  if (!ReadNumbers(Json::array({*j}), &f, 1))
    return Error(std::string("expected a number, got ") +
                 (j->is_number() ? "one out of range" : KindOf(*j)));
  v = f;
}

void ContentReader::String(const char* name, std::string& v) {
  const Json* j = Take(name);
  if (!j) return;
  if (!j->is_string()) return Error(std::string("expected a string, got ") + KindOf(*j));
  v = j->get<std::string>();
}

// On failure the first elements of `out` may already be written, so callers read into a temporary
// and copy it to the field only on true.
bool ContentReader::ReadNumbers(const Json& value, float* out, size_t n) {
  if (!value.is_array() || value.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    const Json& e = value[i];
    if (!e.is_number()) return false;
    double d = e.get<double>();
    // Tested as a double, before narrowing: 1e39 is finite here but does not fit a float.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out[i] = static_cast<float>(d);
  }
  return true;
}

template <size_t N, class V>
void ContentReader::ReadVector(const char* name, V& v, const char* what) {
  const Json* j = Take(name);
  if (!j) return;
  float f[4] = {0, 0, 0, 1};
  if (ReadNumbers(*j, f, N)) {
    for (size_t i = 0; i < N; ++i) v[static_cast<int>(i)] = f[i];
    return;
  }
  // A colour may leave out its alpha.
  if constexpr (N == 4)
    if (ReadNumbers(*j, f, 3)) {
      // [1, 0, 0] fails the size test for four numbers, passes it for three and gives (1, 0, 0,
      // 1).
      for (int i = 0; i < 3; ++i) v[i] = f[i];
      v[3] = 1.0f;
      return;
    }
  Error(std::string("expected ") + what + ", got " + (j->is_array() ? j->dump() : KindOf(*j)));
}

void ContentReader::Vec2(const char* name, glm::vec2& v) {
  ReadVector<2>(name, v, "[x, y]");
}
void ContentReader::Vec3(const char* name, glm::vec3& v) {
  ReadVector<3>(name, v, "[x, y, z]");
}
void ContentReader::Vec4(const char* name, glm::vec4& v) {
  ReadVector<4>(name, v, "[x, y, z, w] or a colour [r, g, b, a]");
}

glm::quat ContentReader::EulerDegrees(const glm::vec3& degrees) {
  // glm's constructor from Euler angles takes radians.
  return glm::normalize(glm::quat(glm::radians(degrees)));
}

void ContentReader::Quat(const char* name, glm::quat& v) {
  glm::vec3 e(0.0f);
  const Json* j = Take(name);
  if (!j) return;
  if (!ReadNumbers(*j, &e.x, 3))
    return Error(std::string("expected Euler degrees [x, y, z], got ") +
                 (j->is_array() ? j->dump() : KindOf(*j)));
  v = EulerDegrees(e);
}

void ContentReader::Ref(const char* name, const RefSlot& slot) {
  const Json* j = Take(name);
  if (!j) return;
  pending_.Forget(owner_, fieldPath_, false);  // this read decides the field
  if (j->is_null()) {
    slot.set(slot.field, nullptr);
    return;
  }
  if (!j->is_string())
    return Error(std::string("expected a reference (\"@Path\", \"asset:Name\", "
                             "\"template:Name\" or null), got ") +
                 KindOf(*j));
  std::string at = where_ + (fieldPath_.empty() ? "" : "." + fieldPath_);
  // The path relative to the owner is what Forget matches against; `at` puts where_ in front of it
  // and serves only for messages.
  pending_.Add(owner_, fieldPath_, PendingRef{slot, j->get<std::string>(), std::move(at)});
}

void ContentReader::Handler(const char* name, HandlerRef& v) {
  const Json* j = Take(name);
  if (!j) return;
  // Done before the value is looked at, so that null also cancels what an earlier read left.
  // Otherwise the later pass would bind the old handler over it.
  pending_.Forget(owner_, fieldPath_, false);
  if (j->is_null()) {
    v = HandlerRef{};
    return;
  }
  if (!j->is_string())
    return Error(std::string("expected a handler \"@Path:TypeName.Method\" or null, got ") +
                 KindOf(*j));
  // The text stays in the handler after it is bound, and ContentWriter::Handler writes the field
  // from it.
  v.target = j->get<std::string>();
  std::string at = where_ + (fieldPath_.empty() ? "" : "." + fieldPath_);
  pending_.Add(owner_, fieldPath_, PendingHandler{&v, v.target, std::move(at)});
}

void ContentReader::List(const char* name, const ListSlot& slot) {
  const Json* j = Take(name);
  if (!j) return;
  if (!j->is_array()) return Error(std::string("expected a list, got ") + KindOf(*j));
  // Copied because the element calls below overwrite fieldPath_.
  std::string base = fieldPath_;
  pending_.Forget(owner_, base, true);  // the resize frees what an earlier read pointed into
  slot.resize(slot.field, j->size());
  for (size_t i = 0; i < j->size(); ++i) {
    element_ = &(*j)[i];
    elementPath_ = base + "[" + std::to_string(i) + "]";
    slot.element(slot.field, i, *this, name);
    // Drops a value that the element callback did not take, so that it cannot answer the next
    // field call.
    element_ = nullptr;
  }
}

void ContentReader::Struct(const char* name, const StructSlot& slot) {
  const Json* j = Take(name);
  if (!j) return;
  if (!j->is_object()) return Error(std::string("expected an object, got ") + KindOf(*j));
  frames_.push_back(Frame{j, fieldPath_, {}});
  slot.reflect(slot.field, *this);
  Frame done = std::move(frames_.back());
  frames_.pop_back();
  // Finish looks only at the top frame, so a nested object has its stray keys checked here, once
  // its own reflect has taken what it knows.
  CheckUnknown(done);
}

}  // namespace hw
