#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiImage.h"

namespace hw {

class HandlerTable;

// The sound button: flips the sound setting through the scene's AudioPlayer and shows
// `muteSprite` while muted, `unMuteSprite` while not. Without a player a click changes nothing.
class MuteBtn : public Component {
  HW_COMPONENT(MuteBtn)
 public:
  void Reflect(Fields& fields) override;
  static void RegisterHandlers(HandlerTable& table);
  void Start() override;

  void OnClick();

  // designer-set
  Ref<UiImage> muteImage;
  Sprite* muteSprite = nullptr;
  Sprite* unMuteSprite = nullptr;

 private:
  void Refresh();
};

// The vibration button: flips the haptics setting and shows `activeSprite` while vibration is
// on, `inActiveSprite` while it is off.
class VibrationBtn : public Component {
  HW_COMPONENT(VibrationBtn)
 public:
  void Reflect(Fields& fields) override;
  static void RegisterHandlers(HandlerTable& table);
  void Start() override;

  void OnClick();

  // designer-set
  Ref<UiImage> vibrateImage;
  Sprite* inActiveSprite = nullptr;
  Sprite* activeSprite = nullptr;

 private:
  void Refresh();
};

// Opens and closes the settings block; it starts closed.
class SettingBtn : public Component {
  HW_COMPONENT(SettingBtn)
 public:
  void Reflect(Fields& fields) override;
  static void RegisterHandlers(HandlerTable& table);
  void Start() override;

  void OnClick();

  // designer-set
  Ref<GameObject> content;  // the settings block
};

}  // namespace hw
