#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

class Canvas;

// Placement of an interface element inside its parent's rectangle (or the canvas), in canvas
// units. `anchorMin` and `anchorMax` are fractions of the parent rectangle; equal anchors pin
// the element to a point, different ones stretch it. The element's size is the anchors' span
// plus `sizeDelta`; its `pivot` (a fraction of its own size) sits at the anchors' pivot-point
// plus `anchoredPosition`. The object's Transform adds its local rotation about z and its local
// scale (x, y) around the pivot, for children too; its local position is not used.
// An object without a RectTransform passes its parent's rectangle on; a Canvas starts a new one.
//
// Placement is computed on demand and kept until one of its inputs changes: a setter below (on
// the element or an ancestor), the Transform's local rotation or scale (its own or an
// ancestor's), a new parent, the screen size, or the canvas's SetReferenceResolution. The
// fields are written through the setters (and by Reflect, when loading or copying); a setter
// given the value the field already holds changes nothing.
//
// Layout components (RowLayout) place the children of their element. They ask
// ConsumeLayoutChange() once a frame and lay out again only when it answers true.
class RectTransform : public Component {
  HW_COMPONENT(RectTransform)
 public:
  void Reflect(Fields& fields) override;
  void OnEnable() override;   // shown: the parent's layout takes this element in again
  void OnDisable() override;  // hidden or destroyed: the parent's layout closes the gap

  struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    bool Contains(const glm::vec2& p) const {
      return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
  };

  // geometry
  Rect LocalRect() const;  // in the element's own space: the pivot is (0, 0)
  glm::vec2 Size() const { return LocalRect().size; }
  glm::mat3 CanvasMatrix() const;    // own space to canvas units
  glm::vec2 CanvasPosition() const;  // the pivot, in canvas units
  glm::vec2 ScreenPosition() const;  // the pivot, in screen pixels
  // Moves `anchoredPosition` so that the pivot lands on a screen point.
  void SetScreenPosition(const glm::vec2& screen);
  bool ContainsScreenPoint(const glm::vec2& screen) const;

  // placement
  const glm::vec2& Pivot() const { return pivot_; }
  const glm::vec2& AnchoredPosition() const { return anchoredPosition_; }
  const glm::vec2& SizeDelta() const { return sizeDelta_; }
  void SetAnchorMax(const glm::vec2& a) { SetAnchors(anchorMin_, a); }
  void SetAnchors(const glm::vec2& min, const glm::vec2& max);
  void SetPivot(const glm::vec2& p);
  void SetAnchoredPosition(const glm::vec2& p);
  void SetSizeDelta(const glm::vec2& s);

  // The frame an object's children are placed in: the rectangle in the object's own space and
  // the matrix from that space to canvas units. For a Canvas the whole canvas, bottom-left
  // origin; for other objects without a RectTransform their parent's frame.
  struct Frame {
    Rect rect;
    glm::mat3 toCanvas{1.0f};
    float scale = 1.0f;  // screen pixels per canvas unit
  };
  static Frame FrameOf(const GameObject& object);  // the kept placement where there is one
  // The frame of `object` given its parent's frame, computed afresh (for walks from the canvas
  // down that place every element anyway, such as drawing).
  static Frame Place(const Frame& parentFrame, const GameObject& object);
  const Frame& GetFrame() const;  // this element's kept placement, brought up to date

  // layout
  // True once after the children of this element need placing again: a child came or left
  // (SetParent, destroy), was shown or hidden, changed its size or pivot, its LayoutElement or
  // its text; or this element's own size changed. A layout component calls it once a frame and
  // lays out when it answers true, and once more at the end of its own layout, so that what the
  // layout set itself is not taken for a change.
  bool ConsumeLayoutChange();
  // Tells the layout of `object`'s parent (if that parent has a RectTransform) that one of its
  // children changed what the layout reads (LayoutElement, UiText).
  static void ChildLayoutChanged(const GameObject& object);
  uint32_t PlacementCount() const { return placements_; }  // frames computed so far

 private:
  friend class Canvas;
  void Invalidate();  // this element and the elements below it are placed afresh when read
  static void InvalidateBelow(const Transform& t);  // down to a nested canvas
  void TellParentLayout() const;

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 anchoredPosition_{0.0f};
  glm::vec2 sizeDelta_{100.0f};

  mutable Frame frame_;
  mutable bool placed_ = false;
  mutable uint32_t placedVersion_ = 0;  // the Transform's Version() the frame was computed at
  mutable glm::ivec2 placedScreen_{0};
  mutable uint32_t placements_ = 0;
  bool childrenChanged_ = true;
  uint32_t laidOutChildList_ = 0;
  glm::vec2 laidOutSize_{-1.0f};
};

}  // namespace hw
