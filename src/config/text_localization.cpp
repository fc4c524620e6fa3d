/*
 * Puts the text for a key, in the current language, on the Text component of the same object.
 * Awake finds that target, OnEnable shows the current language and subscribes to the shared change
 * event, and later changes arrive through SwitchLanguage until OnDisable or the destructor
 * unsubscribes.
 */
#include "config/text_localization.h"

#include "config/localizations_data_manager.h"
#include "platform/core/log.h"
#include "platform/core/outside_text.h"
#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"

void TextLocalization::Reflect(vn::FieldTable<TextLocalization>& f) { f.Field("key", &TextLocalization::key); }
VN_DEFINE_COMPONENT(TextLocalization)

TextLocalization::~TextLocalization() {
  // The callback captures this, so a component destroyed while still enabled must leave the event
  // here.
  if (subscription_ != 0) OnChangeLangauge.Remove(subscription_);
}

void TextLocalization::Awake() { txtTarget = GetComponent<vn::ui::Text>(); }

void TextLocalization::OnEnable() {
  LocalizationsDataManager* manager = LocalizationsDataManager::Instance();
  SwitchLanguage(manager ? manager->GetCurrentLanguage() : ELanguage::US);
  // The zero test keeps a repeated enable from adding a second subscription whose id would
  // overwrite the first.
  if (subscription_ == 0)
    subscription_ = OnChangeLangauge.Add([this](ELanguage language) { SwitchLanguage(language); });
}

void TextLocalization::OnDisable() {
  if (subscription_ != 0) OnChangeLangauge.Remove(subscription_);
  subscription_ = 0;
}

void TextLocalization::SwitchLanguage(ELanguage language) {
  // Starting from the key leaves it on screen when the lookup fails or no case matches.
  std::string shown = key;
  LocalizationsDataManager* manager = LocalizationsDataManager::Instance();
  const LocalizationData* data = nullptr;
  if (manager) {
    auto it = manager->LocalizationData().find(key);
    if (it != manager->LocalizationData().end()) data = &it->second;
  }
  if (data == nullptr) {
    vn::Log::Error("Key is error" + vn::QuoteForLog(key) + "in object name " + vn::QuoteForLog(name()));
  } else {
    switch (language) {
      case ELanguage::VN:
        shown = data->vn;
        break;
      case ELanguage::US:
        shown = data->us;
        break;
      case ELanguage::JAPAN:
        shown = data->japan;
        break;
      case ELanguage::CHINESE:
        shown = data->chines;
        break;
    }
  }
  if (vn::ui::Text* target = txtTarget.Get()) target->text = shown;
}
