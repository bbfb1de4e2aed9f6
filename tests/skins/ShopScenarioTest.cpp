// The shop through the haulwright executable, the shipped content and the scripted input of
// tests/scenarios/, as a tester runs it: the start screen's shop button, a price tapped with too
// little money and with exactly enough, the way back.
#include "support/ScenarioRun.h"

namespace hw {
namespace {

class ShopScenario : public test::ScenarioRun {
 protected:
  Json Run(int frames, const std::string& script) { return RunScene("clearing", frames, script); }
  static std::string Text(const Json& dump, const std::string& path) {
    return Object(dump, path)["components"]["UiText"].value("text", "");
  }

  const std::string item = "Screens/Shop/Content/Card/Grid/";
};

TEST_F(ShopScenario, TooLittleMoneyBuysNothingAndTheWayBackLeadsToTheStartScreen) {
  const Json dump = Run(50, "shop_too_little_money.jsonl");
  ASSERT_TRUE(dump.is_object());
  EXPECT_FALSE(Active(dump, "Screens/Shop/Content"));
  EXPECT_TRUE(Active(dump, "Screens/Start/Content"));
  EXPECT_FALSE(Active(dump, "Screens/Gameplay/Content"));  // the taps did not start the level
  const Json& store = dump["store"];
  EXPECT_FALSE(store.contains("skin_Lagoon_Unlock"));
  EXPECT_FALSE(store.contains("skin_Lagoon_Selected"));
  EXPECT_EQ(store.value("PlayerMoney", 0), 0);
  EXPECT_TRUE(Active(dump, item + "Lagoon/Price"));
  EXPECT_EQ(Text(dump, item + "Lagoon/Price/Amount"), "100");
  EXPECT_EQ(Text(dump, item + "Midnight/Price/Amount"), "500");
}

TEST_F(ShopScenario, ExactlyEnoughMoneyBuysTheSkinAndPutsItOnTheTruck) {
  ASSERT_EQ(Exe({"prefs", "set", "PlayerMoney", "100", "--data-dir", dir + "/data"}), 0) << err;
  const Json dump = Run(30, "shop_buy.jsonl");
  ASSERT_TRUE(dump.is_object());
  const Json& store = dump["store"];
  EXPECT_EQ(store.value("PlayerMoney", -1), 0);
  EXPECT_EQ(store.value("skin_Lagoon_Unlock", 0), 1);
  EXPECT_EQ(store.value("skin_Lagoon_Selected", 0), 1);
  EXPECT_EQ(store.value("skin_Classic_Selected", 1), 0);
  EXPECT_TRUE(Active(dump, "Screens/Shop/Content"));
  EXPECT_FALSE(Active(dump, item + "Lagoon/Price"));
  EXPECT_FALSE(Active(dump, item + "Lagoon/Ads"));
  EXPECT_EQ(Object(dump, item + "Lagoon/Border")["components"]["UiImage"]["sprite"],
            "asset:ShopFrameSelected");
  EXPECT_EQ(Object(dump, item + "Classic/Border")["components"]["UiImage"]["sprite"],
            "asset:ShopFrame");
  EXPECT_TRUE(Active(dump, item + "Classic/Select"));
  // The truck's model holder holds one skin model, the one bought.
  int models = 0;
  std::string shown;
  for (const Json& o : dump["objects"]) {
    const std::string path = o.value("path", "");
    const std::string holder = "Truck/Body/Model/";
    if (path.rfind(holder, 0) != 0 || path.find('/', holder.size()) != std::string::npos) continue;
    if (o["components"].contains("PlayerSkin")) {
      ++models;
      shown = o["components"]["PlayerSkin"].value("skinName", "");
    }
  }
  EXPECT_EQ(models, 1);
  EXPECT_EQ(shown, "Lagoon");
  EXPECT_EQ(Text(dump, "Screens/Shop/Content/Card/Money/Amount"), "0");
}

}  // namespace
}  // namespace hw
