#pragma once
// A small world for the skins and the shop: three truck skin templates ("Classic", owned and
// selected by default; "Lagoon"; "Midnight") in a template scene, the PlayerSkinsHolder over
// them, and level scenes from a scene source: the value manager, the truck ("Truck/Body", its
// MainPlayerSkinManager, and the placeholder model "Truck/Body/Skin") and, with `withShop`,
// "Shop/<skin name>" items priced 150, 300 and 600.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "skins/Shop.h"
#include "skins/Skins.h"
#include "support/SpineFixture.h"

namespace hw::test {

// Records the order of the integer writes the store takes. A refused write still changes the
// value in memory, as every store's does (the values are the session's truth).
class WriteOrderPrefStore : public MemoryPrefStore {
 public:
  bool SetInt(const std::string& key, int value) override {
    const bool taken = MemoryPrefStore::SetInt(key, value);
    if (refuse == key) return false;
    order.push_back(key + "=" + std::to_string(value));
    return taken;
  }
  std::vector<std::string> order;
  std::string refuse;  // a key whose writes are refused
};

struct SkinWorld {
  static constexpr const char* kNames[] = {"Classic", "Lagoon", "Midnight"};
  static constexpr int kPrices[] = {150, 300, 600};

  Game game;
  SpineAssets assets;
  PlayerSkinsHolder* holder = nullptr;
  Sprite* borderNormal = nullptr;
  Sprite* borderSelected = nullptr;
  std::unique_ptr<Scene> templates;  // never live
  std::vector<PlayerSkin*> skins;    // the templates' skins, in list order
  bool withShop = false;

  explicit SkinWorld(bool shop = false) : withShop(shop) {
    game.SetPrefs(std::make_unique<WriteOrderPrefStore>());
    assets = AddSpineAssets(game);
    holder = AddAsset<PlayerSkinsHolder>(game, "PlayerSkinsHolder");
    borderNormal = AddAsset<Sprite>(game, "BorderNormal");
    borderSelected = AddAsset<Sprite>(game, "BorderSelected");
    templates = std::make_unique<Scene>(game, "templates");
    for (const char* name : kNames) {
      GameObject& model = templates->CreateObject(std::string("Skin") + name);
      auto* skin = model.AddComponent<PlayerSkin>();
      skin->skinName = name;
      skin->sprite = AddAsset<Sprite>(game, std::string(name) + "Picture");
      templates->CreateObject("Cab", &model.transform()).AddComponent<MeshRenderer>();
      skins.push_back(skin);
      holder->playerSkins.push_back(skin);
    }
    skins[0]->defaultUnlocked = true;
    skins[0]->defaultSelected = true;
    game.SetSceneSource([this](Game& g, const std::string& name) { return Level(g, name); });
  }

  std::unique_ptr<Scene> Level(Game& g, const std::string& name) {
    auto s = std::make_unique<Scene>(g, name);
    GameObject& managers = s->CreateObject("Managers");
    AddValueManager(managers, assets).playerSkinsHolder = holder;
    GameObject& truck = s->CreateObject("Truck");
    GameObject& body = s->CreateObject("Body", &truck.transform());
    body.AddComponent<MainPlayerSkinManager>();
    GameObject& placeholder = s->CreateObject("Skin", &body.transform());
    placeholder.AddComponent<PlayerSkin>()->skinName = "Placeholder";
    if (withShop) {
      GameObject& shop = s->CreateObject("Shop");
      for (size_t i = 0; i < skins.size(); ++i) AddItem(*s, shop, *skins[i], kPrices[i]);
    }
    return s;
  }

  ShopItemBtn& AddItem(Scene& s, GameObject& shop, PlayerSkin& skin, int price) {
    GameObject& o = s.CreateObject(skin.SkinName(), &shop.transform());
    auto* item = o.AddComponent<ShopItemBtn>();
    item->skin = &skin;
    item->price = price;
    item->borderImage = o.AddComponent<UiImage>();
    item->borderNormal = borderNormal;
    item->borderSelected = borderSelected;
    item->skinImage = s.CreateObject("Picture", &o.transform()).AddComponent<UiImage>();
    GameObject& priceBtn = s.CreateObject("Price", &o.transform());
    item->priceBtn = &priceBtn;
    item->skinPriceTxt = priceBtn.AddComponent<UiText>();
    item->adsBtn = &s.CreateObject("Ads", &o.transform());
    item->selectBtn = &s.CreateObject("Select", &o.transform());
    return *item;
  }

  void Enter(const std::string& name = "level") {
    game.LoadScene(name);
    game.Frame(0.02f);
  }
  Scene& Level() const { return *game.ActiveScene(); }
  GameObject& Find(const std::string& path) const { return *Level().Find(path); }
  PlayerSkinManager& Manager() const {
    return *Find("Truck/Body").GetComponent<MainPlayerSkinManager>();
  }
  // The names of the skin models below the truck's body, in order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    for (Transform* t : Find("Truck/Body").transform().Children())
      if (auto* skin = t->gameObject().GetComponent<PlayerSkin>())
        names.push_back(skin->SkinName());
    return names;
  }
  ShopItemBtn& Item(const std::string& name) const {
    return *Find("Shop/" + name).GetComponent<ShopItemBtn>();
  }
  PlayerSkin& Skin(const std::string& name) const { return *holder->GetSkinByName(name); }
  WriteOrderPrefStore& Prefs() { return static_cast<WriteOrderPrefStore&>(game.Prefs()); }
  MemoryLog& GetLog() { return static_cast<MemoryLog&>(game.GetLog()); }
};

}  // namespace hw::test
