#pragma once
#include <glm/glm.hpp>

namespace hw {

class RectTransform;
class Scene;

// Conversions between screen pixels ((0, 0) bottom-left, y up, as InputState has them), the
// world and interface elements, for putting one element where another one, or a thing in the
// world, is seen. Every canvas covers the whole screen, so a screen point means the same on
// every canvas whatever its reference resolution; the helpers work across canvases.

// The point of `rect`'s own space (its pivot at (0, 0), as LocalRect) that shows at `screen`.
// False, leaving `local` alone, when the element shows no area (a zero scale on the way).
bool ScreenToLocalPoint(const RectTransform& rect, const glm::vec2& screen, glm::vec2& local);

// Where `source`'s pivot shows, in the own space of `space` (an element of another canvas, or
// of the same one). False when `space` shows no area.
bool PivotInSpaceOf(const RectTransform& source, const RectTransform& space, glm::vec2& local);

// Moves `element` (through its anchoredPosition) so that its pivot shows where `target`'s
// pivot shows. Its anchors, size, rotation and scale stay. False, moving nothing, when the
// element's parent shows no area (a zero scale), where no position would do.
bool PlaceOver(RectTransform& element, const RectTransform& target);

// The screen point at which the scene's main camera (Camera::Main) shows `world`, for the
// game's current screen size; `screen.z` is the distance in front of the camera (negative:
// behind it, where x and y mean nothing). False, leaving `screen` alone, without a main camera.
bool WorldToScreenPoint(const Scene& scene, const glm::vec3& world, glm::vec3& screen);

}  // namespace hw
