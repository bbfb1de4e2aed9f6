// The shipped skins and shop, loaded as the game loads them.
#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "platform/engine/AssetStore.h"
#include "platform/engine/Reflect.h"
#include "platform/render/ParticleEffect.h"
#include "skins/Shop.h"
#include "skins/Skins.h"
#include "support/ShippedSession.h"

namespace hw {
namespace {

// Collects the fields of a component that refer to a scene object or a component.
class SceneReferences : public Fields {
 public:
  void Bool(const char*, bool&) override {}
  void Int(const char*, int&) override {}
  void Float(const char*, float&) override {}
  void String(const char*, std::string&) override {}
  void Vec2(const char*, glm::vec2&) override {}
  void Vec3(const char*, glm::vec3&) override {}
  void Vec4(const char*, glm::vec4&) override {}
  void Quat(const char*, glm::quat&) override {}
  void Ref(const char* name, const RefSlot& slot) override {
    if (slot.kind != RefSlot::Kind::Asset && slot.get(slot.field)) found.push_back(name);
  }
  void List(const char* name, const ListSlot& slot) override {
    for (size_t i = 0; i < slot.size(slot.field); ++i) slot.element(slot.field, i, *this, name);
  }
  void Struct(const char*, const StructSlot& slot) override { slot.reflect(slot.field, *this); }
  void Handler(const char* name, HandlerRef& v) override {
    if (v.component) found.push_back(name);
  }
  std::vector<std::string> found;
};

// Three skins in shop order, the first owned and chosen by a new player; each model is only a
// look: nothing in it refers to an object of the scene it is copied into.
TEST(SkinsContent, ThreeSkinsTheFirstOwnedAndChosenEachModelOnlyALook) {
  auto session = test::ShippedSession();
  ASSERT_TRUE(session);
  auto* holder = session->GetGame().Assets().Find<PlayerSkinsHolder>("PlayerSkinsHolder");
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->playerSkins.size(), 3u);
  const char* names[] = {"Classic", "Lagoon", "Midnight"};
  for (size_t i = 0; i < 3; ++i) {
    const PlayerSkin& skin = *holder->playerSkins[i];
    EXPECT_EQ(skin.SkinName(), names[i]);
    EXPECT_EQ(skin.defaultUnlocked, i == 0) << names[i];
    EXPECT_EQ(skin.defaultSelected, i == 0) << names[i];
    EXPECT_NE(skin.SkinSprite(), nullptr) << names[i];
    skin.gameObject().Visit(true, [&](const GameObject& o) {
      for (const auto& c : o.Components()) {
        SceneReferences refs;
        c->Reflect(refs);
        EXPECT_TRUE(refs.found.empty())
            << o.Path() << ": " << c->Type().name << "." << refs.found.front();
      }
      return true;
    });
  }
}

// Every level: the truck wears the chosen skin (and only it) below its body, its smoke stays
// with the truck, and the shop sells each skin once at 50, 100 and 500 (the first, owned from the
// start, is never on sale).
TEST(SkinsContent, EveryLevelsTruckWearsTheChosenSkinAndItsShopSellsEachSkinOnce) {
  for (const char* level : {"clearing", "quarry", "sawmill"}) {
    auto session = test::ShippedSession();
    ASSERT_TRUE(session);
    std::vector<std::string> errors;
    ASSERT_TRUE(session->StartScene(level, errors)) << level;
    Game& game = session->GetGame();
    game.Frame(1.0f / 60);
    Scene& scene = *game.ActiveScene();
    auto* manager = scene.FindObjectOfType<MainPlayerSkinManager>();
    ASSERT_NE(manager, nullptr) << level;
    EXPECT_EQ(manager->gameObject().Path(), "Truck/Body/Model");  // the shaker bobs the holder
    ASSERT_NE(manager->ShownSkin(), nullptr) << level;
    EXPECT_EQ(manager->ShownSkin()->SkinName(), "Classic") << level;
    EXPECT_EQ(scene.FindObjectsOfType<PlayerSkin>(true).size(), 1u) << level;
    const GameObject* smoke = scene.Find("Truck/Body/Smoke");
    ASSERT_NE(smoke, nullptr) << level;
    EXPECT_NE(smoke->GetComponent<ParticleEffect>(), nullptr) << level;

    const GameObject* shop = scene.Find("Screens/Shop");
    ASSERT_NE(shop, nullptr) << level;
    std::vector<std::pair<std::string, int>> sold;
    for (ShopItemBtn* item : shop->GetComponentsInChildren<ShopItemBtn>(true))
      sold.push_back({item->skin->SkinName(), item->price});
    EXPECT_EQ(sold, (std::vector<std::pair<std::string, int>>{
                        {"Classic", 50}, {"Lagoon", 100}, {"Midnight", 500}}))
        << level;
    EXPECT_FALSE(scene.Find("Screens/Shop/Content")->ActiveSelf()) << level;
    EXPECT_TRUE(scene.Find("Screens/Start/Content/ShopButton")->ActiveInHierarchy()) << level;
  }
}

}  // namespace
}  // namespace hw
