/*
 * Turns a reflected record into compact JSON text and back by passing a Fields visitor to the
 * record's own reflect function. WriteFields builds an ordered JSON tree with JsonWriter and dumps
 * it; ReadFields parses the text, insists on an object at the root and lets JsonReader fill the
 * members. Both visitors share a scheme: object_ is the JSON object whose members are found by
 * name, element_ is a pending list entry that stands in for the next lookup, and path_ is the
 * prefix for messages. Both keep just the first error; after it the writer still completes the
 * text, while the reader assigns no more values.
 */
#include "platform/content/JsonRecord.h"

#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/Reflect.h"
#include "platform/services/ShortestDecimal.h"

namespace hw {

namespace {

using Json = nlohmann::ordered_json;

std::string Dump(const Json& j) {
  // Indent -1 gives a single line. The replace handler turns invalid UTF-8 into U+FFFD, where the
  // default strict handler would throw.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Writes the visited members into `object_`; a list entry or nested record being visited goes
// to `element_` instead of a named member.
class JsonWriter : public Fields {
 public:
  explicit JsonWriter(Json& root) : object_(&root) {}

  void Bool(const char* name, bool& v) override { Slot(name) = v; }
  void Int(const char* name, int& v) override { Slot(name) = v; }
  void Float(const char* name, float& v) override {
    // The path is taken before Slot, because Slot clears element_ and Member would then append the
    // name again: entry "sizes[2]" would be reported as "sizes[2].sizes".
    std::string where = Member(name);
    Json& slot = Slot(name);
    // On a non-finite value the slot is left as it was created, which is null.
    if (std::isfinite(v))
      slot = ShortestDecimal(v);
    else
      Error(where, "is not a finite number");
  }
  void String(const char* name, std::string& v) override { Slot(name) = v; }
  void Vec2(const char* name, glm::vec2& v) override { Numbers(name, &v.x, 2); }
  void Vec3(const char* name, glm::vec3& v) override { Numbers(name, &v.x, 3); }
  void Vec4(const char* name, glm::vec4& v) override { Numbers(name, &v.x, 4); }
  void Quat(const char* name, glm::quat& v) override {
    // Rounded to 1e-4 degrees, so that 30 degrees reads 30.0 rather than 30.000002.
    glm::vec3 euler = glm::round(glm::degrees(glm::eulerAngles(v)) * 1e4f) / 1e4f;
    Numbers(name, &euler.x, 3);
  }
  void Ref(const char* name, const RefSlot&) override { NotPlain(name, "a reference"); }
  void Handler(const char* name, HandlerRef&) override { NotPlain(name, "a handler"); }
  void List(const char* name, const ListSlot& slot) override {
    std::string where = Member(name);
    Json& list = Slot(name);
    list = Json::array();
    size_t n = slot.size(slot.field);
    // All entries exist before the first is visited, so the array does not grow while element_, or
    // an object_ inside an entry, points into it.
    for (size_t i = 0; i < n; ++i) list.push_back(nullptr);
    std::string saved = path_;
    for (size_t i = 0; i < n; ++i) {
      path_ = where + "[" + std::to_string(i) + "]";
      element_ = &list[i];
      slot.element(slot.field, i, *this, name);
    }
    path_ = saved;
  }
  void Struct(const char* name, const StructSlot& slot) override {
    std::string where = Member(name);
    Json& record = Slot(name);
    record = Json::object();
    // ordered_json keeps members in a vector, so `record` stays valid only while the enclosing
    // object gains no member. That holds here, since object_ sends the nested members into
    // `record` until it is restored.
    Json* savedObject = object_;
    std::string savedPath = path_;
    object_ = &record;
    path_ = where;
    slot.reflect(slot.field, *this);
    object_ = savedObject;
    path_ = savedPath;
  }

  std::string error;

 private:
  std::string Member(const char* name) const {
    // With an entry pending, path_ already names it ("steps[0]"). Otherwise the name is appended,
    // so a member of that entry becomes "steps[0].delay".
    if (element_) return path_;
    return path_.empty() ? name : path_ + "." + name;
  }
  // Hands out the pending list entry once, then falls back to named members. A missing name is
  // appended as null, which is what keeps the text in Reflect order.
  Json& Slot(const char* name) {
    if (Json* e = element_) {
      element_ = nullptr;
      return *e;
    }
    return (*object_)[name];
  }
  void Numbers(const char* name, const float* v, int n) {
    std::string where = Member(name);
    Json& slot = Slot(name);
    slot = Json::array();
    for (int i = 0; i < n; ++i) {
      if (!std::isfinite(v[i])) {
        // Drops the numbers written so far: for (1, NaN, 2) the slot holds [1] when the second
        // number fails, and becomes null rather than a short array.
        slot = nullptr;
        Error(where, "is not a finite number");
        return;
      }
      slot.push_back(ShortestDecimal(v[i]));
    }
  }
  void NotPlain(const char* name, const char* what) {
    std::string where = Member(name);
    Slot(name) = nullptr;
    Error(where, std::string("is ") + what + ", which a plain record cannot hold");
  }
  void Error(const std::string& where, const std::string& what) {
    if (error.empty()) error = where + ": " + what;
  }

  Json* object_;
  Json* element_ = nullptr;
  std::string path_;
};

// Reads the visited members from `object_` (a list entry or nested record from `element_`);
// stops at the first error, the caller then drops the half-read copy.
class JsonReader : public Fields {
 public:
  explicit JsonReader(const Json& root) : object_(&root) {}

  void Bool(const char* name, bool& v) override {
    std::string where;
    if (const Json* j = Take(name, &where)) {
      if (j->is_boolean())
        v = j->get<bool>();
      else
        Expected(where, "true or false", *j);
    }
  }
  void Int(const char* name, int& v) override {
    std::string where;
    if (const Json* j = Take(name, &where)) {
      // The parser stores non-negative integers as unsigned and negative ones as signed, and
      // is_number_integer accepts both. The second branch must exclude unsigned values, since
      // 18446744073709551615 read as int64 would wrap to -1 and pass the range test. A number
      // written as 3.0 is a float and is refused.
      if (j->is_number_unsigned() && j->get<std::uint64_t>() <= INT_MAX)
        v = static_cast<int>(j->get<std::uint64_t>());
      else if (j->is_number_integer() && !j->is_number_unsigned() &&
               j->get<std::int64_t>() >= INT_MIN && j->get<std::int64_t>() <= INT_MAX)
        v = static_cast<int>(j->get<std::int64_t>());
      else
        Expected(where, "an integer from -2147483648 to 2147483647", *j);
    }
  }
  void Float(const char* name, float& v) override {
    std::string where;
    if (const Json* j = Take(name, &where)) ToFloat(where, *j, &v);
  }
  void String(const char* name, std::string& v) override {
    std::string where;
    if (const Json* j = Take(name, &where)) {
      if (j->is_string())
        v = j->get<std::string>();
      else
        Expected(where, "a string", *j);
    }
  }
  void Vec2(const char* name, glm::vec2& v) override { Numbers(name, &v.x, 2); }
  void Vec3(const char* name, glm::vec3& v) override { Numbers(name, &v.x, 3); }
  void Vec4(const char* name, glm::vec4& v) override { Numbers(name, &v.x, 4); }
  void Quat(const char* name, glm::quat& v) override {
    glm::vec3 euler = glm::degrees(glm::eulerAngles(v));
    // Assigned only when all three angles were read, so a missing or bad member keeps the exact
    // quaternion instead of one that went through Euler angles.
    if (Numbers(name, &euler.x, 3)) v = glm::quat(glm::radians(euler));
  }
  void Ref(const char* name, const RefSlot&) override { NotPlain(name, "a reference"); }
  void Handler(const char* name, HandlerRef&) override { NotPlain(name, "a handler"); }
  void List(const char* name, const ListSlot& slot) override {
    std::string where;
    const Json* j = Take(name, &where);
    if (!j) return;
    if (!j->is_array()) return Expected(where, "an array", *j);
    // An empty array empties the list, while a missing member returned above and keeps it. An
    // entry record that lacks a member keeps whatever the resize left in it.
    slot.resize(slot.field, j->size());
    std::string saved = path_;
    for (size_t i = 0; i < j->size() && error.empty(); ++i) {
      path_ = where + "[" + std::to_string(i) + "]";
      element_ = &(*j)[i];
      slot.element(slot.field, i, *this, name);
    }
    path_ = saved;
  }
  void Struct(const char* name, const StructSlot& slot) override {
    std::string where;
    const Json* j = Take(name, &where);
    if (!j) return;
    if (!j->is_object()) return Expected(where, "an object", *j);
    const Json* savedObject = object_;
    std::string savedPath = path_;
    object_ = j;
    path_ = where;
    slot.reflect(slot.field, *this);
    object_ = savedObject;
    path_ = savedPath;
  }

  std::string error;

 private:
  // The JSON of the member being visited, or null when the text lacks it or reading has
  // already failed.
  const Json* Take(const char* name, std::string* where) {
    // The entry is consumed even after an error. `where` is filled on every path, including those
    // returning null, because NotPlain uses it without looking at the result.
    if (const Json* e = element_) {
      element_ = nullptr;
      *where = path_;
      return error.empty() ? e : nullptr;
    }
    *where = path_.empty() ? name : path_ + "." + name;
    if (!error.empty()) return nullptr;
    // A JSON null counts as present, so it ends in a type error, not in keeping the current value.
    // A float that was written as null therefore does not read back.
    auto it = object_->find(name);
    return it == object_->end() ? nullptr : &*it;
  }
  bool ToFloat(const std::string& where, const Json& j, float* v) {
    if (!j.is_number()) {
      Expected(where, "a number", j);
      return false;
    }
    double d = j.get<double>();
    // The bound is the largest finite float, written as a double; a cast from beyond it would not
    // fit. 1e39 is refused, while 0.1 is accepted and rounded to the nearest float. Integers pass
    // as well, so 3 reads as 3.0.
    if (!std::isfinite(d) || std::fabs(d) > 3.4028234663852886e38) {
      Expected(where, "a number in the float range", j);
      return false;
    }
    *v = static_cast<float>(d);
    return true;
  }
  bool Numbers(const char* name, float* v, int n) {
    std::string where;
    const Json* j = Take(name, &where);
    if (!j) return false;
    if (!j->is_array() || j->size() != static_cast<size_t>(n)) {
      Expected(where, "an array of " + std::to_string(n) + " numbers", *j);
      return false;
    }
    // Holds the longest vector, Vec4. Values reach `v` only once all have converted, so [1, "a",
    // 3] leaves the member untouched.
    float read[4];
    for (int i = 0; i < n; ++i)
      if (!ToFloat(where + "[" + std::to_string(i) + "]", (*j)[i], &read[i])) return false;
    for (int i = 0; i < n; ++i) v[i] = read[i];
    return true;
  }
  void NotPlain(const char* name, const char* what) {
    std::string where;
    // Called for the path alone: the field is an error by its kind, even when the text has no such
    // member.
    Take(name, &where);
    if (error.empty())
      error = where + ": is " + std::string(what) + ", which a plain record cannot hold";
  }
  void Expected(const std::string& where, const std::string& what, const Json& found) {
    if (!error.empty()) return;
    std::string text = Dump(found);
    // Keeps messages short: a longer value is cut to 37 characters plus three dots, 40 in total.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    error = where + ": expected " + what + ", found " + text;
  }

  const Json* object_;
  const Json* element_ = nullptr;
  std::string path_;
};

// Only to learn where a text stops being JSON.
class ParseErrorFinder : public nlohmann::json_sax<Json> {
 public:
  // Returning true tells the parser to go on, so the values are skipped until parse_error is
  // reached.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& ex) override {
    message = ex.what();
    size_t close = message.find("] ");
    if (message.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      message = message.substr(close + 2);
    return false;
  }
  std::string message;
};

}  // namespace

std::string JsonRecord::WriteFields(const std::function<void(Fields&)>& reflect,
                                    std::string* error) {
  Json root = Json::object();
  JsonWriter writer(root);
  reflect(writer);
  if (error) *error = writer.error;
  return Dump(root);
}

bool JsonRecord::ReadFields(const std::string& text, const std::function<void(Fields&)>& reflect,
                            std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  // With exceptions off, bad text yields a discarded value that carries no message. The text is
  // therefore parsed a second time with ParseErrorFinder, at a cost paid only on failure.
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    ParseErrorFinder finder;
    Json::sax_parse(text, &finder);
    *error = "not valid JSON: " + (finder.message.empty() ? "parse error" : finder.message);
    return false;
  }
  // Reached by valid JSON of another kind, such as [1] or 3, which has no members to look up.
  if (!root.is_object()) {
    std::string found = Dump(root);
    if (found.size() > 40) found = found.substr(0, 37) + "...";
    *error = "expected a JSON object, found " + found;
    return false;
  }
  // The reader keeps pointers into `root`, so `root` must outlive it.
  JsonReader reader(root);
  reflect(reader);
  *error = reader.error;
  return reader.error.empty();
}

}  // namespace hw
