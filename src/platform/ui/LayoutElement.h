#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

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

}  // namespace hw
