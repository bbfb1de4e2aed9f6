/*
 * Runs the press and release handler lists, letting a release through only after a press.
 */
#include "platform/ui/InputSurface.h"

namespace hw {

HW_DEFINE_COMPONENT(InputSurface)

void InputSurface::Reflect(Fields& f) {
  f("onPointerDown", onPointerDown);
  f("onPointerUp", onPointerUp);
  f("fullScreen", fullScreen);
}

void InputSurface::PointerDown() {
  pressed_ = true;
  // Iterates a copy, since a handler may change the list while it runs.
  const std::vector<HandlerRef> handlers = onPointerDown;
  for (const HandlerRef& h : handlers) h();
}

void InputSurface::PointerUp() {
  if (!pressed_) return;
  pressed_ = false;
  const std::vector<HandlerRef> handlers = onPointerUp;
  for (const HandlerRef& h : handlers) h();
}

}  // namespace hw
