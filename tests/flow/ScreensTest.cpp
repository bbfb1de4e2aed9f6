#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BuildingMaterial.h"
#include "core/Feedback.h"
#include "flow/Screens.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/content/HandlerTable.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RowLayout.h"
#include "platform/ui/UiText.h"
#include "support/SpineFixture.h"
#include "truck/Input.h"

namespace hw {
namespace {

using test::SpineWorld;

// A level scene of the spine world ("lvA", then "lvB") with the interface added before it goes
// live: the four screens, the money badge, four material badges in a row, the toast and an
// input manager.
struct Screens : ::testing::Test {
  SpineWorld world;
  Scene* scene = nullptr;

  GameObject* Add(const std::string& name, GameObject* parent = nullptr) {
    return &scene->CreateObject(name, parent ? &parent->transform() : nullptr);
  }
  template <class P>
  P* Panel(const std::string& name, GameObject& hud) {
    GameObject* o = Add(name, &hud);
    GameObject* content = Add("Content", o);
    auto* p = o->AddComponent<P>();
    p->content = content;
    return p;
  }

  void SetUp() override {
    ToastManager::RegisterHandlers(HandlerTable::Shared());  // the toast clip's end event
    auto built =
        test::BuildLevelScene(world.game, "lvA", world.assets, {"lvA", "lvB"}, {{"Cabin", 3}});
    scene = built.get();
    GameObject* hud = Add("HUD");
    hud->AddComponent<Canvas>();
    start = Panel<StartPanel>("Start", *hud);
    start->content->SetActive(false);
    gameplay = Panel<GameplayPanel>("Gameplay", *hud);
    gameplay->content->SetActive(false);
    gameplay->tutorialMove = Add("Hint", gameplay->content);
    victory = Panel<VictoryPanel>("Victory", *hud);
    victory->content->SetActive(false);
    gameOver = Panel<GameOverPanel>("GameOver", *hud);
    gameOver->content->SetActive(false);

    GameObject* money = Add("Money", hud);
    coins = money->AddComponent<CoinsUI>();
    coins->anim = money->AddComponent<Animator>();
    coins->amountTxt = money->AddComponent<UiText>();

    GameObject* pieces = Add("Pieces");
    pieces->SetActive(false);
    GameObject* row = Add("Badges", hud);
    auto* rowRect = row->AddComponent<RectTransform>();
    rowRect->SetSizeDelta({600, 80});
    row->AddComponent<RowLayout>()->spacing = 10;
    const char* kinds[] = {"Wood", "Stone", "WoodPlank", "Brick"};
    for (int i = 0; i < 4; ++i) {
      GameObject* piece = Add(kinds[i], pieces);
      BuildingMaterial* material = nullptr;
      if (i == 0) material = piece->AddComponent<WoodData>();
      if (i == 1) material = piece->AddComponent<StoneBuildingMaterial>();
      if (i == 2) material = piece->AddComponent<WoodPlankMaterial>();
      if (i == 3) material = piece->AddComponent<BrickBuildingMaterial>();
      GameObject* badge = Add(std::string(kinds[i]) + "Badge", row);
      badge->AddComponent<RectTransform>()->SetSizeDelta({120, 70});
      auto* ui = badge->AddComponent<BuildingMaterialUI>();
      ui->content = badge;
      ui->buildingMaterial = material;
      ui->anim = badge->AddComponent<Animator>();
      ui->amountTxt = Add("Amount", badge)->AddComponent<UiText>();
      ui->layoutElement = badge->AddComponent<LayoutElement>();
      badges.push_back(ui);
    }

    GameObject* toastObject = Add("Toast", hud);
    toast = toastObject->AddComponent<ToastManager>();
    toast->toastTxt = toastObject->AddComponent<UiText>();

    GameObject* input = Add("Input", hud);
    Add("JoyPad", input)->AddComponent<RectTransform>();
    input->AddComponent<InputManager>();

    world.game.SetScene(std::move(built));
    world.game.Frame(0.1f);
  }

  // The badges' left edges in the row, hidden ones as -1.
  std::vector<float> Row() {
    world.game.Frame(0.1f);  // the row is laid out after Update
    std::vector<float> xs;
    for (BuildingMaterialUI* b : badges) {
      const auto* rect = b->gameObject().GetComponent<RectTransform>();
      xs.push_back(b->gameObject().ActiveSelf()
                       ? rect->AnchoredPosition().x - rect->Pivot().x * rect->SizeDelta().x
                       : -1.0f);
    }
    return xs;
  }

  StartPanel* start = nullptr;
  GameplayPanel* gameplay = nullptr;
  VictoryPanel* victory = nullptr;
  GameOverPanel* gameOver = nullptr;
  CoinsUI* coins = nullptr;
  std::vector<BuildingMaterialUI*> badges;
  ToastManager* toast = nullptr;
};

TEST_F(Screens, TheLevelBeginsOnTheStartScreenAndTheTapShowsTheGameplayScreen) {
  EXPECT_TRUE(start->Shown());
  EXPECT_FALSE(gameplay->Shown());
  start->TapToStart();
  EXPECT_FALSE(start->Shown());
  EXPECT_TRUE(gameplay->Shown());
  EXPECT_TRUE(GameStartEvent::IsActive());

  GamePrepareToVictoryEvent::Invoke();
  EXPECT_FALSE(gameplay->Shown());
  VictoryPanelEvent::ShowPanel();
  EXPECT_TRUE(victory->Shown());
  victory->NextLevel();
  EXPECT_FALSE(victory->Shown());
  world.game.Frame(0.1f);
  EXPECT_EQ(world.ActiveName(), "lvB");  // the real level number was raised at the win
}

TEST_F(Screens, TheGameOverScreenRestartsTheLevel) {
  GameOverPanelEvent::ShowPanel();
  EXPECT_TRUE(gameOver->Shown());
  gameOver->Retry();
  EXPECT_FALSE(gameOver->Shown());
  world.game.Frame(0.1f);
  EXPECT_EQ(world.ActiveName(), "lvA");
  EXPECT_NE(world.game.ActiveScene(), scene);
}

TEST_F(Screens, TheMoveHintGoesAtTheFirstTouchAndStaysGone) {
  start->TapToStart();
  GameObject& hint = *gameplay->tutorialMove;
  ASSERT_TRUE(hint.ActiveSelf());
  InputManager& input = *InputManager::Instance();
  input.TouchDown();
  EXPECT_FALSE(hint.ActiveSelf());
  input.TouchUp();
  hint.SetActive(true);  // nothing hides it again: the panel stopped listening
  input.TouchDown();
  EXPECT_TRUE(hint.ActiveSelf());
  input.TouchUp();
}

TEST_F(Screens, TheMoneyBadgeShowsTheTotalAndBouncesOncePerChange) {
  EXPECT_EQ(coins->amountTxt->Text(), "0");
  for (int amount : {3, 150, 9999}) {
    const int before = coins->anim->TriggerCount("Bounce");
    Cash::SetValue(amount);
    EXPECT_EQ(coins->amountTxt->Text(), std::to_string(amount));
    EXPECT_EQ(coins->anim->TriggerCount("Bounce"), before + 1);
  }
}

TEST_F(Screens, MaterialBadgesShowBounceAndLeaveTheRowWithTheirCounts) {
  EXPECT_EQ(Row(), (std::vector<float>{-1, -1, -1, -1}));

  // 0 -> n: the stone badge shows with a bounce at the row's start.
  Stones::SetValue(2);
  EXPECT_EQ(Row(), (std::vector<float>{-1, 0, -1, -1}));
  EXPECT_EQ(badges[1]->amountTxt->Text(), "2");
  EXPECT_EQ(badges[1]->anim->TriggerCount("Bounce"), 1);

  // Another kind comes in before it, in hierarchy order.
  Woods::SetValue(1);
  EXPECT_EQ(Row(), (std::vector<float>{0, 130, -1, -1}));

  // n -> m: a bounce and the new count, nothing moves.
  Stones::SetValue(5);
  EXPECT_EQ(badges[1]->amountTxt->Text(), "5");
  EXPECT_EQ(badges[1]->anim->TriggerCount("Bounce"), 2);
  EXPECT_EQ(Row(), (std::vector<float>{0, 130, -1, -1}));

  // n -> 0: hidden, out of the row; the others close the gap.
  Woods::SetValue(0);
  EXPECT_EQ(Row(), (std::vector<float>{-1, 0, -1, -1}));
  EXPECT_TRUE(badges[0]->layoutElement->IgnoreLayout());
  EXPECT_EQ(badges[0]->amountTxt->Text(), "0");
  EXPECT_EQ(badges[0]->anim->TriggerCount("Bounce"), 1);  // no bounce on the way out

  // Back again: shown and part of the row.
  Woods::SetValue(4);
  EXPECT_EQ(Row(), (std::vector<float>{0, 130, -1, -1}));
  EXPECT_FALSE(badges[0]->layoutElement->IgnoreLayout());
  EXPECT_EQ(badges[0]->anim->TriggerCount("Bounce"), 2);
}

// The toast's controller: "Hidden" until "Show", then "Toast" (a 1-second clip that calls
// OnAnimationEnd at its end), back to "Hidden" when its clip ends, or at once when "Show"
// falls if `leavesEarly`.
AnimatorController* ToastController(Game& game, bool leavesEarly) {
  auto* clip = test::AddAsset<AnimationClip>(game, leavesEarly ? "ToastEarly" : "Toast");
  clip->length = 1.0f;
  clip->events.push_back({1.0f, "OnAnimationEnd", ""});
  auto* c = test::AddAsset<AnimatorController>(game, leavesEarly ? "PlainToast" : "ToastPlays");
  c->parameters.push_back({"Show", "Bool"});
  AnimatorState hidden;
  hidden.name = "Hidden";
  hidden.transitions.push_back({"Toast", {{"Show", "If"}}});
  AnimatorState shown;
  shown.name = "Toast";
  shown.clip = clip;
  if (leavesEarly) shown.transitions.push_back({"Hidden", {{"Show", "IfNot"}}});
  shown.transitions.push_back({"Hidden", {}, true, 1.0f});
  c->states = {hidden, shown};
  return c;
}

TEST_F(Screens, ToastsPlayInOrderAndTheQueueNeverStalls) {
  struct Case {
    const char* setUp;
    int controller;   // 0: none, 1: plays to its end, 2: leaves as soon as "Show" falls
    bool firstAlone;  // the first toast is queued 0.3 s before the other two
    float gaps[2];    // seconds between the toasts being taken, about
  };
  const float fallback = ToastManager::kDefaultToastLength + ToastManager::kFallbackMargin;
  const Case cases[] = {
      {"three in one frame, a toast state that plays to its end", 1, false, {1.0f, 1.0f}},
      // Alone in the queue, "Show" falls the next frame and the state is left before its end
      // event: the fallback (clip length plus margin) takes over.
      // Then the state plays again from the second toast's queueing, and its end, which comes
      // soon after the fallback took the second one, does not cut that one short.
      {"a toast state left before its end event",
       2,
       true,
       {1.0f + ToastManager::kFallbackMargin, 1.15f}},
      {"three in one frame, no animator", 0, false, {fallback, fallback}},
  };
  for (const Case& c : cases) {
    SetUp();
    if (c.controller) {
      auto* anim = toast->gameObject().AddComponent<Animator>();
      anim->SetController(ToastController(world.game, c.controller == 2));
      toast->anim = anim;
    }
    // Each message is noted when it is taken off the queue.
    std::vector<std::string> shown;
    std::vector<float> at;
    size_t waiting = 0;
    auto frame = [&] {
      world.game.Frame(0.05f);
      if (toast->Waiting() < waiting) {
        shown.push_back(toast->toastTxt->Text());
        at.push_back(world.game.Time());
      }
      waiting = toast->Waiting();
    };
    ToastManager::Show("Truck is full!");
    waiting = toast->Waiting();
    if (c.firstAlone)
      for (int i = 0; i < 6; ++i) frame();
    ToastManager::Show("Not Enough Wood");
    ToastManager::Show("Truck is full!");  // the same text twice is shown twice
    waiting = toast->Waiting();
    for (int i = 0; i < 400 && (waiting > 0 || toast->IsActive()); ++i) frame();

    ASSERT_EQ(shown,
              (std::vector<std::string>{"Truck is full!", "Not Enough Wood", "Truck is full!"}))
        << c.setUp;
    for (size_t i = 1; i < at.size(); ++i)
      EXPECT_NEAR(at[i] - at[i - 1], c.gaps[i - 1], 0.11f) << c.setUp << " gap " << i;
    EXPECT_FALSE(toast->IsActive()) << c.setUp;
    if (toast->anim) {
      frame();
      EXPECT_FALSE(toast->anim->GetBool("Show")) << c.setUp;
    }
  }
}

}  // namespace
}  // namespace hw
