#pragma once
#include <functional>

namespace hw {

class Asset;
class Fields;

// Copies designer-set fields between two instances of one class through their shared Reflect
// description: values, lists and records deeply; references and handlers as they are (same
// pointees). Used for the per-Animator copies of state behaviours.
class ContentCopy {
 public:
  // `reflectFrom` and `reflectTo` call the two instances' Reflect with the visitor given.
  static void Copy(const std::function<void(Fields&)>& reflectFrom,
                   const std::function<void(Fields&)>& reflectTo);
  static void Copy(Asset& from, Asset& to);  // `to` must be of from's class
};

}  // namespace hw
