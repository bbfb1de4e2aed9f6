#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/render/WorldText.h"

namespace hw {

// The floating counter label ("+3" over the truck): a template the truck instantiates when
// pieces arrive, writing the text into `counterTxt`. How the label rises, fades and goes away
// is the template's content (a FloatingText beside it).
class LoadedMaterialsCounterUI : public Component {
  HW_COMPONENT(LoadedMaterialsCounterUI)
 public:
  static constexpr const char* kFormat = "+{0}";

  void Reflect(Fields& fields) override;

  // "+{0}" filled with `count`, into counterTxt (nothing without one)
  void SetCount(int count);
  static std::string Format(int count);

  Ref<WorldText> counterTxt;
};

}  // namespace hw
