/*
 * Drives the play screen through its public calls and simulated time, checking which objects end
 * up active, how the idle count moves and where a pointer stands. The fixture wires a small screen
 * by hand and shows it. Each test then sets up turns or presses the tap button, lets frames pass
 * with Frame or RunFor, and reads the state back. Time has to be run explicitly between presses,
 * since both the tap gate and the tap hint depend on it.
 */
#include <gtest/gtest.h>

#include "gameplay/ball_item_view.h"
#include "platform/ui/button.h"
#include "ui/tool_tip_move_lr.h"
#include "ui/ui_battle_game_controller.h"
#include "ui_fixture.h"

namespace {

/// The play screen with a board and its item template (four looks).
class BattleScreenTest : public vntest::UiTest {
 protected:
  UIBattleGameController* battle = nullptr;

  // Every reference is assigned before Show and the first frame, so the screen starts fully wired.
  // The item template hangs under the root, not the board, which keeps it out of the board's child
  // count.
  void SetUp() override {
    UiTest::SetUp();
    vn::GameObject* root = Inactive("Battle");
    battle = root->AddComponent<UIBattleGameController>();
    battle->trsBoard = scene.CreateObject("Board", root);
    vn::GameObject* item = scene.CreateObject("Item", root);
    auto* view = item->AddComponent<BallItemView>();
    view->imgBeatOff = scene.CreateObject("Off", item);
    view->imgBeatOn = scene.CreateObject("On", item);
    view->imgBeatOutLine = scene.CreateObject("Outline", item);
    view->imgBeatSelectNextBall = scene.CreateObject("Next", item);
    battle->ballItemView = view;
    vn::GameObject* tap = scene.CreateObject("Tap", root);
    battle->btnTrackTouchScreen = tap->AddComponent<vn::ui::Button>();
    battle->Show();
    Frame();
  }
  static bool Lit(const vn::Ref<BallItemView>& item) { return item->imgBeatOn->activeSelf(); }
  // The next mark is read from the outline object, not from imgBeatSelectNextBall.
  static bool MarkedNext(const vn::Ref<BallItemView>& item) { return item->imgBeatOutLine->activeSelf(); }
};

TEST_F(BattleScreenTest, OneTurnBoardLightsItsOnlyItemAndMarksNoNext) {
  battle->SetUpTurn(1);
  ASSERT_EQ(battle->ballItems.size(), 1u);
  EXPECT_TRUE(MarkedNext(battle->ballItems[0]));
  EXPECT_FALSE(battle->ballItemView->gameObject()->activeSelf()) << "the template stays hidden";
  // Both arguments count from zero: the released turn, then the last turn. With one turn both are
  // 0, so no item is left to mark.
  battle->UpdateNextBall(0, 0);
  EXPECT_TRUE(Lit(battle->ballItems[0]));
  EXPECT_FALSE(MarkedNext(battle->ballItems[0]));
}

TEST_F(BattleScreenTest, EachReleaseLightsItsTurnAndMovesTheNextMarkOn) {
  battle->SetUpTurn(3);
  battle->UpdateNextBall(0, 2);
  EXPECT_TRUE(Lit(battle->ballItems[0]));
  EXPECT_TRUE(MarkedNext(battle->ballItems[1]));
  EXPECT_FALSE(Lit(battle->ballItems[1]));
  battle->UpdateNextBall(1, 2);
  EXPECT_TRUE(Lit(battle->ballItems[1]));
  EXPECT_TRUE(MarkedNext(battle->ballItems[2]));
  battle->SetUpTurn(2);
  Frame();
  EXPECT_EQ(battle->trsBoard->childCount(), 2u) << "the last level's items are gone";
}

TEST_F(BattleScreenTest, TwoTapsTwoHundredthsApartPassTheGateOnce) {
  // An accepted tap restarts the idle count; a refused one does not.
  RunFor(0.2);
  battle->btnTrackTouchScreen->Press();
  EXPECT_FLOAT_EQ(battle->countTutorial_3, 0);
  RunFor(0.02);
  battle->btnTrackTouchScreen->Press();
  EXPECT_GT(battle->countTutorial_3, 0) << "the second tap was refused";
  // Together with the 0.02 s before, this is 0.08 s since the accepted tap, past the gate's 0.05
  // s.
  RunFor(0.06);
  battle->btnTrackTouchScreen->Press();
  EXPECT_FLOAT_EQ(battle->countTutorial_3, 0) << "the gate opens again after 0.05 s";
}

TEST_F(BattleScreenTest, TapHintAppearsAfterTenIdleSecondsUnlessTutorialsAreOff) {
  vn::GameObject* hint = scene.CreateObject("Tutorial3", battle->gameObject());
  battle->txtTutorial_3 = hint->AddComponent<vn::ui::Text>();
  hint->SetActive(false);
  battle->Show();  // puts the tutorial texts in place
  RunFor(9.9);
  EXPECT_FALSE(hint->activeSelf());
  RunFor(0.2);
  EXPECT_TRUE(hint->activeSelf());
  EXPECT_EQ(battle->txtTutorial_3->text, "Tap to release beat");
  battle->btnTrackTouchScreen->Press();
  EXPECT_FALSE(hint->activeSelf());
  battle->allowShowTutorial = false;
  // The press above restarted the idle count, so 10.5 s would bring the hint back if the flag were
  // still on.
  RunFor(10.5);
  EXPECT_FALSE(hint->activeSelf()) << "the countdown turned tutorials off";
}

TEST_F(BattleScreenTest, TheTutorialPointerNudgesByItsDirAndBackEveryFifthOfASecond) {
  vn::GameObject* arrow = scene.CreateObject("Arrow", battle->gameObject());
  arrow->transform.SetLocalPosition({100, 0, 0});
  arrow->AddComponent<ToolTipMoveLR>()->dir = 24;
  Frame();
  RunFor(0.2);
  EXPECT_NEAR(arrow->transform.LocalPosition().x, 124, 1.5);
  RunFor(0.2);
  EXPECT_NEAR(arrow->transform.LocalPosition().x, 100, 1.5);
  // Half of a 0.2 s nudge covers half of dir: 100 + 24 / 2 = 112.
  RunFor(0.1);
  EXPECT_NEAR(arrow->transform.LocalPosition().x, 112, 1.5);
}

}  // namespace
