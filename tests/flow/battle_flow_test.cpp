// The play screen, its skills and the popups around a level, on packaged levels in the whole game scene.
// Buttons are clicked as the window does: a pointer press and release at the button's middle, so every
// click also proves that nothing covers the button. Each test is a first start in a fresh player folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/flow_driver.h"
#include "app/player_folder.h"
#include "config/localizations_data_manager.h"
#include "config/m_cache.h"
#include "flow/game_controller.h"
#include "gameplay/ball_controller.h"
#include "gameplay/ball_item_view.h"
#include "gameplay/level_controller.h"
#include "platform/backend/game_host.h"
#include "platform/backend/headless_backend.h"
#include "platform/device/url_opener.h"
#include "platform/render/sprite_renderer.h"
#include "platform/storage/settings.h"
#include "platform/time/frame_loop.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/user_data.h"
#include "ui/popups/ui_end_game_controller.h"
#include "ui/popups/ui_popup_confirm_controller.h"
#include "ui/popups/ui_popup_pause_controller.h"
#include "ui/ui_battle_game_controller.h"
#include "ui/ui_shop_controller.h"

namespace {

/// Headless, with the events of the next frame given by the test, as a window delivers them.
class ScriptedBackend : public vn::HeadlessBackend {
 public:
  // Events the test has queued for the coming frame, each a function applied to that frame's
  // input. They run in the order they were pushed, so a press pushed before its release is
  // injected first.
  std::vector<std::function<void(vn::Input&)>> nextFrame;
  // Plays the queue into the input before the headless polling and then empties it. Without the
  // clear, one click would be pressed again in each following frame.
  bool PollEvents(vn::Input& input) override {
    for (auto& event : nextFrame) event(input);
    nextFrame.clear();
    return HeadlessBackend::PollEvents(input);
  }
};

constexpr double FRAME = 1.0 / 60.0;

class BattleFlowTest : public ::testing::Test {
 protected:
  // Declaration order matters here: members are destroyed in reverse, so the player folder
  // outlives the game objects declared after it.
  app::PlayerFolder folder;
  std::unique_ptr<ScriptedBackend> backend;
  std::unique_ptr<vn::GameHost> host;
  std::unique_ptr<app::FlowDriver> driver;

  // Builds backend, host and driver in that order, because each is constructed from the one
  // before. A failed ASSERT in SetUp makes the test framework skip the test body but still run
  // TearDown, which therefore has to cope with null pointers.
  void SetUp() override {
    ASSERT_TRUE(folder.Ok());
    // Replaces the launcher before the game starts, so a link opened by the game is answered with
    // success and starts nothing. The replacement outlives the fixture, so TearDown takes it off
    // again.
    vn::UrlOpener::SetLauncherForTests([](const std::vector<std::string>&) { return true; });
    backend = std::make_unique<ScriptedBackend>();
    host = std::make_unique<vn::GameHost>(*backend);
    driver = std::make_unique<app::FlowDriver>(*host);
    std::string error;
    ASSERT_TRUE(driver->StartGame(30, &error)) << error;
    // The start-up's notices (a failed sign-in) are not what these tests look at.
    driver->DismissPrompt();
  }
  // Undoes SetUp from the outside in: the driver goes before the host it was built on, and the
  // backend stays until the fixture itself is destroyed. The setting overrides and the launcher
  // are shared by the whole process, so they are reset for the tests that follow.
  void TearDown() override {
    driver.reset();
    host.reset();
    vn::Settings::Instance().ClearOverrides();
    vn::UrlOpener::SetLauncherForTests(nullptr);
  }

  // These accessors look the object up at each call and keep no pointer, because a retry replaces
  // the level. After a return to the home screen Level() is null.
  GameController* Game() { return GameController::Instance(); }
  UIBattleGameController* Battle() { return Game()->uIBattleGame.Get(); }
  LevelController* Level() { return Game()->ObjLevel(); }
  ::UserData& User() { return MCache::Instance()->UserData(); }
  // Null counts as not active, and so does a component whose parent is hidden. An EXPECT_FALSE on
  // it therefore says that nothing is shown, not that the object exists.
  static bool Active(const vn::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  static bool Interactable(const vn::Ref<vn::ui::Button>& b) { return b && b->IsInteractable(); }

  void Frame(double seconds = FRAME) { host->Step(seconds, false); }
  void Run(double seconds, double frame = FRAME) { driver->Run(seconds, frame); }

  /// A press and release at the middle of `target` within one frame of `seconds`.
  void Click(const vn::Component* target, double seconds = FRAME) {
    // A failed ASSERT leaves this helper but not the test that called it, so the lines after the
    // click still run.
    ASSERT_TRUE(target);
    auto* rect = target->GetComponent<vn::ui::RectTransform>();
    ASSERT_TRUE(rect);
    // The middle is measured before the frame runs and copied into the event, so the press lands
    // where the target stood at the end of the previous frame.
    const vn::Vec2 at = rect->ScreenBounds().Center();
    backend->nextFrame.push_back([at](vn::Input& in) {
      in.InjectPointer(0, true, at);
      in.InjectPointer(0, false, at);
    });
    Frame(seconds);
  }
  void Click(const vn::Ref<vn::ui::Button>& button) { Click(button.Get()); }
  // Presses the middle of the play screen's touch area. A popup lying over that point takes the
  // press, which the pause test relies on.
  void Tap(double seconds = FRAME) { Click(Battle()->btnTrackTouchScreen.Get(), seconds); }
  /// A key pressed and released within one frame.
  void Key(vn::KeyCode key) {
    backend->nextFrame.push_back([key](vn::Input& in) {
      in.InjectKey(key, true);
      in.InjectKey(key, false);
    });
    Frame();
  }

  /// Starts `level` as the map does and runs until it is built.
  void StartLevel(int level) {
    // The level is chosen first because GotoBattleGame takes no argument and starts the current
    // one.
    Game()->SetCurrentIDLevel(level);
    Game()->GotoBattleGame();
    Run(0.3);
    // A prompt left open would lie over the board and take the clicks meant for the buttons.
    driver->DismissPrompt();
    ASSERT_TRUE(Level());
    ASSERT_EQ(Level()->Id(), level);
  }
  // Positions of the live beats in list order, leaving out refs that have become null. Two
  // snapshots differ when a beat has moved, and also when the number of live beats has changed.
  std::vector<vn::Vec3> LivePositions() {
    std::vector<vn::Vec3> at;
    for (const auto& b : Level()->ballsActive)
      if (b) at.push_back(b->transform().Position());
    return at;
  }
};

TEST_F(BattleFlowTest, TheTapGateLetsOneOfTwoTapsTwoHundredthsApartThroughAndEnterTapsToo) {
  StartLevel(9);
  // Three releases are expected below. A fourth turn keeps the third one from being the last,
  // which would lead into the countdown.
  ASSERT_GE(Level()->TurnCount(), 4);
  // The frame of this tap is 0.01 s long and the run after it adds another 0.01 s, so the second
  // tap follows after 0.02 s. A default frame of about 0.017 s would make the gap too coarse.
  Tap(0.01);
  Run(0.01, 0.01);
  Tap(0.01);
  EXPECT_EQ(Level()->CurrentTurn(), 1) << "the second tap came 0.02 s after the first";
  // The gate is still closed after 0.02 s, and this further 0.06 s is enough to open it. Later
  // tests wait at least that long between two taps that should both count.
  Run(0.06);
  Key(vn::KeyCode::Return);
  EXPECT_EQ(Level()->CurrentTurn(), 2) << "Enter is a tap once the gate is open again";
  Run(0.06);
  Key(vn::KeyCode::Space);
  EXPECT_EQ(Level()->CurrentTurn(), 3);
}

TEST_F(BattleFlowTest, TheFirstLevelsTutorialSpeaksThePlayersLanguageAlsoAfterARetry) {
  // Set before the level starts, so that the tutorial is already filled in this language when it
  // is first shown.
  LocalizationsDataManager::Instance()->SetLanguage(ELanguage::JAPAN);
  StartLevel(1);
  vn::ui::Text* tutorial = Battle()->txtTutorial_1.Get();
  ASSERT_TRUE(Active(tutorial));
  // Kept as a copy, because the retry may write the label again and a reference would then compare
  // the text with itself.
  const std::string japanese = tutorial->text;
  EXPECT_NE(japanese, "Release a beat to make a move. Avoid collisions between beats.");
  Click(Battle()->btnRetry);
  Run(0.3);
  EXPECT_TRUE(Active(tutorial)) << "level 1 shows it again";
  EXPECT_EQ(tutorial->text, japanese);
  Tap();
  EXPECT_FALSE(Active(tutorial)) << "the first tap hides it";
}

TEST_F(BattleFlowTest, ASkillAtZeroOnlyRaisesItsCountToThreeAndAUsedSkillKeepsItsCount) {
  User().SetHintSkillNumber(0);
  User().SetSkipTurnSkillNumber(0);
  StartLevel(8);
  // With a count of 0 the press goes into the refill, 0 to 3, and the skill does not run. A second
  // press is needed to use it, as the two clicks on the skip button show.
  Click(Battle()->btnHint);
  EXPECT_EQ(User().HintSkillNumber(), 3);
  EXPECT_FALSE(Game()->onHint) << "that press used nothing";
  Click(Battle()->btnSkip);
  EXPECT_EQ(User().SkipTurnSkillNumber(), 3);
  EXPECT_EQ(Level()->CurrentTurn(), 0);
  Click(Battle()->btnSkip);
  EXPECT_EQ(Level()->CurrentTurn(), 1) << "now the skip is used";
  EXPECT_EQ(User().SkipTurnSkillNumber(), 3) << "and its count is not lowered";
  EXPECT_TRUE(Level()->ballsActive.empty()) << "a skipped turn puts no beat on the board";
  EXPECT_FALSE(Active(Battle()->txtHintNumber.Get())) << "skill buttons show no count";
}

TEST_F(BattleFlowTest, AHintShowsTheSolvedCopyUntilATapWhichReleasesNothing) {
  // One and not zero: a press at zero would refill the count and leave the hint closed.
  User().SetHintSkillNumber(1);
  StartLevel(8);
  // The hint is a second level object that exists, hidden, from the start of the level, next to
  // the one being played.
  LevelController* hint = Game()->objLevelHint.Get();
  ASSERT_TRUE(hint) << "every packaged level has a hint layout";
  EXPECT_FALSE(Active(hint));
  // Releases one beat first, so that there is a live beat to hide and to bring back.
  Tap();
  ASSERT_EQ(Level()->ballsActive.size(), 1u);
  Click(Battle()->btnHint);
  EXPECT_TRUE(Game()->onHint);
  EXPECT_TRUE(Active(hint));
  EXPECT_FALSE(Active(Level()->ballsActive[0].Get())) << "live beats hidden";
  EXPECT_FALSE(Interactable(Battle()->btnShadow));
  EXPECT_EQ(User().HintSkillNumber(), 1);
  // Taken while the beat is hidden. Half a second passes before it is compared, so a beat that
  // went on moving unseen would be found elsewhere.
  const vn::Vec3 before = Level()->ballsActive[0]->transform().Position();
  Run(0.5);
  Tap();
  EXPECT_FALSE(Game()->onHint);
  EXPECT_FALSE(Active(hint));
  EXPECT_TRUE(Active(Level()->ballsActive[0].Get()));
  EXPECT_EQ(Level()->ballsActive[0]->transform().Position(), before) << "a hidden beat stands still";
  EXPECT_EQ(Level()->CurrentTurn(), 1) << "the tap that closed the hint released nothing";
  EXPECT_TRUE(Interactable(Battle()->btnShadow));
  // Waits longer than the tap gate needs, so that a refused tap could not be blamed on the gate.
  Run(0.1);
  Tap();
  EXPECT_EQ(Level()->CurrentTurn(), 2) << "the next one does";
}

TEST_F(BattleFlowTest, AShadowRunRefusesTapsAndAfterOneLapItsBeatsCountAsTheTurn) {
  User().SetShadowBallSkillNumber(1);
  StartLevel(6);
  Click(Battle()->btnShadow);
  // Beats of a shadow run are kept in the draft list, apart from the live ones. The turn counter
  // moves from 0 to 1 as the run starts, before the turn is approved.
  ASSERT_EQ(Level()->ballsActiveDraft.size(), 1u) << "turn 0 has one line";
  EXPECT_TRUE(Level()->ShadowSkillOn());
  EXPECT_EQ(Level()->CurrentTurn(), 1);
  EXPECT_FALSE(Interactable(Battle()->btnHint)) << "the skill bar waits for the run";
  EXPECT_FALSE(Battle()->ballItems[0]->imgBeatOn->activeSelf()) << "the board waits for the approval";
  // The gate has reopened after this wait, so it is the shadow run itself that refuses the next
  // tap.
  Run(0.1);
  Tap();
  EXPECT_EQ(Level()->CurrentTurn(), 1) << "taps are refused during the run";
  // MoveTime is the length of one lap. Together with the 0.1 s before it, the run is past its end
  // here, and its beat has moved from the draft list to the live one.
  Run(Level()->MoveTime());
  EXPECT_FALSE(Level()->ShadowSkillOn());
  EXPECT_TRUE(Level()->ballsActiveDraft.empty());
  ASSERT_EQ(Level()->ballsActive.size(), 1u);
  // The approved beat now carries the same tag as a normally released one, and it no longer counts
  // as a trial.
  EXPECT_TRUE(Level()->ballsActive[0]->gameObject()->CompareTag("Player"));
  EXPECT_TRUE(Battle()->ballItems[0]->imgBeatOn->activeSelf());
  EXPECT_TRUE(Interactable(Battle()->btnHint));
  EXPECT_EQ(User().ShadowBallSkillNumber(), 1);
  Tap();
  // The counter goes from 1 to 2, so the approved turn was counted once, at the start of its run,
  // and not again at its end.
  EXPECT_EQ(Level()->CurrentTurn(), 2);
}

TEST_F(BattleFlowTest, AShadowBeatThatTouchesALiveOneCancelsTheRunAndTheSameTurnComesAgain) {
  // Turn 3 of level 8 starts on turn 1's line: its shadow, sent just after turn 2, meets turn 1's beat.
  User().SetShadowBallSkillNumber(1);
  StartLevel(8);
  Tap();
  Run(0.1);
  Tap();
  ASSERT_EQ(Level()->CurrentTurn(), 2);
  // Kept short because the contact depends on where turn 1's beat is: it has been moving for about
  // 0.2 s when the shadow beat starts on its line.
  Run(0.06);
  Click(Battle()->btnShadow);
  Run(0.5);
  EXPECT_EQ(Game()->CurrentGameStage(), EGameStage::PLAYING) << "no loss during a test run";
  EXPECT_FALSE(Level()->ShadowSkillOn());
  EXPECT_TRUE(Level()->ballsActiveDraft.empty());
  // Starting the run raised the counter from 2 to 3, and the cancel took it back to 2, so the same
  // turn can be sent again.
  EXPECT_EQ(Level()->CurrentTurn(), 2);
  EXPECT_TRUE(Interactable(Battle()->btnHint));
  // Counted after the cancel. An approval comes one lap after the start, so the following wait of
  // a whole lap covers the moment at which it would have added beats.
  const size_t live = Level()->ballsActive.size();
  Run(Level()->MoveTime());
  EXPECT_EQ(Level()->ballsActive.size(), live) << "the killed approval never fires";
}

TEST_F(BattleFlowTest, InTheLockStepModeACancelledFirstReleaseLeavesTheCaptaincyToTheNextOne) {
  // The mode is chosen before the level is started, so that the level is played in it from its
  // first turn.
  Game()->gameMode = EGameMode::WORM_V1;
  User().SetShadowBallSkillNumber(1);
  StartLevel(6);
  Click(Battle()->btnShadow);
  ASSERT_FALSE(Level()->ballsActiveDraft.empty());
  Game()->ClearAllBallDraft();  // what a shadow beat's contact calls
  Run(0.1);
  EXPECT_EQ(Level()->CurrentTurn(), 0);
  Tap();
  ASSERT_EQ(Level()->ballsActive.size(), 1u);
  // One beat must carry the captain flag, which the others follow. The cancelled shadow beat was
  // the first release, so the flag has to be free for this one.
  const bool captain = std::any_of(Level()->ballsActive.begin(), Level()->ballsActive.end(),
                                   [](const vn::Ref<BallController>& b) { return b && b->isCaptainBall_V2; });
  EXPECT_TRUE(captain);
  const std::vector<vn::Vec3> start = LivePositions();
  Run(1.0);
  EXPECT_NE(LivePositions(), start) << "the lock-step has a leader and moves";
}

TEST_F(BattleFlowTest, SkippingTheLastTurnStartsTheCountdownAtOnceAndTheLevelIsWon) {
  User().SetSkipTurnSkillNumber(1);
  // Level 6 has three turns. The skips take the counter 0, 1, 2, 3, and the countdown may begin
  // only at the third.
  StartLevel(6);
  Click(Battle()->btnSkip);
  Click(Battle()->btnSkip);
  EXPECT_FALSE(Level()->IsCountingDownToWin());
  Click(Battle()->btnSkip);
  EXPECT_EQ(Level()->CurrentTurn(), 3);
  EXPECT_TRUE(Level()->IsCountingDownToWin()) << "no 0.15 s wait after a skip";
  EXPECT_TRUE(Active(Battle()->txtTimeCounter.Get()));
  EXPECT_FALSE(Active(Battle()->btnRetry.Get()));
  EXPECT_FALSE(Battle()->trsToolTip->activeInHierarchy());
  // Long enough for the whole countdown to run out and for the end of the game to be set.
  Run(3.2);
  EXPECT_EQ(Game()->CurrentGameStage(), EGameStage::END_GAME);
  EXPECT_EQ(Game()->EEndGame(), EEndGameStage::WIN);
}

TEST_F(BattleFlowTest, RetryDuringTheCountdownThroughThePauseButtonStartsAfreshWithTheButtonsBack) {
  User().SetSkipTurnSkillNumber(1);
  // Level 2 has two turns, so two skips lead straight into the countdown.
  StartLevel(2);
  Click(Battle()->btnSkip);
  Click(Battle()->btnSkip);
  ASSERT_TRUE(Level()->IsCountingDownToWin());
  Run(1.0);
  // Unlike a raw pointer, a Ref reads as null once its object is destroyed, so it can tell below
  // whether the old level is gone.
  vn::Ref<LevelController> old = Level();
  vn::Component* pauseButton = Battle()->gameObject()->Find("btnPause")->GetComponent<vn::ui::Button>();
  Click(pauseButton);
  UIPopupPauseController* pause = Game()->uIPopupPause.Get();
  ASSERT_TRUE(Active(pause)) << "the pause button stays during the countdown";
  Frame();  // the popup's first frame wires its buttons
  Click(pause->btnReTry);
  EXPECT_FALSE(Active(pause));
  Run(0.3);
  ASSERT_TRUE(Level());
  EXPECT_FALSE(old.Get()) << "the counting level is gone";
  EXPECT_EQ(Level()->CurrentTurn(), 0);
  EXPECT_TRUE(Active(Battle()->btnRetry.Get()));
  EXPECT_TRUE(Active(Battle()->btnShop.Get()));
  EXPECT_TRUE(Active(Battle()->btnBackToHome.Get()));
  EXPECT_FALSE(Active(Battle()->txtTimeCounter.Get()));
  // By now about 4.3 s have passed since the countdown began: 1.0, 0.3 and 3.0. The test above
  // sees a win within 3.2 s, so a countdown that had survived the retry would have ended this
  // level.
  Run(3.0);
  EXPECT_EQ(Game()->CurrentGameStage(), EGameStage::PLAYING) << "the old countdown died with its level";

  // The play screen's own retry re-arms after 0.3 s.
  Click(Battle()->btnRetry);
  EXPECT_FALSE(Interactable(Battle()->btnRetry));
  Run(0.35);
  EXPECT_TRUE(Interactable(Battle()->btnRetry));
}

TEST_F(BattleFlowTest, ThePausePopupKeepsTheBeatsGoingBlocksTapsAndTheBackKeyReachesItAndTheScreen) {
  StartLevel(8);
  Tap();
  vn::Component* pauseButton = Battle()->gameObject()->Find("btnPause")->GetComponent<vn::ui::Button>();
  Click(pauseButton);
  UIPopupPauseController* pause = Game()->uIPopupPause.Get();
  ASSERT_TRUE(Active(pause));
  EXPECT_TRUE(Game()->PopupShowing());
  EXPECT_EQ(Game()->CurrentPopupType(), EPopupName::NONE) << "nothing sets the popup type for the pause";
  // Taken with the popup already open, so movement after this point happens while the pause is
  // showing.
  const std::vector<vn::Vec3> start = LivePositions();
  Run(0.5);
  EXPECT_NE(LivePositions(), start) << "the beats keep moving";
  EXPECT_EQ(host->loop().time().timeScale, 1.0f);
  // Tries both ways of tapping, the key and the pointer, since each could pass the popup by a
  // route of its own.
  Key(vn::KeyCode::Space);
  Tap();
  EXPECT_EQ(Level()->CurrentTurn(), 1) << "neither Space nor a click reaches the tap area under the popup";

  // Escape: the play screen sees the popup and stays; the popup resumes.
  Key(vn::KeyCode::Escape);
  EXPECT_FALSE(Active(pause));
  EXPECT_FALSE(Game()->PopupShowing());
  EXPECT_TRUE(Active(Battle()));
  EXPECT_FALSE(Battle()->isCanBack) << "the screen's handler took the key too";
  // isCanBack went down with the first Escape, so the screen would ignore a second one sent at
  // once. It is up again after 0.6 s.
  Run(0.6);
  Key(vn::KeyCode::Escape);
  EXPECT_EQ(Game()->CurrentScreenType(), EScreenName::MAIN_MENU) << "without a popup the back key goes home";
  EXPECT_FALSE(Level());
}

TEST_F(BattleFlowTest, ThePausePopupIgnoresTheBackKeyForItsFirstFifthOfASecond) {
  StartLevel(8);
  // Opens the popup without a click, so the Escape sent after one more frame falls well inside its
  // first 0.2 s.
  Game()->ShowPopupPause();
  Frame();
  Key(vn::KeyCode::Escape);
  EXPECT_TRUE(Active(Game()->uIPopupPause.Get()));
  Run(0.6);
  Key(vn::KeyCode::Escape);
  EXPECT_FALSE(Active(Game()->uIPopupPause.Get()));
  EXPECT_TRUE(Active(Battle()));
}

TEST_F(BattleFlowTest, SkipFromTheLosePopupStartsTheUnlockedNextLevelWithoutAVideo) {
  // Release times in seconds. At 0.05 s apart the beats follow each other closely enough to
  // collide, while the tap gate still accepts each tap.
  const std::vector<double> taps{0.5, 0.55, 0.6};
  app::FlowDriver::LevelResult lost = driver->PlayLevel(5, &taps);
  ASSERT_TRUE(lost.ended && lost.result == EEndGameStage::LOSE) << lost.error;
  UIEndGameController* popup = Game()->uIEndGame.Get();
  ASSERT_TRUE(Active(popup->btnSkip.Get()));
  EXPECT_FALSE(Active(popup->btnNextPlay.Get()));
  EXPECT_FALSE(popup->imgAds->activeSelf()) << "level 6 is unlocked: no video badge";
  // Taken before the skip, because the list may hold the same level twice: level 6 is in it
  // already and is appended once more.
  const size_t unlocked = User().IdLevelsUnlocked().size();
  Frame();  // the popup's first frame wires its buttons
  Click(popup->btnSkip);
  EXPECT_FALSE(Active(popup));
  EXPECT_EQ(Game()->CurrentIDLevel(), 6);
  EXPECT_EQ(User().IdLevelsUnlocked().size(), unlocked + 1) << "added again, de-duplicated at the next load";
  // Skipping does not count as a win of world 0.
  EXPECT_EQ(User().AchievementWin_World().at(0), 0);
  Run(0.3);
  ASSERT_TRUE(Level());
  EXPECT_EQ(Level()->Id(), 6);
  EXPECT_EQ(Game()->CurrentGameStage(), EGameStage::PLAYING);
}

TEST_F(BattleFlowTest, SkipAfterLosingTheLastLevelAsksForAVideoAndItsRewardStartsThatLevelAgain) {
  const std::vector<double> taps{0.5, 0.55, 0.6, 0.65, 0.7, 0.75, 0.8};
  app::FlowDriver::LevelResult lost = driver->PlayLevel(200, &taps);
  ASSERT_TRUE(lost.ended && lost.result == EEndGameStage::LOSE) << lost.error;
  UIEndGameController* popup = Game()->uIEndGame.Get();
  EXPECT_TRUE(popup->imgAds->activeSelf()) << "level 201 is never unlocked";
  Frame();
  Click(popup->btnSkip);
  // The request for a video is answered later and not within the click, so the notice needs some
  // frames to appear.
  Run(0.5);
  UIPopupConfirmController* notice = Game()->uIPopupConfirm.Get();
  ASSERT_TRUE(Active(notice)) << "this build's ad network never fills";
  EXPECT_EQ(notice->txtContent->text, "The watch ads is FAIL");
  EXPECT_EQ(Game()->CurrentGameStage(), EGameStage::END_GAME);
  EXPECT_EQ(Game()->CurrentIDLevel(), 200);

  // Called directly because no video can be watched here. Level 200 is the last one, so 200 + 1 is
  // brought back to 200.
  popup->SkillSkipLevel();  // what a watched video's reward runs
  Run(0.3);
  ASSERT_TRUE(Level());
  EXPECT_EQ(Level()->Id(), 200) << "the next level is clamped";
}

TEST_F(BattleFlowTest, ClosingTheShopOverALevelReskinsTheLiveBeatsAndGivesTheBackKeyBack) {
  StartLevel(8);
  Tap();
  ASSERT_EQ(Level()->ballsActive.size(), 1u);
  Click(Battle()->btnShop);
  UIShopController* shop = Game()->uIShop.Get();
  ASSERT_TRUE(Active(shop));
  Frame();
  EXPECT_EQ(Game()->CurrentScreenType(), EScreenName::SHOP);
  // Picks a skin that is not worn now, so the comparison at the end cannot succeed just because
  // nothing changed.
  const int other = Game()->CurrentIdBall() == 2 ? 3 : 2;
  // Changes the equipped id without touching a tile. The live beat takes the new picture when the
  // shop is closed.
  Game()->SetCurrentIdBall(other);
  Click(shop->btnBackToMain);
  EXPECT_FALSE(Active(shop));
  EXPECT_EQ(Game()->CurrentScreenType(), EScreenName::ACTION_PHASE);
  auto skin = MCache::Instance()->playerBalls.find(other);
  ASSERT_NE(skin, MCache::Instance()->playerBalls.end());
  // The wanted picture comes from the skin's template and the worn one from the live beat's own
  // renderer. They are compared as shared sprite handles, so both must be the same sprite object.
  auto* wanted = skin->second->GetComponentInChildren<vn::SpriteRenderer>(true);
  auto* worn = Level()->ballsActive[0]->trsAv->GetComponent<vn::SpriteRenderer>();
  ASSERT_TRUE(wanted && worn);
  EXPECT_EQ(worn->sprite, wanted->sprite);
  Run(0.6);
  Key(vn::KeyCode::Escape);
  EXPECT_EQ(Game()->CurrentScreenType(), EScreenName::MAIN_MENU);
}

TEST_F(BattleFlowTest, RetryAndHomeDuringAHintOrAShadowRunLeaveNothingForTheNextLevel) {
  User().SetHintSkillNumber(1);
  User().SetShadowBallSkillNumber(1);
  StartLevel(8);
  Click(Battle()->btnHint);
  ASSERT_TRUE(Game()->onHint);
  Click(Battle()->btnRetry);
  Run(0.3);
  // If the hint flag survived the retry, the next tap would be spent on closing the hint and would
  // release no turn.
  EXPECT_FALSE(Game()->onHint);
  Tap();
  EXPECT_EQ(Level()->CurrentTurn(), 1) << "the first tap of the new start releases a turn";

  Run(0.1);
  Click(Battle()->btnShadow);
  // The run must still be waiting for its approval when the player goes home, otherwise there
  // would be nothing to cancel.
  ASSERT_TRUE(Game()->ShadowRunPending());
  Click(Battle()->btnBackToHome);
  EXPECT_FALSE(Game()->ShadowRunPending());
  StartLevel(6);
  // No tap is made on this level, so a live beat could only come from the abandoned run. The long
  // wait gives such an approval time to fire.
  Run(6.0);
  EXPECT_TRUE(Level()->ballsActive.empty()) << "no old approval fired on the new level";
  EXPECT_TRUE(Interactable(Battle()->btnShadow));
}

}  // namespace
