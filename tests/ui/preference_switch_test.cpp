/*
 * Checks that a toggle, the PreferenceSwitch beside it, the stored preference and the displayed
 * word stay in step. The first two tests build a switch by hand on an inactive object, fill in its
 * key and word, and only then activate it. The other two load the whole game scene and reach the
 * switches through the settings screen and the pause popup. Preferences are one shared instance
 * that the fixture opens on a file of its own, and some expectations rest on a key that was never
 * written reading as on.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/game_scene.h"
#include "config/text_localization.h"
#include "platform/storage/preferences.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "ui/popups/ui_popup_pause_controller.h"
#include "ui/preference_switch.h"
#include "ui/ui_setting_controller.h"
#include "ui_fixture.h"

namespace {

class PreferenceSwitchTest : public vntest::UiTest {
 protected:
  // MakeSwitch points these three at the switch it built last. They dangle once that object is
  // destroyed, as happens at the end of each case in the first test, so call MakeSwitch again
  // before reading them.
  vn::ui::Toggle* toggle = nullptr;
  PreferenceSwitch* stored = nullptr;
  vn::ui::Text* word = nullptr;

  /// A switch with its word, as the layouts build one; active (and so shown) when `show` is called.
  vn::GameObject* MakeSwitch(const std::string& key) {
    // Components added to an inactive object wait for their Awake, which leaves time to set the
    // key and the word before the switch wakes.
    vn::GameObject* go = Inactive("toggle");
    toggle = go->AddComponent<vn::ui::Toggle>();
    vn::GameObject* label = scene.CreateObject("Word", go);
    label->AddComponent<vn::ui::RectTransform>();
    word = label->AddComponent<vn::ui::Text>();
    // The word starts as WORD_ON whatever is stored, so a check for TXT_OFF passes only if the
    // switch itself changed the key.
    label->AddComponent<TextLocalization>()->key = PreferenceSwitch::WORD_ON;
    stored = go->AddComponent<PreferenceSwitch>();
    stored->key = key;
    stored->word = word;
    return go;
  }
  std::string WordKey() const { return word->GetComponent<TextLocalization>()->key; }
  float WordLeft() const { return word->GetComponent<vn::ui::RectTransform>()->anchorMin.x; }
  /// The game's own scene in place of the fixture's bare controller.
  void LoadGameScene() {
    // Destroyed at once, so that the bare controller is gone before the game scene loads. The
    // fixture's pointer is cleared because it would dangle.
    scene.DestroyImmediate(controller->gameObject());
    controller = nullptr;
    std::string error;
    // A failed ASSERT leaves only this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to end the test too.
    ASSERT_NE(app::GameScene::Load(scene, &error), nullptr) << error;
  }
};

TEST_F(PreferenceSwitchTest, ShowsTheStoredValueAndItsWordWhenShown) {
  struct Case {
    const char* name;
    int stored;  // -1: never stored
    bool on;
  };
  for (const Case& c : {Case{"absent reads on", -1, true}, Case{"0 is off", 0, false}, Case{"1 is on", 1, true},
                        Case{"above 0 is on", 2, true}}) {
    SCOPED_TRACE(c.name);
    // Clears the value of the case before; without this the "absent" case could read a leftover
    // number.
    vn::Preferences::Instance().DeleteKey("SETTING_SOUND");
    if (c.stored >= 0) vn::Preferences::Instance().SetInt("SETTING_SOUND", c.stored);
    vn::GameObject* go = MakeSwitch("SETTING_SOUND");
    // Starts the toggle opposite to the expected state, so the check passes only if activation
    // applies the store: with 2 stored, it starts off and must end on.
    toggle->SetIsOnWithoutNotify(!c.on);
    go->SetActive(true);
    EXPECT_EQ(toggle->IsOn(), c.on);
    EXPECT_EQ(WordKey(), c.on ? "TXT_ON" : "TXT_OFF");
    // the word sits beside the knob: left when on (knob right), right when off
    EXPECT_FLOAT_EQ(WordLeft(), c.on ? 0.0f : 0.4f);
    scene.DestroyImmediate(go);
  }
}

TEST_F(PreferenceSwitchTest, StoresEachFlipBeforeTheScreensOwnReactionsRun) {
  vn::GameObject* go = MakeSwitch("SETTING_MUSIC");
  go->SetActive(true);
  int seenByReaction = -1;
  // Three outcomes can be told apart: -1 means the reaction never ran, 1 that it ran before the
  // value was stored, 0 that it ran after.
  toggle->onTurnOff.AddListener([&] { seenByReaction = vn::Preferences::Instance().GetInt("SETTING_MUSIC", 1); });
  toggle->SetIsOn(false);
  // The default passed to GetInt is the opposite of the expected value, here and for the flip back
  // on, so a key that was not written fails the check.
  EXPECT_EQ(vn::Preferences::Instance().GetInt("SETTING_MUSIC", 1), 0);
  EXPECT_EQ(seenByReaction, 0);
  EXPECT_EQ(WordKey(), "TXT_OFF");
  toggle->SetIsOn(true);
  EXPECT_EQ(vn::Preferences::Instance().GetInt("SETTING_MUSIC", 0), 1);
  EXPECT_EQ(WordKey(), "TXT_ON");
}

TEST_F(PreferenceSwitchTest, TheSettingsScreenShowsEachSwitchFromItsPreferenceWithTheLocalisedWord) {
  ASSERT_NO_FATAL_FAILURE(LoadGameScene());
  auto* settings = scene.FindObjectOfType<UISettingController>(true);
  ASSERT_NE(settings, nullptr);
  // Only this key is written, before Show; the other three rows expect on because their keys are
  // absent.
  vn::Preferences::Instance().SetInt("SETTING_NOTIFICATION", 0);
  settings->Show();
  struct Row {
    vn::Ref<vn::ui::Toggle>* toggle;
    const char* key;
    bool on;
  };
  for (const Row& r : {Row{&settings->toggleMusic, "SETTING_MUSIC", true},
                       Row{&settings->toggleSound, "SETTING_SOUND", true},
                       Row{&settings->toggleVibration, "SETTING_VIBRATION", true},
                       Row{&settings->toggleNotification, "SETTING_NOTIFICATION", false}}) {
    SCOPED_TRACE(r.key);
    vn::ui::Toggle* t = r.toggle->Get();
    ASSERT_NE(t, nullptr);
    auto* s = t->GetComponent<PreferenceSwitch>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->key, r.key);
    EXPECT_EQ(t->IsOn(), r.on);
    ASSERT_NE(s->word.Get(), nullptr) << "the layout gives every switch its word";
    // Compares the displayed text, not the key, so TXT_OFF must already have been turned into
    // "OFF".
    EXPECT_EQ(s->word.Get()->text, r.on ? "ON" : "OFF");
  }
  settings->toggleNotification.Get()->SetIsOn(true);
  EXPECT_EQ(vn::Preferences::Instance().GetInt("SETTING_NOTIFICATION", 0), 1);
  EXPECT_EQ(settings->toggleNotification.Get()->GetComponent<PreferenceSwitch>()->word.Get()->text, "ON");
}

TEST_F(PreferenceSwitchTest, ThePausePopupShowsTheStoredSoundSwitchesWithTheirWordsAndStoresFlips) {
  ASSERT_NO_FATAL_FAILURE(LoadGameScene());
  auto* pause = scene.FindObjectOfType<UIPopupPauseController>(true);
  ASSERT_NE(pause, nullptr);
  // The two switches get opposite values, so mixed-up keys would show.
  vn::Preferences::Instance().SetInt("SETTING_MUSIC", 0);
  vn::Preferences::Instance().SetInt("SETTING_SOUND", 1);
  pause->Show();
  vn::ui::Toggle* music = pause->toggleMusic.Get();
  vn::ui::Toggle* sound = pause->toggleSound.Get();
  ASSERT_NE(music, nullptr);
  ASSERT_NE(sound, nullptr);
  EXPECT_FALSE(music->IsOn());
  EXPECT_TRUE(sound->IsOn());
  // Returns a placeholder when the switch or its word is absent, so the test fails on a comparison
  // instead of dereferencing null.
  auto word = [](vn::ui::Toggle* t) {
    auto* s = t->GetComponent<PreferenceSwitch>();
    return s && s->word.Get() ? s->word.Get()->text : std::string("<no word>");
  };
  EXPECT_EQ(word(music), "OFF");
  EXPECT_EQ(word(sound), "ON");
  sound->SetIsOn(false);
  EXPECT_EQ(vn::Preferences::Instance().GetInt("SETTING_SOUND", 1), 0);
  EXPECT_EQ(word(sound), "OFF");
  // Changed elsewhere while the popup was closed: the next opening shows the stored value.
  pause->Hide();
  // The toggle was left off by the first opening, so it can only turn on if the second Show reads
  // the store again.
  vn::Preferences::Instance().SetInt("SETTING_MUSIC", 1);
  pause->Show();
  EXPECT_TRUE(music->IsOn());
  EXPECT_EQ(word(music), "ON");
}

}  // namespace
