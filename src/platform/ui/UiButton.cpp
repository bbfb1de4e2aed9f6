#include "platform/ui/UiButton.h"

#include <deque>

#include "platform/engine/AssetStore.h"
#include "platform/engine/Contain.h"
#include "platform/engine/Game.h"
#include "platform/render/AudioClip.h"

namespace hw {

void RunUiHandlers(const Component& owner, const char* list,
                   const std::vector<HandlerRef>& handlers) {
  // The copy that runs goes into a buffer kept between presses, one per nesting depth (a
  // handler may press another button): after the first presses, a press copies into storage it
  // already has. A deque, so that a deeper buffer made later leaves the outer ones in place.
  thread_local std::deque<std::vector<HandlerRef>> buffers;
  thread_local size_t depth = 0;
  if (depth == buffers.size()) buffers.emplace_back();
  std::vector<HandlerRef>& run = buffers[depth];
  const size_t count = handlers.size();
  if (run.size() < count) run.resize(count);
  for (size_t i = 0; i < count; ++i) run[i] = handlers[i];
  struct Leave {  // also when a handler's failure is not an exception we catch
    std::vector<HandlerRef>& run;
    size_t count;
    ~Leave() {
      // the copies let go of their targets and calls; their names keep their storage
      for (size_t i = 0; i < count; ++i) {
        run[i].component = nullptr;
        run[i].method = nullptr;
      }
      --depth;
    }
  } leave{run, count};
  ++depth;
  for (size_t i = 0; i < count; ++i) {
    const HandlerRef& h = run[i];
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
