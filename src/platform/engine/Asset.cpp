/*
 * Keeps assets in a map keyed by name; callers get plain references and pointers while the store
 * keeps ownership.
 */
#include "platform/engine/Asset.h"

#include <cassert>

#include "platform/engine/AssetStore.h"

namespace hw {

void Asset::Reflect(Fields&) {}

Asset& AssetStore::Add(std::unique_ptr<Asset> asset) {
  assert(asset && !asset->Name().empty() && !assets_.count(asset->Name()));
  // Taken before the move, which leaves `asset` null.
  Asset& a = *asset;
  assets_[a.Name()] = std::move(asset);
  return a;
}

Asset* AssetStore::Find(const std::string& name) const {
  auto it = assets_.find(name);
  return it == assets_.end() ? nullptr : it->second.get();
}

}  // namespace hw
