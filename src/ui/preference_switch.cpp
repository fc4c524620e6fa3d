/*
 * Carries one on/off value both ways: Refresh goes from the preference to the toggle and word,
 * Store from a flip to the preference and word. Awake hooks the toggle's change event, and each
 * enabling refreshes. The key decides which preference is meant, so whoever changes it must call
 * Refresh afterwards, as Attach does not.
 */
#include "ui/preference_switch.h"

#include "config/localizations_data_manager.h"
#include "config/text_localization.h"
#include "platform/core/log.h"
#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"
#include "platform/storage/preferences.h"
#include "platform/ui/rect_transform.h"

void PreferenceSwitch::Reflect(vn::FieldTable<PreferenceSwitch>& f) {
  f.Field("key", &PreferenceSwitch::key).Field("toggle", &PreferenceSwitch::toggle).Field("word", &PreferenceSwitch::word);
}
VN_DEFINE_COMPONENT(PreferenceSwitch)

PreferenceSwitch* PreferenceSwitch::Attach(vn::ui::Toggle* toggle, const std::string& key) {
  if (!toggle) return nullptr;
  auto* stored = toggle->GetComponent<PreferenceSwitch>();
  if (!stored) stored = toggle->gameObject()->AddComponent<PreferenceSwitch>();
  // Replaces a key set in the layout as well, so the caller's key wins.
  stored->key = key;
  return stored;
}

// The default of 1 makes a missing preference read as on; zero and negative values read as off.
bool PreferenceSwitch::StoredIsOn() const { return vn::Preferences::Instance().GetInt(key, 1) > 0; }

void PreferenceSwitch::Awake() {
  if (!toggle.Get()) toggle = GetComponent<vn::ui::Toggle>();
  vn::ui::Toggle* t = toggle.Get();
  if (!t) {
    vn::Log::Error("PreferenceSwitch: no switch for " + key + " on " + name());
    return;
  }
  // onValueChanged comes before onTurnOn / onTurnOff, so the screen's reactions see the stored value.
  t->onValueChanged.AddListener([self = vn::Ref<PreferenceSwitch>(this)](bool on) {
    // Going through a Ref instead of a bare this makes a flip do nothing once this component is
    // gone.
    if (PreferenceSwitch* s = self.Get()) s->Store(on);
  });
}

void PreferenceSwitch::OnEnable() { Refresh(); }

void PreferenceSwitch::Refresh() {
  const bool on = StoredIsOn();
  // Raising the event here would run Store and write back what was just read, turning an absent
  // preference into a stored 1.
  if (vn::ui::Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(on);
  ShowWord(on);
}

void PreferenceSwitch::Store(bool on) {
  // With an empty key nothing is written, yet the word still follows the flip.
  if (!key.empty()) vn::Preferences::Instance().SetInt(key, on ? 1 : 0);
  ShowWord(on);
}

void PreferenceSwitch::ShowWord(bool on) {
  vn::ui::Text* text = word.Get();
  if (!text) return;
  // The knob sits right when on and left when off; the word takes the other 60% of the switch.
  if (auto* rect = text->GetComponent<vn::ui::RectTransform>())
    rect->SetAnchors(on ? vn::Vec2{0.0f, 0.0f} : vn::Vec2{0.4f, 0.0f}, on ? vn::Vec2{0.6f, 1.0f} : vn::Vec2{1.0f, 1.0f});
  if (auto* localised = text->GetComponent<TextLocalization>()) {
    localised->key = on ? WORD_ON : WORD_OFF;
    // An inactive text only gets its new key here; its language is not applied until something
    // else does so.
    if (localised->IsActiveAndEnabled()) {
      LocalizationsDataManager* manager = LocalizationsDataManager::Instance();
      localised->SwitchLanguage(manager ? manager->GetCurrentLanguage() : ELanguage::US);
    }
  } else {
    text->text = on ? WORD_ON : WORD_OFF;
  }
}
