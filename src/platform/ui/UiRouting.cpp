#include "platform/ui/UiRouting.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Game.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputSurface.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"

namespace hw {

namespace {

// What can take the pointer, in drawing order (bottom first).
struct Hit {
  // One of the three members is set in each entry.
  UiButton* button = nullptr;
  InputSurface* surface = nullptr;
  bool blocks = false;  // a raycast-target image
};

// The router's own lists, per scene, kept with their storage so that a press allocates nothing
// once the scene has seen one: what it pressed (the only things a release must reach) and the
// press's working lists.
struct Routing {
  std::vector<Ref<UiButton>> pressedButtons;
  std::vector<Ref<InputSurface>> pressedSurfaces;
  std::vector<Hit> hits;
  std::vector<Canvas*> canvases;
  // The scene's surfaces outside any canvas and its outermost canvases, active or not, in
  // hierarchy order, as the hierarchy stood at `version`: any change of it (an object made,
  // moved or destroyed, a component added or taken away) makes the next press walk again.
  uint64_t version = ~uint64_t(0);
  std::vector<InputSurface*> outsideSurfaces;
  std::vector<Canvas*> outerCanvases;
};

bool Under(const GameObject& o, const glm::vec2& p) {
  const auto* rt = o.GetComponent<RectTransform>();
  return rt && rt->ContainsScreenPoint(p);
}

// Appends to the hits already there, so the order in which canvases are passed in decides which
// lies on top.
void CollectHits(const GameObject& object, const glm::vec2& p, std::vector<Hit>& hits) {
  object.Visit(false, [&](const GameObject& o) {
    for (const auto& c : o.Components()) {
      if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
      if (auto* image = dynamic_cast<UiImage*>(c.get())) {
        if (image->raycastTarget && Under(o, p)) hits.push_back({nullptr, nullptr, true});
      } else if (auto* button = dynamic_cast<UiButton*>(c.get())) {
        if (button->Interactable() && Under(o, p)) hits.push_back({button, nullptr, false});
      } else if (auto* surface = dynamic_cast<InputSurface*>(c.get())) {
        if (surface->fullScreen || Under(o, p)) hits.push_back({nullptr, surface, false});
      }
    }
    return true;
  });
}

// Of an active object, as of an inactive one: whether a canvas sits above it.
bool UnderACanvas(const GameObject& o) {
  const Transform* parent = o.transform().Parent();
  return parent && parent->gameObject().GetComponentInParent<Canvas>(true);
}

void Walk(Routing& routing, const Scene& scene) {
  routing.version = scene.HierarchyVersion();
  routing.outsideSurfaces.clear();
  routing.outerCanvases.clear();
  scene.ForEachObjectOfType<InputSurface>(true, [&](InputSurface& s) {
    if (!s.gameObject().GetComponentInParent<Canvas>(true)) routing.outsideSurfaces.push_back(&s);
  });
  scene.ForEachObjectOfType<Canvas>(true, [&](Canvas& c) {
    if (!UnderACanvas(c.gameObject())) routing.outerCanvases.push_back(&c);
  });
}

void Press(Routing& routing, Scene& scene, const glm::vec2& p) {
  // surfaces outside any canvas first (lowest), then the outermost canvases by sort order;
  // a canvas inside another is part of the outer one's tree
  if (routing.version != scene.HierarchyVersion()) Walk(routing, scene);
  std::vector<Hit>& hits = routing.hits;
  hits.clear();
  for (InputSurface* s : routing.outsideSurfaces)
    if (s->IsActiveAndEnabled()) hits.push_back({nullptr, s, false});
  std::vector<Canvas*>& canvases = routing.canvases;
  canvases.clear();
  for (Canvas* c : routing.outerCanvases)
    if (c->IsActiveAndEnabled()) canvases.push_back(c);
  // stable, by sort order: an insertion sort, for a handful of canvases and no working buffer
  for (size_t i = 1; i < canvases.size(); ++i)
    for (size_t j = i; j > 0 && canvases[j]->sortOrder < canvases[j - 1]->sortOrder; --j)
      std::swap(canvases[j], canvases[j - 1]);
  for (Canvas* c : canvases) CollectHits(c->gameObject(), p, hits);

  for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
    if (it->blocks) break;
    if (it->button) {
      routing.pressedButtons.emplace_back(it->button);
      it->button->PointerDown();
      return;
    }
  }
  for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
    if (it->blocks) return;
    if (it->surface) {
      routing.pressedSurfaces.emplace_back(it->surface);
      it->surface->PointerDown();
      return;
    }
  }
}

// The buttons first, then the surfaces, each in the order they were pressed; one destroyed
// since reads null and is skipped.
void Release(Routing& routing, const glm::vec2& p) {
  for (size_t i = 0; i < routing.pressedButtons.size(); ++i) {
    UiButton* b = routing.pressedButtons[i].get();
    if (b && b->Pressed())
      b->PointerUp(b->gameObject().ActiveInHierarchy() && Under(b->gameObject(), p));
  }
  routing.pressedButtons.clear();
  for (size_t i = 0; i < routing.pressedSurfaces.size(); ++i) {
    InputSurface* s = routing.pressedSurfaces[i].get();
    if (s && s->Pressed()) s->PointerUp();
  }
  routing.pressedSurfaces.clear();
}

}  // namespace

void RouteUiInput(Game& game) {
  const InputState& in = game.Input();
  if (!in.pointerPressed && !in.pointerReleased) return;
  Scene* scene = game.ActiveScene();
  if (!scene) return;
  Routing& routing = game.SceneState<Routing>();
  if (in.pointerPressed) {
    Release(routing, in.pointerPosition);  // a release that never came
    Press(routing, *scene, in.pointerPosition);
  }
  if (in.pointerReleased) Release(routing, in.pointerPosition);
}

}  // namespace hw
