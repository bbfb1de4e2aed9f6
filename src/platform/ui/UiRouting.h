#pragma once

namespace hw {

class Game;

// Delivers this frame's pointer edges (game.Input(): pointerPressed, pointerReleased,
// pointerPosition in screen pixels, (0, 0) bottom-left) to the interface of the active scene.
// Called by the input step (frame step 5) after the input state is filled.
//
//   press    the topmost active, interactable UiButton under the pointer gets PointerDown
//            (topmost: canvases in sortOrder, then hierarchy order, later above earlier; a
//            raycast-target image above a button hides it); else the topmost InputSurface under
//            the pointer that no raycast-target image covers (surfaces outside any canvas lie
//            below every canvas).
//   release  every button the router pressed and that is still pressed gets PointerUp (a click
//            when the pointer is still over it), then every surface it pressed, wherever the
//            pointer is. The router keeps what it pressed per scene, so a release walks no
//            scene; a press walks the scene only after its hierarchy changed
//            (Scene::HierarchyVersion), and allocates nothing once the scene has seen one.
// A press that arrives while something is still pressed (a lost release) first releases it.
// A press and a release in the same frame are delivered in that order.
void RouteUiInput(Game& game);

}  // namespace hw
