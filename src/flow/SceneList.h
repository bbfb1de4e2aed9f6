#pragma once
#include <string>
#include <vector>

#include "platform/engine/Asset.h"

namespace hw {

class Fields;

// The level scenes in play order, kept once in the assets so that every scene's LevelManager
// refers to the same list.
class SceneList : public Asset {
  HW_ASSET(SceneList)
 public:
  void Reflect(Fields& fields) override;

  std::vector<std::string> scenes;
};

}  // namespace hw
