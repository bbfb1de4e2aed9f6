#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

// An entry's say in its parent's RowLayout: with `ignoreLayout` the row leaves it where it is
// and closes the gap.
class LayoutElement : public Component {
  HW_COMPONENT(LayoutElement)
 public:
  void Reflect(Fields& fields) override;

  bool IgnoreLayout() const { return ignoreLayout; }
  void SetIgnoreLayout(bool ignore) { ignoreLayout = ignore; }

  bool ignoreLayout = false;
};

}  // namespace hw
