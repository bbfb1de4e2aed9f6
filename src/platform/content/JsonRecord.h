#pragma once
#include <functional>
#include <string>

namespace hw {

class Fields;

// JSON text of a plain record: any struct with `void Reflect(Fields&)` whose members are
// bools, ints (and enums), floats, strings, glm vectors, quaternions, lists of those and nested
// records. References and handlers have no place in a plain record and are reported as errors.
//
// Text form: one compact object (no spaces), members in Reflect order; floats as the shortest
// decimal that reads back to the same float; vectors as arrays; quaternions as Euler degrees
// [x, y, z] (rounded to 1e-4 degrees), as in content files; lists as arrays; nested records as
// objects. Reading ignores members the record does not list and keeps the current value of members
// the text lacks, so records written by an older or newer build still read.
class JsonRecord {
 public:
  // writing
  // The record's text. A reference, a handler or a non-finite float is written as null and
  // named in `error`; otherwise `error` is cleared.
  template <class R>
  static std::string Write(const R& record, std::string* error = nullptr) {
    // The writer only reads the members; Reflect is non-const because readers share it.
    R& fields = const_cast<R&>(record);
    return WriteFields([&fields](Fields& f) { fields.Reflect(f); }, error);
  }

  // reading
  // Fills `record` from `text`. On a text that does not parse, is not an object, or has a
  // member of the wrong type or range, returns false with `error` naming the member (nested
  // members as "outer.inner", list entries as "list[2]") and leaves `record` as it was.
  template <class R>
  static bool Read(const std::string& text, R& record, std::string* error) {
    R copy = record;
    if (!ReadFields(
            text, [&copy](Fields& f) { copy.Reflect(f); }, error))
      return false;
    record = std::move(copy);
    return true;
  }

 private:
  static std::string WriteFields(const std::function<void(Fields&)>& reflect, std::string* error);
  static bool ReadFields(const std::string& text, const std::function<void(Fields&)>& reflect,
                         std::string* error);
};

}  // namespace hw
