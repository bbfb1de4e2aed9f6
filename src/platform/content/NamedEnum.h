#pragma once
#include <cstddef>
#include <string>

#include "platform/engine/Reflect.h"

namespace hw {

// Content writes enum-like fields as lower-case names ("cube", "radial"); code keeps the enum.
// `names` lists the names in enum order. An unknown name leaves the value unchanged and sets
// `*unknown` (when given) so the owner can report it where it has a log.
template <class E, size_t N>
void NamedEnumField(Fields& fields, const char* name, E& value, const char* const (&names)[N],
                    std::string* unknown = nullptr) {
  const size_t index = static_cast<size_t>(value);
  std::string text = index < N ? names[index] : "";
  fields.String(name, text);
  for (size_t i = 0; i < N; ++i) {
    if (text == names[i]) {
      value = static_cast<E>(i);
      if (unknown) unknown->clear();
      return;
    }
  }
  if (unknown) *unknown = text;
}

}  // namespace hw
