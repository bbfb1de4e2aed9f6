// The browser's device (frontend/Frontend.h): the page's canvas, a WebGL2 context, touch, mouse,
// keys, gamepads, focus and visibility through emscripten/html5.h, and Web Audio. The frames come
// from the browser's own frame loop (requestAnimationFrame), which app/PlayLoop installs; the
// browser shows the canvas when a frame's callback returns.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "frontend/Frontend.h"
#include "frontend/Renderer.h"
#include "frontend/web/WebAudio.h"
#include "frontend/web/WebDevice.h"
#include "platform/engine/Game.h"
#include "platform/services/PrimaryPointer.h"

// The canvas's top-left corner in the viewport's CSS pixels (it keeps inside the safe areas).
// clang-format off
EM_JS(double, hw_canvas_offset, (int top), {
  var r = Module.canvas.getBoundingClientRect();
  return top ? r.top : r.left;
});

// The page's own words for a browser without WebGL 2 (shell.html).
EM_JS(void, hw_show_no_webgl2, (), {
  haulwrightFail(haulwrightNoWebGl2);
});
// clang-format on

namespace hw::frontend {

namespace {
constexpr const char* kCanvas = "#canvas";
constexpr double kFrameCapSlack = 0.25;  // of a frame: a callback this early still runs one

// The standard gamepad layout's buttons (W3C Gamepad, "standard" mapping).
enum PadButton { kPadSouth = 0, kPadUp = 12, kPadDown = 13, kPadLeft = 14, kPadRight = 15 };

// Everything the page needs between frames; made once, kept for the page's life.
struct Page {
  Game* game = nullptr;
  std::unique_ptr<Renderer> renderer;
  WebAudio* audio = nullptr;  // owned by the game
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  PrimaryPointer pointer;
  bool keys[int(Key::Count)] = {};
  bool tapKey = false;  // Space or Enter
  glm::ivec2 framebuffer{1, 1};
  glm::dvec2 css{1, 1};        // the canvas's size in CSS pixels
  glm::dvec2 cssOrigin{0, 0};  // its top-left corner in the viewport
  double frameInterval = 0.0;  // ms between frames under a frame cap; 0: none
  double nextFrame = 0.0;      // when the next capped frame is due (emscripten_get_now)
  bool hidden = false;
  bool contextLost = false;
  bool pauseEnded = false;  // the next poll answers Paused once: the hidden time is not game time
};
Page* page = nullptr;

// The canvas's backing store follows its CSS size times the device pixel ratio: sharp on a
// phone, and again after a rotation or a resize.
void FitCanvas(Page& p) {
  double w = 0, h = 0;
  emscripten_get_element_css_size(kCanvas, &w, &h);
  const double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.25);
  p.css = {std::max(w, 1.0), std::max(h, 1.0)};
  p.cssOrigin = {hw_canvas_offset(0), hw_canvas_offset(1)};
  const glm::ivec2 size(std::max(1, int(std::lround(p.css.x * ratio))),
                        std::max(1, int(std::lround(p.css.y * ratio))));
  if (size != p.framebuffer) emscripten_set_canvas_element_size(kCanvas, size.x, size.y);
  p.framebuffer = size;
}

// CSS pixels from the canvas's top-left corner to framebuffer pixels from its bottom-left.
glm::vec2 ToFramebuffer(const Page& p, double x, double y) {
  const double sx = p.framebuffer.x / p.css.x, sy = p.framebuffer.y / p.css.y;
  return {float(x * sx), float(p.framebuffer.y - y * sy)};
}

void SetHidden(Page& p, bool hidden) {
  if (hidden == p.hidden) return;
  p.hidden = hidden;
  if (hidden) {
    p.pointer.Release();  // a touch the page lost is a release
    std::fill(std::begin(p.keys), std::end(p.keys), false);
    p.tapKey = false;
    if (p.audio) p.audio->Suspend();
  } else {
    p.pauseEnded = true;
    if (p.audio) p.audio->Resume();
  }
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
  Page& p = *page;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const glm::vec2 at = ToFramebuffer(p, double(t.targetX), double(t.targetY));
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        p.pointer.FingerDown(t.identifier, at);
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        p.pointer.FingerMove(t.identifier, at);
        break;
      case EMSCRIPTEN_EVENT_TOUCHEND:
        p.pointer.FingerUp(t.identifier, at);
        break;
      default:
        p.pointer.FingerCancel(t.identifier);
        break;
    }
  }
  // no scrolling, zooming, pull-to-refresh, nor mouse events made from touches (a cancel cannot
  // be prevented, and the browser says so when asked)
  return type != EMSCRIPTEN_EVENT_TOUCHCANCEL;
}

// Mouse events are taken on the window so that a release outside the canvas still counts; the
// canvas sits inside the viewport's safe areas, so client points are moved to its corner.
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
  Page& p = *page;
  const glm::vec2 at =
      ToFramebuffer(p, double(e->clientX) - p.cssOrigin.x, double(e->clientY) - p.cssOrigin.y);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    p.pointer.MouseMove(at);
    return EM_FALSE;
  }
  if (e->button != 0) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
    p.pointer.MouseDown(at);
  else
    p.pointer.MouseUp(at);
  return EM_FALSE;
}

// The driving keys (W A S D, the arrows) and the tap keys; the page does nothing else with
// them (no scrolling, no button pressed by Space).
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  static const struct {
    const char* code;
    Key key;
  } kKeys[] = {{"KeyW", Key::W},      {"KeyA", Key::A},      {"KeyS", Key::S},
               {"KeyD", Key::D},      {"ArrowUp", Key::W},   {"ArrowLeft", Key::A},
               {"ArrowDown", Key::S}, {"ArrowRight", Key::D}};
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  if (down && (e->ctrlKey || e->metaKey || e->altKey)) return EM_FALSE;  // the browser's keys
  for (const auto& k : kKeys)
    if (std::strcmp(e->code, k.code) == 0) {
      page->keys[int(k.key)] = down;
      return EM_TRUE;
    }
  for (const char* code : {"Space", "Enter", "NumpadEnter"})
    if (std::strcmp(e->code, code) == 0) {
      page->tapKey = down;
      return EM_TRUE;
    }
  return EM_FALSE;
}

// The gamepads' stick (the one pushed furthest; the D-pad over the left stick) and south button,
// through the Gamepad API; pads of the standard layout only, since the others' buttons and axes
// mean nothing known.
void ReadPads(InputState& input) {
  input.stick = glm::vec2(0.0f);
  bool tap = false;
  if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
    const int pads = emscripten_get_num_gamepads();
    for (int i = 0; i < pads; ++i) {
      EmscriptenGamepadEvent pad;
      if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected ||
          std::strcmp(pad.mapping, "standard") != 0)
        continue;
      auto button = [&pad](int b) {
        return b < pad.numButtons && pad.digitalButton[b] ? 1.0f : 0.0f;
      };
      tap = tap || button(kPadSouth) > 0.0f;
      glm::vec2 v(button(kPadRight) - button(kPadLeft), button(kPadUp) - button(kPadDown));
      if (v != glm::vec2(0.0f))
        v = glm::normalize(v);
      else if (pad.numAxes >= 2)  // the API's y axis points down the pad
        v = ShapeStick({float(pad.axis[0]), -float(pad.axis[1])});
      if (glm::length(v) > glm::length(input.stick)) input.stick = v;
    }
  }
  input.tapButton = page->tapKey || tap;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
  page->pointer.Release();
  std::fill(std::begin(page->keys), std::end(page->keys), false);
  page->tapKey = false;
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  SetHidden(*page, e->hidden);
  return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
  FitCanvas(*page);
  return EM_FALSE;
}

EM_BOOL OnOrientation(int, const EmscriptenOrientationChangeEvent*, void*) {
  FitCanvas(*page);
  return EM_FALSE;
}

bool MakeRenderer(Page& p, std::string* error) {
  p.renderer = std::make_unique<Renderer>();
  return p.renderer->Init(true, error);
}

// A phone may take the GPU from a page in the background: the game waits, and the renderer is
// made again when the context comes back.
EM_BOOL OnContextLost(int, const void*, void*) {
  Page& p = *page;
  p.contextLost = true;
  p.renderer.reset();  // its GL objects went with the context (deleting them now is silent)
  p.game->GetLog().Line("the WebGL context was lost; waiting for it to come back");
  return EM_TRUE;  // asks the browser to restore it
}

EM_BOOL OnContextRestored(int, const void*, void*) {
  Page& p = *page;
  std::string error;
  emscripten_webgl_make_context_current(p.context);
  if (!MakeRenderer(p, &error)) {
    p.game->GetLog().Line("renderer: " + error);
    return EM_TRUE;
  }
  p.contextLost = false;
  p.pauseEnded = true;
  return EM_TRUE;
}
}  // namespace

bool Init(Game& game, const DeviceOptions&) {
  Log& log = game.GetLog();
  if (page) {
    log.Line("the page runs one game");
    return false;
  }
  page = new Page();  // lives as long as the page: the browser calls back into it
  Page& p = *page;
  p.game = &game;

  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;  // an opaque canvas: cheaper to put on the screen
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;  // as the desktop window draws
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  FitCanvas(p);
  p.context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (p.context <= 0) {
    log.Line("this browser cannot draw the game: no WebGL2 context on the canvas");
    hw_show_no_webgl2();  // the reason the page shows, before the start's general one
    return false;
  }
  emscripten_webgl_make_context_current(p.context);
  std::string error;
  if (!MakeRenderer(p, &error)) {
    log.Line("renderer: " + error);
    return false;
  }
  auto audio = std::make_unique<WebAudio>(game.Assets(), log);
  p.audio = audio.get();
  game.SetAudio(std::move(audio));

  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_mousedown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnBlur);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
  emscripten_set_orientationchange_callback(nullptr, EM_FALSE, OnOrientation);
  emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, OnContextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_FALSE, OnContextRestored);

  EmscriptenVisibilityChangeEvent visibility;
  if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS &&
      visibility.hidden)
    SetHidden(p, true);  // opened in a background tab: wait until it is shown
  return true;
}

void Shutdown() {}  // the page's device lives as long as the page

DeviceState PollEvents() {
  Page& p = *page;  // the browser delivers events through the callbacks above
  FitCanvas(p);     // the safe areas can change without a resize event
  if (p.hidden || p.contextLost) return DeviceState::Paused;
  if (p.pauseEnded) {
    p.pauseEnded = false;
    p.nextFrame = 0.0;
    return DeviceState::Paused;
  }
  if (p.frameInterval > 0.0) {
    const double now = emscripten_get_now();
    if (now < p.nextFrame - kFrameCapSlack * p.frameInterval) return DeviceState::Paused;
    // due times keep their rhythm, but never pile up behind a slow stretch
    p.nextFrame = std::max(p.nextFrame + p.frameInterval, now);
  }
  return DeviceState::Running;
}

void FillInput(InputState& input) {
  Page& p = *page;
  p.pointer.Fill(input);
  std::copy(std::begin(p.keys), std::end(p.keys), std::begin(input.keys));
  ReadPads(input);
  input.screenSize = p.framebuffer;
}

void Draw(Game& game) {
  if (page->renderer) page->renderer->Render(game, page->framebuffer);
}

void Present() {}  // the browser shows the canvas when the frame's callback returns

void WaitWhilePaused(Game&) {}  // the browser keeps the last picture, and paces the calls

glm::ivec2 FramebufferSize() {
  return page ? page->framebuffer : glm::ivec2(0);
}

void SetFrameCap(int fps) {
  if (!page) return;
  page->frameInterval = fps > 0 ? 1000.0 / fps : 0.0;
  page->nextFrame = 0.0;
}

}  // namespace hw::frontend
