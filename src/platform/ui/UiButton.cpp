/*
 * Keeps the pressed state of a button between PointerDown and PointerUp and runs the handler lists
 * from copies, so that a handler can change a list while it is being run.
 */
#include "platform/ui/UiButton.h"

namespace hw {

HW_DEFINE_COMPONENT(UiButton)

void UiButton::Reflect(Fields& f) {
  f("onPointerDown", onPointerDown);
  f("onPointerUp", onPointerUp);
  f("onClick", onClick);
  f("interactable", interactable);
  f("pressedScale", pressedScale);
  f("pressedTint", pressedTint);
}

void UiButton::OnDisable() {
  pressed_ = false;
}

void UiButton::PointerDown() {
  pressed_ = true;
  const std::vector<HandlerRef> handlers = onPointerDown;  // a handler may rewire the button
  for (const HandlerRef& h : handlers) h();
}

void UiButton::PointerUp(bool over) {
  // OnDisable clears the flag, so a button disabled during the press gets neither onPointerUp nor
  // onClick.
  if (!pressed_) return;
  pressed_ = false;
  const std::vector<HandlerRef> up = onPointerUp;
  for (const HandlerRef& h : up) h();
  // Tested after the onPointerUp handlers, so one that turns the button off also stops the click.
  if (!over || !interactable || !IsActiveAndEnabled()) return;
  const std::vector<HandlerRef> click = onClick;
  for (const HandlerRef& h : click) h();
}

}  // namespace hw
