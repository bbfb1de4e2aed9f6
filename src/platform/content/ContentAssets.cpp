// The content loader's assets: every asset file in one pass, all or nothing.
#include <filesystem>

#include "platform/content/ContentBuild.h"
#include "platform/content/ContentCheck.h"
#include "platform/engine/AssetStore.h"

namespace hw {

namespace fs = std::filesystem;

// Loads asset files into a staging map and moves them to the game's store only when no error came
// up. LoadAssets reads the texts and passes them to LoadAssetTexts, which creates the assets,
// fills their fields, resolves references and checks the content. This lookup tries the staged
// assets first and the store second, so assets still being loaded can be found by name.
Asset* ContentLoader::FindAsset(const std::string& name) const {
  auto it = staging_.find(name);
  if (it != staging_.end()) return it->second.get();
  return game_.Assets().Find(name);
}

bool ContentLoader::LoadAssets(std::vector<std::string>& errors) {
  std::error_code ec;
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> paths;
  // With `ec`, a failed check counts as no file instead of throwing; a missing assets.json is no
  // error.
  if (fs::exists(dir_ + "/assets.json", ec)) paths.push_back(dir_ + "/assets.json");
  for (const std::string& n : content::JsonFilesIn(dir_ + "/assets"))
    paths.push_back(dir_ + "/assets/" + n + ".json");
  size_t before = errors.size();
  for (const std::string& p : paths) {
    std::string text;
    if (!ReadTextFile(p, text))
      errors.push_back(p + ": cannot be read");
    else
      files.emplace_back(p, std::move(text));
  }
  // One unreadable file stops the load before any asset is created, though the loop goes on so
  // that all such files are reported.
  if (errors.size() != before) return false;
  return LoadAssetTexts(files, errors);
}

bool ContentLoader::LoadAssetTexts(const std::vector<std::pair<std::string, std::string>>& files,
                                   std::vector<std::string>& errors) {
  // The flag is set only on success, so a failed load may be tried again.
  if (assetsLoaded_) {
    errors.push_back(dir_ + ": assets are loaded once per run");
    return false;
  }
  const size_t before = errors.size();
  struct Entry {
    std::string file;
    const Json* json;
    Asset* asset;
  };
  // Sized once and not grown later, because the entries keep pointers into these documents.
  std::vector<Json> docs(files.size());
  std::vector<Entry> entries;
  std::map<std::string, std::string> definedIn;
  BuildScope scope(*this, "assets");
  try {
    // Pass 1: every asset exists, so that references between them resolve in any order.
    for (size_t f = 0; f < files.size(); ++f) {
      const std::string& file = files[f].first;
      if (!ParseFile(file, files[f].second, docs[f], errors)) continue;
      if (!docs[f].is_object()) {
        errors.push_back(file + ": expected an object of assets by name");
        continue;
      }
      for (auto it = docs[f].begin(); it != docs[f].end(); ++it) {
        const std::string& name = it.key();
        const Json& a = it.value();
        if (name.empty()) {
          errors.push_back(file + ": an asset needs a name");
          continue;
        }
        // Names must be unique across these files and the game's store. The first definition stays
        // staged and the later one is reported.
        if (auto d = definedIn.find(name); d != definedIn.end() || game_.Assets().Find(name)) {
          errors.push_back(file + ": " + name + ": asset name already used" +
                           (d != definedIn.end() ? " in " + d->second : std::string()));
          continue;
        }
        if (!a.is_object() || !a.contains("type") || !a["type"].is_string()) {
          errors.push_back(file + ": " + name + ": expected an object with a \"type\"");
          continue;
        }
        std::string typeName = a["type"].get<std::string>();
        const AssetType* type = types_.FindAsset(typeName);
        if (!type || !type->create) {
          errors.push_back(file + ": " + name + ": unknown asset type '" + typeName + "'");
          continue;
        }
        std::unique_ptr<Asset> asset = type->create();
        asset->SetName(name);
        definedIn[name] = file;
        // The raw pointer stays good when ownership moves into the map on the next line.
        entries.push_back(Entry{file, &a, asset.get()});
        staging_[name] = std::move(asset);
      }
    }
    // Pass 2: fields, then references (templates load on demand and see the staged assets).
    Build b(*templates_, "", "", errors);
    b.assets = true;
    for (Entry& e : entries) {
      ContentReader reader(*e.json, e.file + ": " + e.asset->Name() + ": " + e.asset->Type().name,
                           errors, b.pending, e.asset);
      reader.Ignore("type");
      e.asset->Reflect(reader);
      reader.Finish();
    }
    Resolve(b);
    // Checks wait until references are resolved: Timeline, for one, reports a track whose clip
    // pointer is still null.
    for (Entry& e : entries)
      if (auto* check = dynamic_cast<const ContentCheck*>(e.asset)) {
        std::vector<std::string> problems;
        check->CheckContent(problems);
        for (const std::string& p : problems)
          errors.push_back(e.file + ": " + e.asset->Name() + ": " + e.asset->Type().name + "." + p);
      }
  } catch (const std::exception& ex) {
    // An exception becomes an error, so the rollback below runs for it as well.
    errors.push_back(dir_ + ": assets: " + ex.what());
  }
  // Compared with the count at the start, so errors the caller already had do not fail this load.
  if (errors.size() != before) {
    // Templates loaded meanwhile may point at the staged assets: they go too.
    ResetTemplates();
    staging_.clear();
    return false;
  }
  std::vector<Asset*> added;
  for (auto& [name, asset] : staging_) added.push_back(&game_.Assets().Add(std::move(asset)));
  // The map now holds emptied pointers, which FindAsset would return as null ahead of the store's
  // assets.
  staging_.clear();
  assetsLoaded_ = true;
  // Called once all assets are in the store, so a hook can rely on the others being there.
  for (Asset* a : added) a->OnLoaded();
  return true;
}

}  // namespace hw
