/*
 * Pairs each surface's pointer-up handlers with an earlier pointer-down through one pressed flag.
 */
#include "platform/ui/InputSurface.h"

#include "platform/ui/UiButton.h"

namespace hw {

HW_DEFINE_COMPONENT(InputSurface)

void InputSurface::Reflect(Fields& f) {
  f("onPointerDown", onPointerDown);
  f("onPointerUp", onPointerUp);
  f("fullScreen", fullScreen);
}

void InputSurface::PointerDown() {
  pressed_ = true;
  RunUiHandlers(*this, "onPointerDown", onPointerDown);
}

void InputSurface::PointerUp() {
  if (!pressed_) return;
  // Cleared before the handlers run, so one that asks Pressed() gets false.
  pressed_ = false;
  RunUiHandlers(*this, "onPointerUp", onPointerUp);
}

}  // namespace hw
