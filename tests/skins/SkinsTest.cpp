#include <gtest/gtest.h>

#include "skins/SkinsFixture.h"

namespace hw {
namespace {

using test::SkinWorld;
using Names = std::vector<std::string>;

// A fresh store: the default-selected skin is current, and the truck's placeholder model has
// given way to a copy of it from the first frame on.
TEST(PlayerSkins, AFreshStoreShowsTheDefaultSelectedSkinOnTheTruck) {
  SkinWorld w;
  w.Enter();
  EXPECT_EQ(PlayerSkinsHolder::CurrentSkin(), w.skins[0]);
  EXPECT_EQ(w.Shown(), (Names{"Classic"}));
  PlayerSkin* shown = w.Manager().ShownSkin();
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown, w.skins[0]);  // a copy, not the template
  EXPECT_TRUE(shown->gameObject().transform().IsChildOf(w.Find("Truck/Body").transform()));
  EXPECT_TRUE(w.Skin("Classic").IsUnlocked() && w.Skin("Classic").IsSelected());
  EXPECT_TRUE(w.Skin("Lagoon").IsLocked() && !w.Skin("Lagoon").IsSelected());
  EXPECT_TRUE(w.Prefs().Keys().empty());  // nothing is written for it
  EXPECT_TRUE(w.GetLog().lines.empty());
  EXPECT_EQ(w.holder->GetRandomLockedSkin(), w.skins[1]);
  EXPECT_EQ(w.holder->GetSkinByName("Midnight"), w.skins[2]);
  EXPECT_EQ(w.holder->GetSkinByName("midnight"), nullptr);
}

// Loading takes the first skin flagged selected; with none flagged it falls back to the
// default-selected skin, then the first unlocked one, then the first, and says so.
TEST(PlayerSkins, TheCurrentSkinIsTheFirstSelectedOrAFallbackWhenNoneIs) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> stored;
    bool defaults;  // Classic keeps its default flags
    const char* current;
    bool logged;
  };
  const Case cases[] = {
      {"a stored choice",
       {{"skin_Classic_Selected", 0}, {"skin_Lagoon_Selected", 1}},
       true,
       "Lagoon",
       false},
      {"two selected: the first",
       {{"skin_Classic_Selected", 0}, {"skin_Midnight_Selected", 1}, {"skin_Lagoon_Selected", 1}},
       true,
       "Lagoon",
       false},
      {"none selected: the default-selected",
       {{"skin_Classic_Selected", 0}},
       true,
       "Classic",
       true},
      {"no default: the first unlocked",
       {{"skin_Classic_Unlock", 0}, {"skin_Midnight_Unlock", 1}},
       false,
       "Midnight",
       true},
      {"nothing owned: the first", {}, false, "Classic", true},
  };
  for (const Case& c : cases) {
    SkinWorld w;
    w.skins[0]->defaultSelected = c.defaults;
    w.skins[0]->defaultUnlocked = c.defaults;
    for (const auto& [key, value] : c.stored) w.Prefs().SetInt(key, value);
    const size_t writes = w.Prefs().order.size();
    w.Enter();
    EXPECT_EQ(PlayerSkinsHolder::CurrentSkin()->SkinName(), c.current) << c.what;
    EXPECT_EQ(w.Shown(), (Names{c.current})) << c.what;
    EXPECT_EQ(w.Prefs().order.size(), writes) << c.what;
    ASSERT_EQ(w.GetLog().lines.size(), c.logged ? 1u : 0u) << c.what;
    if (c.logged) {
      EXPECT_NE(w.GetLog().lines[0].find("no truck skin is stored as selected; showing " +
                                         std::string(c.current)),
                std::string::npos)
          << w.GetLog().lines[0];
    }
  }
}

// With an empty list there is no skin to show: the truck keeps the model it was built with.
TEST(PlayerSkins, AnEmptySkinListLeavesTheTrucksModel) {
  SkinWorld w;
  w.holder->playerSkins.clear();
  w.Enter();
  EXPECT_EQ(PlayerSkinsHolder::CurrentSkin(), nullptr);
  EXPECT_EQ(w.Shown(), (Names{"Placeholder"}));
  EXPECT_TRUE(w.GetLog().lines.empty());
}

// The model is looked for below the manager's object only: a skin on the object itself is
// neither destroyed nor taken for the shown model.
TEST(PlayerSkins, TheManagerSwapsOnlyAModelBelowItsObject) {
  SkinWorld w;
  w.Enter();
  GameObject& body = w.Find("Truck/Body");
  body.AddComponent<PlayerSkin>()->skinName = "OnTheBody";
  w.Skin("Classic").Select();
  EXPECT_EQ(w.Shown(), (Names{"Classic"}));
  ASSERT_NE(body.GetComponent<PlayerSkin>(), nullptr);
  EXPECT_EQ(body.GetComponent<PlayerSkin>()->SkinName(), "OnTheBody");
  EXPECT_NE(w.Manager().ShownSkin(), body.GetComponent<PlayerSkin>());
}

// Selecting stores the new flag before clearing the old one, makes the skin current and swaps
// the truck's model at once; the choice survives a scene load and a restart.
TEST(PlayerSkins, ASelectionIsStoredSwapsTheModelAndSurvivesALoadAndARestart) {
  SkinWorld w;
  w.Enter();
  w.Skin("Lagoon").Select();
  EXPECT_EQ(w.Prefs().order, (Names{"skin_Lagoon_Selected=1", "skin_Classic_Selected=0"}));
  EXPECT_EQ(PlayerSkinsHolder::CurrentSkin(), w.skins[1]);
  EXPECT_EQ(w.Shown(), (Names{"Lagoon"}));  // the old model is gone at once

  w.Enter();
  EXPECT_EQ(PlayerSkinsHolder::CurrentSkin(), w.skins[1]);
  EXPECT_EQ(w.Shown(), (Names{"Lagoon"}));

  SkinWorld restarted;
  for (const std::string& key : w.Prefs().Keys())
    restarted.Prefs().SetInt(key, w.Prefs().GetInt(key));
  restarted.Enter();
  EXPECT_EQ(PlayerSkinsHolder::CurrentSkin(), restarted.skins[1]);
  EXPECT_EQ(restarted.Shown(), (Names{"Lagoon"}));
}

// Selecting the current skin again keeps it selected and rebuilds the truck's model.
TEST(PlayerSkins, SelectingTheCurrentSkinAgainRebuildsTheModel) {
  SkinWorld w;
  w.Enter();
  int heard = 0;
  PlayerSkinsHolder::Register({[&heard](Ref<PlayerSkin>) { ++heard; }, &heard, 1});
  const Ref<PlayerSkin> before = w.Manager().ShownSkin();
  w.Skin("Classic").Select();
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(w.Prefs().order, (Names{"skin_Classic_Selected=1"}));
  EXPECT_TRUE(w.Skin("Classic").IsSelected());
  EXPECT_FALSE(before);  // destroyed at once
  EXPECT_NE(w.Manager().ShownSkin(), nullptr);
  EXPECT_EQ(w.Shown(), (Names{"Classic"}));
}

// Unlocking stores the unlocked flag and selects. A write the store refuses is logged and the
// choice holds for the session all the same: the skin is unlocked and selected in memory.
TEST(PlayerSkins, UnlockingSelectsAndARefusedWriteHoldsForTheSession) {
  SkinWorld w;
  w.Enter();
  EXPECT_TRUE(w.Skin("Midnight").Unlock());
  EXPECT_EQ(w.Prefs().order, (Names{"skin_Midnight_Unlock=1", "skin_Midnight_Selected=1",
                                    "skin_Classic_Selected=0"}));
  EXPECT_EQ(w.Shown(), (Names{"Midnight"}));

  w.Prefs().order.clear();
  w.Prefs().refuse = "skin_Lagoon_Unlock";
  EXPECT_FALSE(w.Skin("Lagoon").Unlock());
  EXPECT_TRUE(w.Skin("Lagoon").IsUnlocked());
  EXPECT_EQ(PlayerSkinsHolder::CurrentSkin(), w.skins[1]);
  EXPECT_EQ(w.Prefs().order, (Names{"skin_Lagoon_Selected=1", "skin_Midnight_Selected=0"}));

  w.Prefs().order.clear();
  w.Prefs().refuse = "skin_Classic_Selected";
  w.Skin("Classic").Select();
  EXPECT_EQ(w.Prefs().order, (Names{"skin_Lagoon_Selected=0"}));
  EXPECT_EQ(PlayerSkinsHolder::CurrentSkin(), w.skins[0]);
  EXPECT_TRUE(w.Skin("Classic").IsSelected());
  EXPECT_FALSE(w.Skin("Lagoon").IsSelected());
  EXPECT_EQ(w.Shown(), (Names{"Classic"}));
  ASSERT_EQ(w.GetLog().lines.size(), 2u);
  EXPECT_NE(w.GetLog().lines[0].find("refused to store skin_Lagoon_Unlock"), std::string::npos);
  EXPECT_NE(w.GetLog().lines[1].find("refused to store skin_Classic_Selected"), std::string::npos);
}

}  // namespace
}  // namespace hw
