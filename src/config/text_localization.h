#pragma once
#include <string>

#include "config/e_language.h"
#include "config/language_change_event.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/text.h"

/// Shows the text of `key` in the current language on the Text of its own object, and follows language
/// changes while enabled (a disabled one catches up when enabled again).
class TextLocalization : public vn::Behaviour {
  VN_COMPONENT(TextLocalization, vn::Behaviour)

  /// Raised by LocalizationsDataManager.SetLanguage; every enabled TextLocalization is subscribed.
  static inline LanguageChangeEvent OnChangeLangauge;

  std::string key;
  vn::Ref<vn::ui::Text> txtTarget;  ///< taken from the own object when created

  TextLocalization() = default;
  // A copy starts unsubscribed: the subscription belongs to the original.
  TextLocalization(const TextLocalization& other) : Behaviour(other), key(other.key) {}
  ~TextLocalization() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Shows the text of `key` in `language`; the key itself when the key is unknown (logged) or the
  /// language is none of the four.
  void SwitchLanguage(ELanguage language);

 private:
  int subscription_ = 0;
};
