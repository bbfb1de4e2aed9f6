#pragma once
#include <functional>

namespace hw {

class Asset;
class Fields;

// Copies designer-set fields between two instances of one class through their shared Reflect
// description: values, lists and records deeply; references and handlers to the same pointees,
// unless `redirect` maps them. The one field copier of the engine: Scene::Instantiate (through
// ObjectCloner, which redirects references into the copied tree) and the per-Animator copies of
// state behaviours use it.
//
// Both instances must visit the same fields in the same order (asserted in debug builds); a
// field the source did not visit keeps the target's value.
class FieldCopy {
 public:
  // Maps a referenced object or component (never an asset) to the one the copy refers to.
  using Redirect = std::function<void*(void* original)>;

  // `reflectFrom` and `reflectTo` call the two instances' Reflect with the visitor given.
  static void Copy(const std::function<void(Fields&)>& reflectFrom,
                   const std::function<void(Fields&)>& reflectTo, const Redirect& redirect = {});
  static void Copy(Asset& from, Asset& to);  // `to` must be of from's class
};

}  // namespace hw
