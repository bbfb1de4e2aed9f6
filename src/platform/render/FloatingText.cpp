/*
 * Ages a label by game time, moves it in world space, fades its gathered texts and finally
 * destroys its object.
 */
#include "platform/render/FloatingText.h"

#include <algorithm>

#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "platform/render/WorldText.h"

namespace hw {

HW_DEFINE_COMPONENT(FloatingText)

void FloatingText::Reflect(Fields& f) {
  f("rise", rise);
  f("lifetime", lifetime);
  f("fade", fade);
}

void FloatingText::OnEnable() {
  age_ = 0.0f;
  texts_.clear();
  for (WorldText* t : gameObject().GetComponentsInChildren<WorldText>()) texts_.push_back(t);
}

void FloatingText::Update() {
  if (gone_) return;
  const float dt = game().DeltaTime();
  age_ += dt;
  transform().Translate(rise * dt, Space::World);
  const float left = lifetime - age_;
  // The floor keeps the division valid when fade is 0.
  const float fadeTime = std::max(lifetime * fade, 1e-6f);
  // With lifetime 1 and fade 0.5, age 0.75 gives alpha 0.5.
  const float alpha = std::clamp(left / fadeTime, 0.0f, 1.0f);
  for (WorldText* t : texts_) {
    if (!t) continue;
    t->color.a = alpha;
    t->outlineColor.a = alpha;
  }
  if (age_ >= lifetime) {
    // Set first, so a further Update cannot destroy the object twice.
    gone_ = true;
    scene().Destroy(gameObject());
  }
}

}  // namespace hw
