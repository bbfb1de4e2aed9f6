#include "platform/ui/UiButton.h"

#include "platform/engine/AssetStore.h"
#include "platform/engine/Contain.h"
#include "platform/engine/Game.h"
#include "platform/render/AudioClip.h"

namespace hw {

void RunUiHandlers(const Component& owner, const char* list, std::vector<HandlerRef> handlers) {
  for (const HandlerRef& h : handlers) {
    try {
      h();
    } catch (const std::exception& e) {
      ReportFailure(owner, (std::string(list) + " '" + h.target + "'").c_str(), e.what());
    } catch (...) {
      ReportFailure(owner, (std::string(list) + " '" + h.target + "'").c_str(),
                    "unknown exception");
    }
  }
}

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
  RunUiHandlers(*this, "onPointerDown", onPointerDown);
}

void UiButton::PointerUp(bool over) {
  if (!pressed_) return;
  pressed_ = false;
  RunUiHandlers(*this, "onPointerUp", onPointerUp);
  if (!over || !interactable || !IsActiveAndEnabled()) return;
  RunUiHandlers(*this, "onClick", onClick);
  AudioOut& audio = game().Audio();
  if (!audio.Muted() && game().Assets().Find<AudioClip>(kClickClip)) audio.Play(kClickClip);
}

}  // namespace hw
