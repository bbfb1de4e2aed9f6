/*
 * Raises game events and panel events through their static calls and checks, from a log of
 * listener names, who ran, how often and in what order. An event that is already active ignores
 * further raises until it is reset. A scene change does that reset through the collector, which
 * also drops the listeners. Listeners are therefore registered after the scene is set, and
 * registering without a collector throws. The prepare-to-victory event also stores the next level
 * and starts a five-second countdown to victory.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/SpineFixture.h"

namespace hw {
namespace {

using test::SpineWorld;

// A listener that writes its name to a shared log. It borrows the log and is bound by address, so
// both must outlive the raises that reach it.
struct Calls {
  std::vector<std::string>* log;
  std::string name;
  void On() { log->push_back(name); }
};

// A scene with the value manager, the events manager and the collector.
Scene& EventScene(SpineWorld& w, const std::string& name = "events") {
  // The managers are all in place before SetScene makes the scene current. Calling this a second
  // time in a test is the scene change that clears the first scene's events.
  auto s = std::make_unique<Scene>(w.game, name);
  GameObject& m = s->CreateObject("Managers");
  test::AddValueManager(m, w.assets);
  test::AddEventsManager(m, w.assets);
  m.AddComponent<GameEventCollector>();
  return w.game.SetScene(std::move(s));
}

// Two registrations and one effective raise give two entries. The second Invoke finds the event
// active and adds none.
TEST(GameEvent, RaisingTwiceRunsTheListenersOnce) {
  SpineWorld w;
  EventScene(w);
  std::vector<std::string> log;
  Calls a{&log, "a"};
  GameStartEvent::Register(Bind(&a, &Calls::On));
  GameStartEvent::Register(Bind(&a, &Calls::On));  // twice: called twice per raise
  GameStartEvent::Invoke();
  GameStartEvent::Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a"}));

  // No listener: still becomes active, and then blocks.
  EXPECT_FALSE(w.assets.revive->Active());
  ReviveEvent::Invoke();
  EXPECT_TRUE(w.assets.revive->Active());
  w.assets.revive->ResetActivation();
  EXPECT_FALSE(w.assets.revive->Active());
}

TEST(GameEvent, UnregisteringTakesTheMostRecentAndTheCollectorKeepsTheEvent) {
  SpineWorld w;
  EventScene(w);
  std::vector<std::string> log;
  Calls a{&log, "a"}, b{&log, "b"};
  GameOverEvent::Register(Bind(&a, &Calls::On));
  GameOverEvent::Register(Bind(&b, &Calls::On));
  GameOverEvent::Register(Bind(&a, &Calls::On));
  // A freshly made binding removes the earlier one, so bindings match by object and method. Three
  // registrations less these two removals leave a single "a".
  GameOverEvent::UnRegister(Bind(&a, &Calls::On));
  GameOverEvent::UnRegister(Bind(&b, &Calls::On));
  GameOverEvent::Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  EXPECT_EQ(GameEventCollector::Instance()->GameEvents(),
            (std::vector<GameEventBase*>{w.assets.gameOver}))
      << "one entry however often it registered; kept after the removals";
  EXPECT_TRUE(w.assets.gameOverPanel->Active()) << "game over also shows its panel";
}

TEST(GameEvent, PrepareToVictoryEveryFrameRaisesTheLevelOnceAndCountsDownOnce) {
  SpineWorld w;
  // Stored before the scene and its value manager exist, so the level values start from 3.
  w.Prefs().SetInt("RLN", 3);
  EventScene(w);
  std::vector<std::string> log;
  Calls staging{&log, "staging"}, victory{&log, "victory"}, panel{&log, "panel"};
  GamePrepareToVictoryEvent::Register(Bind(&staging, &Calls::On));
  VictoryEvent::Register(Bind(&victory, &Calls::On));
  VictoryPanelEvent::RegisterShow(Bind(&panel, &Calls::On));

  // The first call does all the work: it runs the listener, stores level 4 and starts the
  // countdown. LevelNumber stays at 3 meanwhile.
  GamePrepareToVictoryEvent::Invoke();
  EXPECT_EQ(w.Prefs().GetInt("RLN"), 4) << "stored at once, before the countdown ends";
  EXPECT_EQ(LevelNumber::Value(), 3);
  // Raising the event in every frame must not restart the countdown, or victory would never come.
  // 49 frames of 0.1 s make 4.9 s, and the fiftieth reaches 5 s.
  for (int frame = 0; frame < 49; ++frame) {
    GamePrepareToVictoryEvent::Invoke();
    w.game.Frame(0.1f);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"staging"})) << "4.9 s: no victory yet";
  GamePrepareToVictoryEvent::Invoke();
  w.game.Frame(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"staging", "victory", "panel"}))
      << "5 s: the victory event, then its panel";
  w.Run(10);
  EXPECT_EQ(log.size(), 3u) << "one countdown only";
  // The event was raised 51 times, yet the level went up by one, from 3 to 4.
  EXPECT_EQ(RealLevelNumber::Value(), 4);
  EXPECT_TRUE(GamePrepareToVictoryEvent::IsActive());
}

// Whichever of the two events comes first blocks the other, so the loop tries both orders. With
// over first, the level stays at 1 and no victory follows. With victory first, it becomes 2.
TEST(GameEvent, PrepareToVictoryAndPrepareToOverExcludeEachOther) {
  for (bool overFirst : {true, false}) {
    SpineWorld w;
    EventScene(w);
    std::vector<std::string> log;
    Calls win{&log, "win"}, over{&log, "over"}, victory{&log, "victory"};
    GamePrepareToVictoryEvent::Register(Bind(&win, &Calls::On));
    GamePrepareToOverEvent::Register(Bind(&over, &Calls::On));
    VictoryEvent::Register(Bind(&victory, &Calls::On));
    if (overFirst) {
      GamePrepareToOverEvent::Invoke();
      GamePrepareToVictoryEvent::Invoke();
    } else {
      GamePrepareToVictoryEvent::Invoke();
      GamePrepareToOverEvent::Invoke();
    }
    // Six seconds outlast the five-second countdown, so a victory that was going to come has come
    // by now.
    w.Run(6);
    const std::vector<std::string> expected =
        overFirst ? std::vector<std::string>{"over"} : std::vector<std::string>{"win", "victory"};
    EXPECT_EQ(log, expected) << (overFirst ? "over first" : "victory first");
    EXPECT_EQ(RealLevelNumber::Value(), overFirst ? 1 : 2);
    EXPECT_EQ(GamePrepareToOverEvent::IsActive(), overFirst);
    EXPECT_EQ(GamePrepareToVictoryEvent::IsActive(), !overFirst);
  }
}

TEST(GameEvent, TheVictoryCountdownEndsWithItsScene) {
  SpineWorld w;
  EventScene(w, "won");
  GamePrepareToVictoryEvent::Invoke();
  // Two of the five seconds pass before the scene is replaced. The six seconds run afterwards
  // would finish the countdown if it had survived.
  w.Run(2);
  EventScene(w, "next");
  std::vector<std::string> log;
  Calls victory{&log, "victory"};
  VictoryEvent::Register(Bind(&victory, &Calls::On));
  w.Run(6);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(w.assets.victoryPanel->Active());
}

TEST(PanelEvent, ShowAndHideListenersRunOnlyOnAChange) {
  SpineWorld w;
  EventScene(w);
  std::vector<std::string> log;
  Calls show{&log, "show"}, hide{&log, "hide"}, second{&log, "second"};
  UpgradeBuildingPanelEvent::HidePanel();  // hidden already: nothing
  UpgradeBuildingPanelEvent::RegisterShow(Bind(&show, &Calls::On));
  // A panel event holds one show listener and the first one stays, which is why "second" is
  // missing from the log.
  UpgradeBuildingPanelEvent::RegisterShow(Bind(&second, &Calls::On));  // ignored: one is set
  UpgradeBuildingPanelEvent::RegisterHide(Bind(&hide, &Calls::On));
  UpgradeBuildingPanelEvent::ShowPanel();
  UpgradeBuildingPanelEvent::ShowPanel();
  EXPECT_TRUE(UpgradeBuildingPanelEvent::IsActive());
  UpgradeBuildingPanelEvent::HidePanel();
  UpgradeBuildingPanelEvent::HidePanel();
  UpgradeBuildingPanelEvent::ShowPanel();
  EXPECT_EQ(log, (std::vector<std::string>{"show", "hide", "show"}));

  // Clearing both hides the panel and frees its listener places.
  UpgradeBuildingPanelEvent::ClearEvents();
  EXPECT_FALSE(UpgradeBuildingPanelEvent::IsActive());
  EXPECT_FALSE(w.assets.upgradePanel->HasListener());
}

TEST(PanelEvent, ANewSceneCanRegisterAfterTheCollectorCleared) {
  SpineWorld w;
  EventScene(w, "first");
  std::vector<std::string> log;
  Calls first{&log, "first"}, next{&log, "next"};
  VictoryPanelEvent::RegisterShow(Bind(&first, &Calls::On));
  VictoryPanelEvent::ShowPanel();
  // The change of scene must free the show listener's place. Otherwise the registration below
  // would be ignored and "next" would not be logged.
  EventScene(w, "second");
  EXPECT_FALSE(w.assets.victoryPanel->Active());
  VictoryPanelEvent::RegisterShow(Bind(&next, &Calls::On));
  VictoryPanelEvent::ShowPanel();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "next"}));
}

TEST(GameEventCollector, ASceneChangeResetsEveryEventThatHadAListener) {
  SpineWorld w;
  EventScene(w, "first");
  std::vector<std::string> log;
  Calls c{&log, "c"};
  GameStartEvent::Register(Bind(&c, &Calls::On));
  GamePrepareToVictoryEvent::Register(Bind(&c, &Calls::On));
  GameOverPanelEvent::RegisterHide(Bind(&c, &Calls::On));
  // The events are raised as well as registered, so the checks after the scene change cover both
  // the active state and the listeners.
  GameStartEvent::Invoke();
  GamePrepareToVictoryEvent::Invoke();
  GameOverPanelEvent::ShowPanel();
  ReviveEvent::Invoke();  // raised, but nothing in this scene listens to it

  EventScene(w, "second");
  for (GameEventBase* e : std::vector<GameEventBase*>{w.assets.gameStart, w.assets.prepareToVictory,
                                                      w.assets.gameOverPanel}) {
    EXPECT_FALSE(e->Active()) << e->Name();
    EXPECT_FALSE(e->HasListener()) << e->Name();
  }
  EXPECT_TRUE(w.assets.revive->Active()) << "an event without a listener is not collected";
  log.clear();
  GameStartEvent::Invoke();
  EXPECT_TRUE(log.empty()) << "the old scene's listener is gone";
}

TEST(GameEvent, RegisteringWithoutACollectorFailsAndLeavesNoListener) {
  SpineWorld w;
  // This scene has an events manager but no collector, so the events can be found while
  // registration cannot be completed. The throw must leave no listener behind, since nothing would
  // clear it later.
  auto s = std::make_unique<Scene>(w.game, "no collector");
  test::AddEventsManager(s->CreateObject("Managers"), w.assets);
  w.game.SetScene(std::move(s));
  std::vector<std::string> log;
  Calls c{&log, "c"};
  EXPECT_THROW(GameStartEvent::Register(Bind(&c, &Calls::On)), std::logic_error);
  EXPECT_THROW(VictoryPanelEvent::RegisterShow(Bind(&c, &Calls::On)), std::logic_error);
  EXPECT_FALSE(w.assets.gameStart->HasListener());
  EXPECT_FALSE(w.assets.victoryPanel->HasListener());

  // With no managers at all, raising an event throws too.
  w.game.NewScene("no managers");
  EXPECT_THROW(GameStartEvent::Invoke(), std::logic_error);
}

}  // namespace
}  // namespace hw
