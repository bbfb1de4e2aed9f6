#pragma once

namespace hw {

// Class-level operations act on the current scene's managers (their `Instance`). Using one while
// the manager, or the asset it should hold, is missing is a content fault: it throws
// std::logic_error naming what is missing rather than reading through an empty reference.
[[noreturn]] void ThrowMissingInstance(const char* what, const char* missing);

template <class T>
T& RequireInstance(T* instance, const char* what, const char* missing) {
  if (!instance) ThrowMissingInstance(what, missing);
  return *instance;
}

}  // namespace hw
