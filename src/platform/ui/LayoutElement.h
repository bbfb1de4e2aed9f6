#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

class RectTransform;
class Transform;

// An entry's say in its parent's RowLayout: with `ignoreLayout` the row leaves it where it is
// and closes the gap. A change (SetIgnoreLayout, or the element coming or going) is told to the
// parent's layout.
class LayoutElement : public Component {
  HW_COMPONENT(LayoutElement)
 public:
  void Reflect(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;

  bool IgnoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool ignore);

 private:
  bool ignoreLayout_ = false;
};

// The children of `parent` that a layout places, in sibling order: active, with a
// RectTransform, and without a LayoutElement that ignores layout. `out` is cleared first.
void CollectLayoutEntries(const Transform& parent, std::vector<RectTransform*>& out);

}  // namespace hw
