/*
 * Checks the base classes of screens and popups, the two kinds of singleton, and the helpers that
 * scale a layout to the screen's aspect. Small recording components count or time the callbacks
 * they receive, while the tests step frames, inject keys and let the tween engine run. The helper
 * tests need no frames: they put a helper on an inactive object, set its flags, call Fit with an
 * aspect and read back the local scale and positions. Many expected scales come from one ratio:
 * 0.45 / 0.5625 = 0.8.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/log_capture.h"
#include "platform/scene/field_table.h"
#include "platform/ui/text.h"
#include "ui/singleton_mono.h"
#include "ui/singleton_mono_awake.h"
#include "ui/ui_helper.h"
#include "ui/ui_helper_v2.h"
#include "ui/ui_helper_v3.h"
#include "ui/ui_helper_v4.h"
#include "ui/ui_popup_base.h"
#include "ui/ui_screen_base.h"
#include "ui_fixture.h"

namespace {

/// Records when its back handler ran.
class RecordingScreen : public UIScreenBase {
  VN_COMPONENT(RecordingScreen, UIScreenBase)
  std::vector<double> backs;
  int starts = 0;
  void OnCustomStart() override { ++starts; }

 protected:
  // Stores the time of each call instead of a count, so the test can measure the gaps between
  // repeats.
  void EventBack() override { backs.push_back(Time().time); }
};
void RecordingScreen::Reflect(vn::FieldTable<RecordingScreen>&) {}
VN_DEFINE_COMPONENT(RecordingScreen)

class RecordingPopup : public UIPopupBase {
  VN_COMPONENT(RecordingPopup, UIPopupBase)
  int backs = 0;
  void OnCustomStart() override {}

 protected:
  void EventBack() override { ++backs; }
};
void RecordingPopup::Reflect(vn::FieldTable<RecordingPopup>&) {}
VN_DEFINE_COMPONENT(RecordingPopup)

class FirstAwake : public SingletonMonoAwake<FirstAwake> {
  VN_COMPONENT(FirstAwake, SingletonMonoAwake<FirstAwake>)
  int onAwakes = 0;

 protected:
  void OnAwake() override { ++onAwakes; }
};
void FirstAwake::Reflect(vn::FieldTable<FirstAwake>&) {}
VN_DEFINE_COMPONENT(FirstAwake)

class NeverCreatedAwake : public SingletonMonoAwake<NeverCreatedAwake> {
  VN_COMPONENT(NeverCreatedAwake, SingletonMonoAwake<NeverCreatedAwake>)
};
void NeverCreatedAwake::Reflect(vn::FieldTable<NeverCreatedAwake>&) {}
VN_DEFINE_COMPONENT(NeverCreatedAwake)

class MadeOnDemand : public SingletonMono<MadeOnDemand> {
  VN_COMPONENT(MadeOnDemand, SingletonMono<MadeOnDemand>)
};
void MadeOnDemand::Reflect(vn::FieldTable<MadeOnDemand>&) {}
VN_DEFINE_COMPONENT(MadeOnDemand)

class ScreenFrameworkTest : public vntest::UiTest {};

TEST_F(ScreenFrameworkTest, HeldEscapeFiresOnceThenAgainEachHalfSecondUntilReleased) {
  auto* screen = scene.CreateObject("Screen")->AddComponent<RecordingScreen>();
  // Runs the first frame before any key is pressed, so the start is over when the holding begins.
  Frame();
  EXPECT_EQ(screen->starts, 1) << "OnCustomStart just before the first frame";
  input.InjectKey(vn::KeyCode::Escape, true);
  Frame();
  input.BeginFrame();  // as the host does every frame: from here on the key is only held
  // Ends between two repeats: calls fall at 0, 0.5 and 1.0 s and the next would be due at 1.5 s,
  // so a frame more or less does not change the count of three.
  RunFor(1.2);
  ASSERT_EQ(screen->backs.size(), 3u) << "at 0, 0.5 and 1.0 s of holding";
  for (size_t i = 1; i < screen->backs.size(); ++i) {
    // A repeat can only fire on a frame, so a gap may run over by up to two frames of 1/60 s, but
    // may fall short of 0.5 s only by rounding.
    EXPECT_GE(screen->backs[i] - screen->backs[i - 1], 0.5 - 1e-6);
    EXPECT_LT(screen->backs[i] - screen->backs[i - 1], 0.5 + 2.0 / 60);
  }
  input.InjectKey(vn::KeyCode::Escape, false);
  // Long enough for two more repeats if the release were missed.
  RunFor(1.0);
  EXPECT_EQ(screen->backs.size(), 3u) << "a released key fires nothing";
  EXPECT_EQ(screen->starts, 1);

  input.BeginFrame();
  input.InjectKey(vn::KeyCode::Escape, true);
  // The key is already up when the frame runs, so the screen has to react to the press itself and
  // not to the key being down.
  input.InjectKey(vn::KeyCode::Escape, false);
  Frame();
  EXPECT_EQ(screen->backs.size(), 4u) << "a press and release between two frames still counts";
}

TEST_F(ScreenFrameworkTest, EscapeReachesTheOpenPopupAndTheScreenInTheSameFrameButNotAHiddenOne) {
  auto* screen = scene.CreateObject("Screen")->AddComponent<RecordingScreen>();
  auto* popup = scene.CreateObject("Popup")->AddComponent<RecordingPopup>();
  auto* hidden = scene.CreateObject("Hidden")->AddComponent<RecordingPopup>();
  hidden->Hide();
  Frame();
  // One press must reach both the screen and the popup. If a popup kept the key to itself, the
  // screen's count would stay at 0.
  input.InjectKey(vn::KeyCode::Escape, true);
  Frame();
  EXPECT_EQ(screen->backs.size(), 1u);
  EXPECT_EQ(popup->backs, 1);
  EXPECT_EQ(hidden->backs, 0);
}

TEST_F(ScreenFrameworkTest, ShowRecordsTheScreenTypeAndHideOnlyDeactivates) {
  auto* screen = Inactive("Screen")->AddComponent<RecordingScreen>();
  screen->screenType = EScreenName::SHOP;
  // Sets a type other than SHOP first, so that the SHOP read below can only have come from Show.
  controller->SetCurrentScreenType(EScreenName::MAIN_MENU);
  screen->Show();
  EXPECT_TRUE(screen->gameObject()->activeSelf());
  EXPECT_EQ(controller->CurrentScreenType(), EScreenName::SHOP);
  screen->Hide();
  EXPECT_FALSE(screen->gameObject()->activeSelf());
  EXPECT_EQ(controller->CurrentScreenType(), EScreenName::SHOP) << "hiding leaves the last shown screen";
}

TEST_F(ScreenFrameworkTest, PopupTitleSlidesFrom1500To800KeepingXAndZAndHideIsImmediate) {
  vn::GameObject* root = Inactive("Popup");
  auto* title = scene.CreateObject("Title", root)->AddComponent<vn::ui::Text>();
  // The x and z are not zero, so a slide that overwrote them would be noticed, and y starts
  // outside the 800 to 1500 range of the slide.
  title->transform().SetLocalPosition({12, 0, 3});
  auto* popup = root->AddComponent<RecordingPopup>();
  popup->txtTitle = title;
  popup->Show();
  EXPECT_TRUE(controller->PopupShowing());
  EXPECT_TRUE(root->activeSelf());
  // Stops while the title is still moving; the 0.35 s below bring the total to 0.6 s, by which
  // time it must have arrived.
  RunFor(0.25);
  const float midway = title->transform().LocalPosition().y;
  EXPECT_LT(midway, 1500);
  EXPECT_GT(midway, 800);
  RunFor(0.35);
  EXPECT_FLOAT_EQ(title->transform().LocalPosition().y, 800);
  EXPECT_FLOAT_EQ(title->transform().LocalPosition().x, 12);
  EXPECT_FLOAT_EQ(title->transform().LocalPosition().z, 3);
  popup->Hide();
  // No frame runs between Hide and these checks, so both the flag and the deactivation must happen
  // inside the call.
  EXPECT_FALSE(controller->PopupShowing());
  EXPECT_FALSE(root->activeSelf()) << "no slide-out";
}

TEST_F(ScreenFrameworkTest, DestroyingAPopupMidSlideStopsItsTween) {
  vn::GameObject* root = Inactive("Popup");
  vn::GameObject* titleHolder = scene.CreateObject("TitleHolder");  // outside the popup: outlives it
  auto* title = titleHolder->AddComponent<vn::ui::Text>();
  auto* popup = root->AddComponent<RecordingPopup>();
  popup->txtTitle = title;
  popup->Show();
  RunFor(0.1);
  scene.Destroy(root);
  Frame();  // destroys are carried out at the end of the frame
  const float y = title->transform().LocalPosition().y;
  // Proves the slide was cut short: had the title already reached 800, its standing still
  // afterwards would show nothing.
  EXPECT_GT(y, 800);
  RunFor(0.5);
  EXPECT_FLOAT_EQ(title->transform().LocalPosition().y, y);
  // The tween must also have left the engine, not merely have stopped moving the title.
  EXPECT_EQ(tweens->ActiveCount(), 0u);
}

TEST_F(ScreenFrameworkTest, ASecondAwakeSingletonDestroysItsOwnObjectAndTheFirstStays) {
  vn::GameObject* first = scene.CreateObject("First");
  auto* kept = first->AddComponent<FirstAwake>();
  vn::GameObject* second = scene.CreateObject("Second");
  second->AddComponent<FirstAwake>();
  // A Ref reads as false once its object is destroyed, which the raw pointer could not tell.
  vn::Ref<vn::GameObject> secondRef = second;
  Frame();
  EXPECT_EQ(FirstAwake::Instance(), kept);
  EXPECT_EQ(kept->onAwakes, 1);
  EXPECT_FALSE(secondRef) << "the second object is gone, not only its component";
}

TEST_F(ScreenFrameworkTest, ReadingAnAwakeSingletonBeforeItExistsWarnsButAFindOrCreateOneIsMade) {
  // Has to exist before the first Instance call, or the warning would not be captured.
  vn::LogCapture log;
  EXPECT_EQ(NeverCreatedAwake::Instance(), nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, vn::LogLevel::Warning);
  EXPECT_EQ(log.Lines()[0].text, "NeverCreatedAwake is not created yet");

  // Asked before Instance, because that call makes the object and the answer would then be true.
  EXPECT_FALSE(MadeOnDemand::IsInstanceValid());
  MadeOnDemand* made = MadeOnDemand::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name, "MadeOnDemand");
  EXPECT_EQ(MadeOnDemand::Instance(), made) << "kept once made";
  EXPECT_TRUE(MadeOnDemand::IsInstanceValid());
}

// One row of the helper tables: the aspect and flags to apply, the scale expected from them, and
// the reason printed when a check fails. The V2 test does not apply isL, and its rows all leave it
// false.
struct HelperCase {
  float aspect;
  bool fixWidth, fixHeight, isL;
  vn::Vec3 scale;
  const char* why;
};

TEST_F(ScreenFrameworkTest, UIHelperFitsTheFlaggedAxesBelowNineBySixteen) {
  const HelperCase cases[] = {
      {0.5625f, false, false, false, {1, 1, 1}, "exactly 9:16 changes nothing"},
      {0.5625f, true, true, true, {1, 1, 1}, "exactly 9:16 changes nothing, whatever the flags"},
      {0.45f, false, false, false, {0.8f, 0.8f, 0.8f}, "taller: all axes to aspect / 0.5625"},
      {0.45f, true, false, false, {0.8f, 1, 0.8f}, "fixWidth keeps y"},
      {0.45f, false, true, false, {1, 0.8f, 0.8f}, "fixHeight keeps x"},
      {0.45f, true, true, false, {0.8f, 0.8f, 0.8f}, "both flags: the height step after the width one"},
      {0.75f, false, false, true, {0.75f, 0.75f, 0.75f}, "isL on a wider screen: the aspect itself"},
      {0.75f, false, false, false, {1, 1, 1}, "wider without isL: unchanged"},
      {0.75f, true, false, true, {1, 1, 1}, "isL only counts without flags"},
  };
  for (const HelperCase& c : cases) {
    // Each case gets a new helper, since Fit writes to the transform and an earlier scale could
    // carry over.
    auto* helper = Inactive("Helper")->AddComponent<UIHelper>();
    helper->fixWidth = c.fixWidth;
    helper->fixHeight = c.fixHeight;
    helper->isL = c.isL;
    helper->Fit(c.aspect);
    const vn::Vec3 s = helper->transform().LocalScale();
    EXPECT_NEAR(s.x, c.scale.x, 1e-5) << c.why;
    EXPECT_NEAR(s.y, c.scale.y, 1e-5) << c.why;
    EXPECT_NEAR(s.z, c.scale.z, 1e-5) << c.why;
    // Ratio follows the x scale, not the fitting factor: at 0.45 with only fixHeight, y and z drop
    // to 0.8 but x stays 1, so Ratio is 1.
    EXPECT_FLOAT_EQ(helper->Ratio(), s.x) << c.why;
    EXPECT_FLOAT_EQ(helper->aspect, c.aspect) << c.why;
  }
}

TEST_F(ScreenFrameworkTest, UIHelperV2GrowsTheAxisItKeepsAndV3ShrinksEverything) {
  // The difference from UIHelper is the kept axis: at 0.45 it goes to 1.15 where UIHelper leaves
  // it at 1, while the fitted axes still get 0.8.
  const HelperCase cases[] = {
      {0.5625f, true, false, false, {1, 1, 1}, "exactly 9:16: no growth either"},
      {0.45f, true, false, false, {0.8f, 1.15f, 0.8f}, "fixWidth: y grows by 0.15"},
      {0.45f, false, true, false, {1.15f, 0.8f, 0.8f}, "fixHeight: x grows by 0.15"},
      {0.45f, false, false, false, {0.8f, 0.8f, 0.8f}, "no flag: as UIHelper"},
      {0.75f, false, false, false, {1, 1, 1}, "no isL: wider screens unchanged"},
  };
  for (const HelperCase& c : cases) {
    auto* helper = Inactive("Helper")->AddComponent<UIHelper_V2>();
    helper->fixWidth = c.fixWidth;
    helper->fixHeight = c.fixHeight;
    helper->Fit(c.aspect);
    const vn::Vec3 s = helper->transform().LocalScale();
    EXPECT_NEAR(s.x, c.scale.x, 1e-5) << c.why;
    EXPECT_NEAR(s.y, c.scale.y, 1e-5) << c.why;
    EXPECT_NEAR(s.z, c.scale.z, 1e-5) << c.why;
    // Here too Ratio is the x scale, so the fixHeight row expects 1.15 from it.
    EXPECT_FLOAT_EQ(helper->Ratio(), s.x) << c.why;
  }
  // At 9:16 and wider the scale stays exactly one, so these can be compared without a tolerance;
  // only the narrower 0.45 below shrinks.
  for (float aspect : {0.5625f, 0.7f}) {
    auto* v3 = Inactive("V3")->AddComponent<UIHelper_V3>();
    v3->Fit(aspect);
    EXPECT_EQ(v3->transform().LocalScale(), vn::Vec3::One()) << aspect;
  }
  auto* v3 = Inactive("V3")->AddComponent<UIHelper_V3>();
  v3->Fit(0.45f);
  EXPECT_NEAR(v3->transform().LocalScale().y, 0.8f, 1e-5);
}

TEST_F(ScreenFrameworkTest, UIHelperV4ChangesNothingBetweenTheThresholdsInclusive) {
  // Builds a fresh menu for each aspect. The setting button starts away from the origin, so a
  // button left alone can be told from one that was moved or reset.
  auto make = [&] {
    auto* v4 = Inactive("Menu")->AddComponent<UIHelper_V4>();
    v4->trsBtnSetting = scene.CreateObject("Setting", v4->gameObject());
    v4->trsBtnShop = scene.CreateObject("Shop", v4->gameObject());
    v4->trsBGGlow = scene.CreateObject("Glow", v4->gameObject());
    v4->trsBtnSetting->transform.SetLocalPosition({300, -100, 0});
    return v4;
  };
  // Takes both thresholds and a point between them. A strict comparison turned inclusive in Fit
  // would fail at one of the ends.
  for (float aspect : {0.5625f, 0.6f, 0.6252353f}) {
    UIHelper_V4* v4 = make();
    v4->Fit(aspect);
    EXPECT_EQ(v4->transform().LocalScale(), vn::Vec3::One()) << aspect;
    EXPECT_EQ(v4->trsBtnSetting->transform.LocalPosition(), (vn::Vec3{300, -100, 0})) << aspect;
    EXPECT_EQ(v4->trsBGGlow->transform.LocalPosition(), vn::Vec3{}) << aspect;
  }
  UIHelper_V4* tablet = make();
  // Above the upper threshold only the layout changes: both buttons move, while the root keeps its
  // scale of one.
  tablet->Fit(0.75f);
  EXPECT_EQ(tablet->trsBtnSetting->transform.LocalPosition(), (vn::Vec3{480, -115, 0}));
  EXPECT_EQ(tablet->trsBtnShop->transform.LocalPosition(), (vn::Vec3{-480, -320, 0}));
  EXPECT_EQ(tablet->transform().LocalScale(), vn::Vec3::One());
  UIHelper_V4* tall = make();
  // Below the lower threshold the opposite holds: the root shrinks to 0.8 and the glow moves down
  // to -2400, but the setting button stays where it was.
  tall->Fit(0.45f);
  EXPECT_NEAR(tall->transform().LocalScale().x, 0.8f, 1e-5);
  EXPECT_EQ(tall->trsBGGlow->transform.LocalPosition(), (vn::Vec3{0, -2400, 0}));
  EXPECT_EQ(tall->trsBtnSetting->transform.LocalPosition(), (vn::Vec3{300, -100, 0})) << "buttons move only on tablets";
}

}  // namespace
