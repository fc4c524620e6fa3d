/*
 * Follows localized text from a table through the manager's key map to the labels that show it.
 * The fixture loads a small table into the shared config, creates a manager over it and records
 * each language event; labels subscribe to the same event while they are enabled. The config and
 * the event are static and outlive a test, so set-up starts from a reset config and tear-down
 * removes its subscription. The table has to be loaded before Init, which builds the map from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/av_config_manager.h"
#include "config/localizations_data_manager.h"
#include "config/text_localization.h"
#include "config_test_support.h"
#include "platform/core/log_capture.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

namespace {

// The texts in a row differ for every language, so reading the wrong column shows up as a wrong
// word.
const char* kTexts =
    "ID\tKEY\tVN\tUS\tJAPAN\tCHINESE\n"
    "1\tTXT_PLAY\tChoi\tPlay\tPurei\tKaishi\n"
    "2\tTXT_SHOP\tCua hang\tShop\tShoppu\tShangdian\n";

class LocalizationTest : public vntest::EngineTest {
 protected:
  LocalizationsDataManager* manager = nullptr;
  std::vector<ELanguage> events;
  int eventSubscription = 0;

  void SetUp() override {
    configtest::ResetConfigManager();
    LoadTexts(kTexts);
    manager = scene.CreateObject("Localization")->AddComponent<LocalizationsDataManager>();
    manager->Init();
    // The handler captures the fixture, so the returned id is kept to remove it before the fixture
    // goes away.
    eventSubscription = TextLocalization::OnChangeLangauge.Add([this](ELanguage l) { events.push_back(l); });
  }
  void TearDown() override {
    TextLocalization::OnChangeLangauge.Remove(eventSubscription);
    configtest::ResetConfigManager();
  }

  // The text source is a local and ends with this call; Init later reads the rows kept in
  // S_LocalizationConfig, so a test can load another table and call Init again.
  static void LoadTexts(const std::string& text) {
    configtest::ScopedTexts texts(configtest::ScopedTexts::Texts{{"Datas/localization", text}});
    AvConfigManager::LoadDataConfig(AvConfigManager::S_LocalizationConfig, {"Datas/localization"});
  }

  vn::ui::Text* Label(const std::string& key, bool active = true) {
    vn::GameObject* go = scene.CreateObject("label_" + key);
    go->SetActive(false);  // configured before it wakes, as a loaded prefab is
    auto* text = go->AddComponent<vn::ui::Text>();
    go->AddComponent<TextLocalization>()->key = key;
    // Activation comes last so that the first enable already finds both the text component and the
    // key. With active false the label is never enabled and its text stays empty.
    go->SetActive(active);
    return text;
  }
};

TEST_F(LocalizationTest, InitMapsEveryKeyToItsFourTexts) {
  const auto& data = manager->LocalizationData();
  ASSERT_EQ(data.size(), 2u);
  const LocalizationData& shop = data.at("TXT_SHOP");
  EXPECT_EQ(shop.Id(), 2);
  EXPECT_EQ(shop.Vn(), "Cua hang");
  EXPECT_EQ(shop.Us(), "Shop");
  EXPECT_EQ(shop.Japan(), "Shoppu");
  EXPECT_EQ(shop.Chines(), "Shangdian");
}

TEST_F(LocalizationTest, RepeatedKeyStopsInitThere) {
  // A, B, A again, then C: Init raises at the third row. A final size of 2 also means that the two
  // keys mapped during set-up are gone.
  LoadTexts("H\n1\tA\ta\ta\ta\ta\n2\tB\tb\tb\tb\tb\n3\tA\tx\tx\tx\tx\n4\tC\tc\tc\tc\tc\n");
  try {
    manager->Init();
    FAIL() << "a repeated key must raise";
  } catch (const ConfigError& e) {
    EXPECT_NE(std::string(e.what()).find("\"A\""), std::string::npos) << e.what();
  }
  EXPECT_EQ(manager->LocalizationData().size(), 2u) << "rows before the repeat are in, the rest not";
  EXPECT_EQ(manager->LocalizationData().count("C"), 0u);
}

TEST_F(LocalizationTest, SetLanguageRaisesOnlyOnAChange) {
  // The event checks below count changes from US, so this starting point must hold.
  ASSERT_EQ(manager->GetCurrentLanguage(), ELanguage::US);
  manager->SetLanguage(ELanguage::US);
  EXPECT_TRUE(events.empty()) << "the current language again changes nothing";
  manager->SetLanguage(ELanguage::JAPAN);
  manager->SetLanguage(ELanguage::JAPAN);
  manager->SetLanguage(ELanguage::VN);
  // Four calls give two events, because the first US and the second JAPAN repeat the current
  // language.
  EXPECT_EQ(events, (std::vector<ELanguage>{ELanguage::JAPAN, ELanguage::VN}));
  EXPECT_EQ(manager->GetCurrentLanguage(), ELanguage::VN);
}

TEST_F(LocalizationTest, EnabledTextsFollowChangesAndDisabledOnesCatchUpWhenEnabled) {
  vn::ui::Text* play = Label("TXT_PLAY");
  vn::ui::Text* shop = Label("TXT_SHOP", false);
  EXPECT_EQ(play->text, "Play") << "shows the current language when enabled";
  EXPECT_EQ(shop->text, "");

  manager->SetLanguage(ELanguage::CHINESE);
  EXPECT_EQ(play->text, "Kaishi");
  EXPECT_EQ(shop->text, "") << "an inactive text is not subscribed";
  shop->gameObject()->SetActive(true);
  EXPECT_EQ(shop->text, "Shangdian");

  // Disabling drops the subscription but keeps the last text. The label stays on "Kaishi" through
  // the change to VN and reads the current language only when it is enabled again.
  play->gameObject()->SetActive(false);
  manager->SetLanguage(ELanguage::VN);
  EXPECT_EQ(play->text, "Kaishi");
  EXPECT_EQ(shop->text, "Cua hang");
  play->gameObject()->SetActive(true);
  EXPECT_EQ(play->text, "Choi");
}

TEST_F(LocalizationTest, UnknownKeyShowsTheKeyAndLogsEachTime) {
  vn::LogCapture log;
  vn::ui::Text* missing = Label("TXT_NONE");
  EXPECT_EQ(missing->text, "TXT_NONE");
  EXPECT_TRUE(log.Contains("Key is errorTXT_NONEin object name label_TXT_NONE"));
  // Clears the line from the first display, so the match below can come only from the language
  // change.
  log.Clear();
  manager->SetLanguage(ELanguage::JAPAN);
  EXPECT_EQ(missing->text, "TXT_NONE");
  EXPECT_TRUE(log.Contains("Key is errorTXT_NONE"));
}

TEST_F(LocalizationTest, LanguageOutsideTheFourShowsTheKeyWithoutALogLine) {
  vn::ui::Text* play = Label("TXT_PLAY");
  vn::LogCapture log;
  // Called directly on the label, past the manager, because 7 is none of the four languages. The
  // key exists, so this takes another path than an unknown key, which does log.
  play->GetComponent<TextLocalization>()->SwitchLanguage(static_cast<ELanguage>(7));
  EXPECT_EQ(play->text, "TXT_PLAY");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LocalizationTest, DestroyedAndCopiedTextsLeaveNoStraySubscription) {
  // The event is static and already holds the fixture's handler, so counts are taken relative to
  // this value.
  size_t before = TextLocalization::OnChangeLangauge.Count();
  vn::ui::Text* play = Label("TXT_PLAY");
  vn::GameObject* copy = scene.Instantiate(*play->gameObject());
  // One more for the original and one for the copy: an instantiated label has to subscribe for
  // itself.
  EXPECT_EQ(TextLocalization::OnChangeLangauge.Count(), before + 2);
  scene.Destroy(play->gameObject());
  // The count is read only after a frame has run on the destroyed object.
  Frame();
  EXPECT_EQ(TextLocalization::OnChangeLangauge.Count(), before + 1);
  manager->SetLanguage(ELanguage::JAPAN);
  EXPECT_EQ(copy->GetComponent<vn::ui::Text>()->text, "Purei") << "the copy keeps its own subscription";
}

}  // namespace
