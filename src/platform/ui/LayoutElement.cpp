/*
 * Reports changes in an entry's part in its parent's layout, and picks the children that a layout
 * places. No layout runs from here: ChildLayoutChanged sets a flag on the parent's RectTransform,
 * which ConsumeLayoutChange hands to the layout later.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"

namespace hw {

HW_DEFINE_COMPONENT(LayoutElement)

void LayoutElement::Reflect(Fields& f) {
  const bool before = ignoreLayout_;
  f("ignoreLayout", ignoreLayout_);
  // Reflect may write the field directly, past SetIgnoreLayout, so the value is compared to notice
  // a change.
  if (ignoreLayout_ != before) RectTransform::ChildLayoutChanged(gameObject());
}

void LayoutElement::OnEnable() {
  RectTransform::ChildLayoutChanged(gameObject());
}

void LayoutElement::OnDisable() {
  RectTransform::ChildLayoutChanged(gameObject());
}

void LayoutElement::SetIgnoreLayout(bool ignore) {
  if (ignore == ignoreLayout_) return;
  ignoreLayout_ = ignore;
  RectTransform::ChildLayoutChanged(gameObject());
}

void CollectLayoutEntries(const Transform& parent, std::vector<RectTransform*>& out) {
  out.clear();
  for (Transform* child : parent.Children()) {
    GameObject& o = child->gameObject();
    if (!o.ActiveSelf()) continue;
    auto* rt = o.GetComponent<RectTransform>();
    if (!rt) continue;
    if (auto* le = o.GetComponent<LayoutElement>(); le && le->IgnoreLayout()) continue;
    out.push_back(rt);
  }
}

}  // namespace hw
