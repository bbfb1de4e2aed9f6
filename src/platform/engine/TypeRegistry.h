#pragma once
#include <map>
#include <string>

#include "platform/engine/Asset.h"
#include "platform/engine/ComponentType.h"

namespace hw {

// Component and asset classes by their content name. Each layer lists its own classes in one
// registration function (RegisterPlatformTypes in platform/animation/PlatformTypes.h, and
// RegisterGameTypes in app/), called by the executable and by tests; nothing registers itself
// behind the linker's back.
class TypeRegistry {
 public:
  template <class T>
  void AddComponent() {
    const ComponentType& t = T::StaticType();
    components_[t.name] = &t;
  }
  template <class T>
  void AddAsset() {
    const AssetType& t = T::StaticType();
    assets_[t.name] = &t;
  }
  const ComponentType* FindComponent(const std::string& name) const {
    auto it = components_.find(name);
    return it == components_.end() ? nullptr : it->second;
  }
  const AssetType* FindAsset(const std::string& name) const {
    auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : it->second;
  }
  const std::map<std::string, const ComponentType*>& Components() const { return components_; }
  const std::map<std::string, const AssetType*>& Assets() const { return assets_; }

 private:
  std::map<std::string, const ComponentType*> components_;
  std::map<std::string, const AssetType*> assets_;
};

}  // namespace hw
