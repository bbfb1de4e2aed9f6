/*
 * Works out where an element lies from its anchors, pivot and offsets within its parent's frame,
 * and caches the result. Changes only clear `placed_` here and on the elements below; the next
 * read goes through GetFrame, which gets the parent's frame from FrameOf, up to a canvas or the
 * root, and lets Place add this element's part. Apart from that, `childrenChanged_` tells a layout
 * on the parent object that its entries changed, until ConsumeLayoutChange takes it.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"

namespace hw {

HW_DEFINE_COMPONENT(RectTransform)

namespace {

// glm stores columns, so m[2] is the translation column.
glm::mat3 Translate2(const glm::vec2& t) {
  glm::mat3 m(1.0f);
  m[2] = glm::vec3(t, 1.0f);
  return m;
}

// Rotation about z (from where the local x axis turns) and scale in x and y.
glm::mat3 RotateScale2(const Transform& t) {
  const glm::vec3 x = t.LocalRotation() * glm::vec3(1, 0, 0);
  // A quarter turn about z takes the x axis to (0, 1, 0), and atan2(1, 0) gives 90 degrees.
  const float angle = std::atan2(x.y, x.x);
  const float c = std::cos(angle), s = std::sin(angle);
  const glm::vec3 scale = t.LocalScale();
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
  m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
  return m;
}

RectTransform::Frame CanvasFrame(const Canvas& canvas) {
  RectTransform::Frame f;
  f.rect = {glm::vec2(0.0f), canvas.CanvasSize()};
  f.scale = canvas.ScaleFactor();
  return f;
}

}  // namespace

void RectTransform::Reflect(Fields& f) {
  const glm::vec2 before[] = {anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_};
  f("anchorMin", anchorMin_);
  f("anchorMax", anchorMax_);
  f("pivot", pivot_);
  f("anchoredPosition", anchoredPosition_);
  f("sizeDelta", sizeDelta_);
  const glm::vec2 after[] = {anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_};
  if (!std::equal(std::begin(before), std::end(before), std::begin(after))) {
    Invalidate();  // written by a load or a copy
    TellParentLayout();
  }
}

void RectTransform::OnEnable() {
  TellParentLayout();
}

void RectTransform::OnDisable() {
  TellParentLayout();
}

// --- placement ------------------------------------------------------------------------

void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
  if (min == anchorMin_ && max == anchorMax_) return;
  anchorMin_ = min;
  anchorMax_ = max;
  Invalidate();  // a change of size reaches this element's layout through ConsumeLayoutChange
}

void RectTransform::SetPivot(const glm::vec2& p) {
  if (p == pivot_) return;
  pivot_ = p;
  Invalidate();
  // GridLayout works the pivot into anchoredPosition, so a new pivot makes its last placement
  // wrong.
  TellParentLayout();
}

// The parent's layout isn't told of a move, so a grid's child moved by hand stays there until the
// grid's next pass.
void RectTransform::SetAnchoredPosition(const glm::vec2& p) {
  if (p == anchoredPosition_) return;
  anchoredPosition_ = p;
  Invalidate();
}

void RectTransform::SetSizeDelta(const glm::vec2& s) {
  if (s == sizeDelta_) return;
  sizeDelta_ = s;
  Invalidate();
  TellParentLayout();
}

// The whole subtree is marked because each cached frame has the frames above it multiplied in.
void RectTransform::Invalidate() {
  placed_ = false;
  InvalidateBelow(transform());
}

void RectTransform::InvalidateBelow(const Transform& t) {
  for (const Transform* child : t.Children()) {
    const GameObject& o = child->gameObject();
    if (o.GetComponent<Canvas>()) continue;  // a nested canvas starts a frame of its own
    if (RectTransform* rt = o.GetComponent<RectTransform>()) rt->placed_ = false;
    // Goes on below objects without a RectTransform too, since FrameOf looks through them to the
    // frame above.
    InvalidateBelow(*child);
  }
}

// --- frames ---------------------------------------------------------------------------

RectTransform::Frame RectTransform::Place(const Frame& outer, const GameObject& object) {
  // A canvas takes nothing from the outer frame, nor from its own anchors, pivot or Transform.
  if (const auto* canvas = object.GetComponent<Canvas>()) return CanvasFrame(*canvas);
  const auto* rt = object.GetComponent<RectTransform>();
  if (!rt) return outer;
  const glm::vec2 aMin = outer.rect.min + rt->anchorMin_ * outer.rect.size;
  const glm::vec2 aMax = outer.rect.min + rt->anchorMax_ * outer.rect.size;
  // Equal anchors make sizeDelta the size itself; anchors 0 and 1 add it to the parent's size, so
  // a width of 720 with sizeDelta -40 gives 680.
  const glm::vec2 size = (aMax - aMin) + rt->sizeDelta_;
  const glm::vec2 pivotAt = aMin + (aMax - aMin) * rt->pivot_ + rt->anchoredPosition_;
  Frame own;
  // The local origin is the pivot, so rotation and scale act around it: a width of 680 with pivot
  // 0.5 runs from -340 to 340.
  own.rect = {-rt->pivot_ * size, size};
  // Applied from right to left: turn and scale around the pivot, move to the pivot's place in the
  // parent, then follow the parent to the canvas. Another order would turn or scale the offset as
  // well.
  own.toCanvas = outer.toCanvas * Translate2(pivotAt) * RotateScale2(object.transform());
  own.scale = outer.scale;
  return own;
}

RectTransform::Frame RectTransform::FrameOf(const GameObject& object) {
  // Asked before the canvas, so that a canvas object with a RectTransform also uses the cache;
  // Place still gives it the canvas frame.
  if (const auto* rt = object.GetComponent<RectTransform>()) return rt->GetFrame();
  if (const auto* canvas = object.GetComponent<Canvas>()) return CanvasFrame(*canvas);
  const Transform* parent = object.transform().Parent();
  // An object with neither hands on its parent's frame as it is, without its own rotation and
  // scale; past the root the default Frame stands in.
  return parent ? FrameOf(parent->gameObject()) : Frame{};
}

// The reference is to the cache itself, so a later placement changes what it shows.
const RectTransform::Frame& RectTransform::GetFrame() const {
  const Transform& t = transform();
  const glm::ivec2 screen = game().Input().screenSize;
  // A new screen size takes effect through this comparison, with no call to Invalidate.
  if (placed_ && placedVersion_ == t.Version() && placedScreen_ == screen) return frame_;
  const GameObject& o = gameObject();
  if (o.GetComponent<Canvas>()) {
    frame_ = Place(Frame{}, o);
  } else {
    const Transform* parent = t.Parent();
    frame_ = Place(parent ? FrameOf(parent->gameObject()) : Frame{}, o);
  }
  placed_ = true;
  placedVersion_ = t.Version();
  placedScreen_ = screen;
  ++placements_;
  return frame_;
}

// --- geometry -------------------------------------------------------------------------

RectTransform::Rect RectTransform::LocalRect() const {
  return GetFrame().rect;
}

glm::mat3 RectTransform::CanvasMatrix() const {
  return GetFrame().toCanvas;
}

glm::vec2 RectTransform::CanvasPosition() const {
  return glm::vec2(GetFrame().toCanvas[2]);
}

glm::vec2 RectTransform::ScreenPosition() const {
  const Frame& f = GetFrame();
  return glm::vec2(f.toCanvas[2]) * f.scale;
}

void RectTransform::SetScreenPosition(const glm::vec2& screen) {
  const Frame& f = GetFrame();
  const glm::vec2 target = screen / f.scale;
  const glm::vec2 now(f.toCanvas[2]);
  // the pivot moves with anchoredPosition through the parent's matrix
  const Transform* parent = transform().Parent();
  const glm::mat3 parentToCanvas =
      parent ? FrameOf(parent->gameObject()).toCanvas : glm::mat3(1.0f);
  // A third component of 0 makes this a direction, so the parent's translation drops out and only
  // its rotation and scale are undone: under a parent scaled by 2, a canvas distance of 30 becomes
  // 15.
  const glm::vec2 delta = glm::vec2(glm::inverse(parentToCanvas) * glm::vec3(target - now, 0.0f));
  SetAnchoredPosition(anchoredPosition_ + delta);
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& screen) const {
  const Frame& f = GetFrame();
  // Taking the point back to local space lets a plain rectangle test serve turned and scaled
  // elements. Here the third component is 1, as a point needs the translation undone too.
  const glm::vec3 local = glm::inverse(f.toCanvas) * glm::vec3(screen / f.scale, 1.0f);
  return f.rect.Contains(glm::vec2(local));
}

// --- layout ---------------------------------------------------------------------------

bool RectTransform::ConsumeLayoutChange() {
  // Size() places the element again if needed, so a stretch caused by an ancestor shows up here
  // too.
  const glm::vec2 size = Size();
  const uint32_t list = transform().ChildListVersion();
  const bool changed = childrenChanged_ || size != laidOutSize_ || list != laidOutChildList_;
  // Each change is reported once: a second caller would get false, so the answer belongs to the
  // layout on this object.
  childrenChanged_ = false;
  laidOutSize_ = size;
  laidOutChildList_ = list;
  return changed;
}

// Only the direct parent is told; if it has no RectTransform, the change is not recorded.
void RectTransform::ChildLayoutChanged(const GameObject& object) {
  const Transform* parent = object.transform().Parent();
  if (!parent) return;
  if (RectTransform* rt = parent->gameObject().GetComponent<RectTransform>())
    rt->childrenChanged_ = true;
}

void RectTransform::TellParentLayout() const {
  ChildLayoutChanged(gameObject());
}

}  // namespace hw
