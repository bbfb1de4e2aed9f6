#pragma once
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
class RectTransform : public Component {
  HW_COMPONENT(RectTransform)
 public:
  void Reflect(Fields& fields) override;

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
  Canvas* GetCanvas() const;  // the nearest canvas above (or on) this object, or null

  // placement
  void SetAnchoredPosition(const glm::vec2& p) { anchoredPosition = p; }
  void SetSizeDelta(const glm::vec2& s) { sizeDelta = s; }
  void SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    anchorMin = min;
    anchorMax = max;
  }

  // The frame an object's children are placed in: the rectangle in the object's own space and
  // the matrix from that space to canvas units. For a Canvas the whole canvas, bottom-left
  // origin; for other objects without a RectTransform their parent's frame.
  struct Frame {
    Rect rect;
    glm::mat3 toCanvas{1.0f};
    float scale = 1.0f;  // screen pixels per canvas unit
  };
  static Frame FrameOf(const GameObject& object);
  // The frame of `object` given its parent's frame (for walks from the canvas down).
  static Frame Place(const Frame& parentFrame, const GameObject& object);

  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};
};

}  // namespace hw
