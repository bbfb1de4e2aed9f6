#pragma once
// The arrow at the screen's edge that shows the way to a target the player cannot see.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"

namespace hw {

class GameObject;

// Watches the level's 3D tutorial arrow (the tutorial manager's `tutorialArrow`). While it is
// shown, every frame:
//   - the live camera is asked to frame it (VirtualCamera::FramePoint), so a target near the
//     truck comes into view;
//   - when the main camera does not show it (outside the screen, under the HUD's `hudBand`
//     pixels at the top, or behind the camera), `edge` shows on the border of the safe area
//     (the screen less `inset` pixels on the sides and the bottom and `topBand` at the top)
//     where the line from the safe area's centre to the target crosses it, turned to point
//     the way; otherwise `edge` is hidden.
// `edge` is hidden while the 3D arrow is, and in a scene without a tutorial manager.
class EdgeArrow : public Component {
  HW_COMPONENT(EdgeArrow)
 public:
  void Reflect(Fields& fields) override;
  void Start() override;
  void Update() override;

  // Where the edge arrow goes for a target seen at `screen` (pixels, y up; `z` below 0: behind
  // the camera) on a screen of `size`, and the way it points (a unit vector, y up). False when
  // the target shows (on the screen, below the HUD's band).
  bool Place(const glm::vec3& screen, const glm::vec2& size, glm::vec2& at, glm::vec2& way) const;
  bool Showing() const;  // the edge arrow is up

  // designer-set
  Ref<RectTransform> edge;
  float inset = 80.0f;     // pixels from the sides and the bottom
  float topBand = 260.0f;  // pixels from the top: the HUD's band and the arrow's half size
  float hudBand = 210.0f;  // pixels from the top the HUD covers

 private:
  Ref<GameObject> arrow;  // the 3D arrow
};

}  // namespace hw
