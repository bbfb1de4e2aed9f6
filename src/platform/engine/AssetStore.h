#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"

namespace hw {

// Every asset of the run by name. Assets are created once (content loading) and live until the
// Game ends.
class AssetStore {
 public:
  Asset& Add(std::unique_ptr<Asset> asset);  // the asset's name must be unique
  Asset* Find(const std::string& name) const;
  template <class T>
  T* Find(const std::string& name) const {
    return dynamic_cast<T*>(Find(name));
  }
  // The first asset of a type, in name order (for singletons such as the TruckSpecs record).
  template <class T>
  T* FindFirst() const {
    for (const auto& [n, a] : assets_)
      if (auto* t = dynamic_cast<T*>(a.get())) return t;
    return nullptr;
  }
  const std::map<std::string, std::unique_ptr<Asset>>& All() const { return assets_; }

 private:
  std::map<std::string, std::unique_ptr<Asset>> assets_;
};

}  // namespace hw
