/*
 * Shows the confirm, refill and result popups on hand-built objects and checks their buttons,
 * labels, closing and scale. The confirm tests call a form of Show and press buttons, watching the
 * controller's popup flag and a list of events filled by the actions. The result popup is scaled
 * by its helper's ratio after a loss and returned to full size after a win. The last test checks
 * the text of the support mail link and needs no scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/rect_transform.h"
#include "ui/popups/ui_end_game_controller.h"
#include "ui/popups/ui_popup_confirm_controller.h"
#include "ui/popups/ui_popup_reffil_item_support_controller.h"
#include "ui/popups/ui_popup_support_controller.h"
#include "ui/ui_helper_v2.h"
#include "ui_fixture.h"

namespace {

/// The confirm popup as the scene lays it out: a title, a content text and two labelled buttons.
class ConfirmPopupTest : public vntest::UiTest {
 protected:
  UIPopupConfirmController* popup = nullptr;
  std::vector<std::string> events;

  // The root is inactive while the fields are filled in, so the component does not start before
  // its texts and buttons are set. The type can be replaced because the refill popup has the same
  // fields.
  template <class Popup = UIPopupConfirmController>
  Popup* Build() {
    vn::GameObject* root = Inactive("Confirm");
    auto* title = scene.CreateObject("Title", root)->AddComponent<vn::ui::Text>();
    auto* content = scene.CreateObject("Content", root)->AddComponent<vn::ui::Text>();
    auto* made = root->AddComponent<Popup>();
    made->txtTitle = title;
    made->txtContent = content;
    made->btnCancel = MakeButton(root, "Cancel");
    made->btnConfirm = MakeButton(root, "Confirm");
    return made;
  }
  // The label is a child of the button; Label() searches for it there.
  vn::ui::Button* MakeButton(vn::GameObject* parent, const std::string& name) {
    vn::GameObject* go = scene.CreateObject(name, parent);
    scene.CreateObject("Label", go)->AddComponent<vn::ui::Text>();
    return go->AddComponent<vn::ui::Button>();
  }
  static std::string Label(const vn::Ref<vn::ui::Button>& b) {
    return b->GetComponentInChildren<vn::ui::Text>(true)->text;
  }
  // Reads the button's own flag, so closing the popup around it does not make it count as hidden.
  static bool Shown(const vn::Ref<vn::ui::Button>& b) { return b->gameObject()->activeSelf(); }
  void SetUp() override {
    UiTest::SetUp();
    popup = Build();
  }
};

TEST_F(ConfirmPopupTest, OneActionFormWithoutAnActionShowsOnlyCancelWhichOnlyCloses) {
  // With no action to confirm, the confirm button is hidden and cancel is the one way out.
  popup->Show("Notification", "The feature is coming soon", true, nullptr);
  Frame();
  EXPECT_TRUE(controller->PopupShowing());
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  EXPECT_EQ(popup->txtTitle->text, "Notification");
  EXPECT_EQ(popup->txtContent->text, "The feature is coming soon");
  EXPECT_TRUE(Shown(popup->btnCancel));
  EXPECT_FALSE(Shown(popup->btnConfirm));
  EXPECT_EQ(Label(popup->btnCancel), "CANCEL");
  popup->btnCancel->Press();
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  // Closing also takes back the flag that Show had raised.
  EXPECT_FALSE(controller->PopupShowing());
}

TEST_F(ConfirmPopupTest, OkClosesFirstThenRunsItsActionAndAReShowDropsTheOldOne) {
  popup->Show("Notification", "first", false, [this] {
    // The event records whether the popup was still open when the action ran, which exposes the
    // order of closing and acting.
    events.push_back(popup->gameObject()->activeSelf() ? "first while open" : "first after close");
  });
  Frame();  // the popup's first frame wires its own cancel; it must not double up
  EXPECT_FALSE(Shown(popup->btnCancel));
  EXPECT_EQ(Label(popup->btnConfirm), "OK");
  // The popup is still open and its first action has not run. Showing it again has to replace that
  // action, not add to it.
  popup->Show("Notification", "second", false, [this] { events.push_back("second"); });
  popup->btnConfirm->Press();
  EXPECT_EQ(events, (std::vector<std::string>{"second"})) << "listeners of the last show only";
  EXPECT_FALSE(popup->gameObject()->activeSelf());

  popup->Show("Notification", "third", true, [this] {
    events.push_back(popup->gameObject()->activeSelf() ? "third while open" : "third after close");
  });
  popup->btnConfirm->Press();
  // The popup closes before the action runs, so an action that opens a popup is not closed again
  // by the same press.
  EXPECT_EQ(events.back(), "third after close");
  // Three shows and the popup's own wiring have touched this button. More than one listener would
  // run the closing again on a single press.
  EXPECT_EQ(popup->btnCancel->onClick.ListenerCount(), 1u);
}

TEST_F(ConfirmPopupTest, TwoOptionFormNamesItsButtonsAndPutsTheLabelsBackWhenOneIsPressed) {
  // Puts the flag in a known state, so the check after Show proves that this form does not raise
  // it.
  controller->SetPopupShowing(false);
  popup->Show("Notification", "Your internet connection is poor", "CANCEL", "CONTINUE",
              [this] { events.push_back("option 1"); }, [this] { events.push_back("option 2"); });
  EXPECT_FALSE(controller->PopupShowing()) << "this form leaves the flag as it was";
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  EXPECT_EQ(Label(popup->btnConfirm), "CONTINUE");
  popup->btnConfirm->Press();
  // The second text and the second action belong to the confirm button, the first pair to cancel.
  EXPECT_EQ(events, (std::vector<std::string>{"option 2"}));
  // The custom names must not stay behind, because the one-action form relies on the labels OK and
  // CANCEL.
  EXPECT_EQ(Label(popup->btnConfirm), "OK");
  EXPECT_EQ(Label(popup->btnCancel), "CANCEL");
  EXPECT_FALSE(popup->gameObject()->activeSelf());

  popup->Show("Notification", "only one way out", "A", "B", nullptr, [this] { events.push_back("B"); });
  EXPECT_FALSE(Shown(popup->btnCancel)) << "an option without an action is not shown";
  EXPECT_TRUE(Shown(popup->btnConfirm));
}

TEST_F(ConfirmPopupTest, TheBackKeyLeavesTheConfirmPopupButClosesTheRefillOne) {
  auto* refill = Build<UIPopupReffilItemSupportController>();
  // Both popups are open when the key arrives, so one press tests both reactions side by side.
  popup->Show("Notification", "stay", true, nullptr);
  refill->Show("", "refill", true, [] {});
  input.InjectKey(vn::KeyCode::Escape, true);
  Frame();
  Frame();
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  EXPECT_FALSE(refill->gameObject()->activeSelf());
  EXPECT_EQ(refill->txtTitle->text, "");
}

/// The result popup with a full-screen backdrop, a button and the aspect helper it reads.
class EndGamePopupTest : public vntest::UiTest {
 protected:
  UIEndGameController* popup = nullptr;
  vn::GameObject* backdrop = nullptr;
  vn::GameObject* button = nullptr;

  void SetUp() override {
    UiTest::SetUp();
    vn::GameObject* root = Inactive("EndGame");
    popup = root->AddComponent<UIEndGameController>();
    backdrop = scene.CreateObject("Backdrop", root);
    auto* stretch = backdrop->AddComponent<vn::ui::RectTransform>();
    // Anchors from corner to corner stretch the backdrop over its parent. This is all that sets it
    // apart from the button, which keeps the default anchors.
    stretch->SetAnchors({0, 0}, {1, 1});
    button = scene.CreateObject("Button", root);
    button->AddComponent<vn::ui::RectTransform>();
    vn::GameObject* fit = scene.CreateObject("AspectFit", root);
    popup->uIHelper = fit->AddComponent<UIHelper_V2>();
  }
};

TEST_F(EndGamePopupTest, ALossShrinksThePopupByTheRatioButItsBackdropStillCoversAndAWinIsFullSizeAgain) {
  controller->eEndGame = EEndGameStage::LOSE;
  popup->ShowLoseGame();            // wakes the helper, which fits itself to this test's screen...
  popup->uIHelper->ratio = 0.8f;  // ...then the ratio a 9:19.5 screen gives
  popup->ShowLoseGame();
  // The second show sets the scale to the ratio itself; it is not multiplied by what the first
  // show left behind.
  EXPECT_FLOAT_EQ(popup->transform().LocalScale().x, 0.8f);
  // The root shrinks to 0.8 and the backdrop hangs directly below it, so its own scale must have
  // become 1.25: 0.8 times 1.25 is 1.
  EXPECT_FLOAT_EQ(backdrop->transform.LossyScale().x, 1.0f) << "the backdrop covers the whole screen";
  // The button gets no such correction and shrinks with the popup.
  EXPECT_FLOAT_EQ(button->transform.LossyScale().x, 0.8f);
  EXPECT_TRUE(controller->PopupShowing());
  // The popup raises the flag without naming itself as the current type.
  EXPECT_EQ(controller->CurrentPopupType(), EPopupName::NONE);

  controller->eEndGame = EEndGameStage::WIN;
  popup->ShowWinGame();
  EXPECT_FLOAT_EQ(popup->transform().LocalScale().x, 1.0f);
  // The correction from the loss must be undone as well. If the backdrop kept 1.25 under a
  // full-size root, it would read 1.25 here.
  EXPECT_FLOAT_EQ(backdrop->transform.LossyScale().x, 1.0f);
}

// In a mailto link a plus sign stands for itself, so a space written as plus would show up in the
// subject. It has to be %20.
TEST(SupportMail, SubjectsAreEscapedWithPercentTwentyAndNeverPlus) {
  EXPECT_EQ(UIPopupSupportController::MyEscapeURL("Support Vornelle: Lost Content"),
            "Support%20Vornelle%3A%20Lost%20Content");
  // An unescaped ampersand would end the subject and begin another field of the link.
  EXPECT_EQ(UIPopupSupportController::MyEscapeURL("a+b&c=d?"), "a%2Bb%26c%3Dd%3F") << "no text breaks the address";
  // The body ends with %0D%0A, an escaped line break, so the player's own text starts on a new
  // line.
  const std::string url = UIPopupSupportController::MailUrl("help@vornelle.example", "Support Vornelle: Bug");
  EXPECT_EQ(url,
            "mailto:help@vornelle.example?subject=Support%20Vornelle%3A%20Bug&body=Platform%3A%20Android%20%0D%0A");
  EXPECT_EQ(url.find('+'), std::string::npos);
}

}  // namespace
