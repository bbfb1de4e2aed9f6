#pragma once
#include "fields/TreeSkin.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

// Sits on the object that holds a tree's visuals (the one the tree shaker tilts).
class TreeSkinManager : public Component {
  HW_COMPONENT(TreeSkinManager)
 public:
  void Reflect(Fields& fields) override;

  TreeSkin* treeSkin() const { return _treeSkin; }

  Ref<TreeSkin> _treeSkin;
};

}  // namespace hw
