#pragma once
#include <string>

#include "platform/scene/behaviour.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

/// An on/off switch kept in a preference (int 1 = on, 0 = off, absent = on): it shows the stored value,
/// writes each flip at once, and shows the localised word of its state ("TXT_ON" / "TXT_OFF") on the free
/// side of the knob. Put it on the switch's object beside its Toggle; the screen adds its own reactions to
/// the Toggle's events, which run after the value is stored. Used by the settings screen and the pause popup.
class PreferenceSwitch : public vn::Behaviour {
  VN_COMPONENT(PreferenceSwitch, vn::Behaviour)

 public:
  static constexpr const char* WORD_ON = "TXT_ON";
  static constexpr const char* WORD_OFF = "TXT_OFF";

  std::string key;                ///< the preference, e.g. "SETTING_MUSIC"
  vn::Ref<vn::ui::Toggle> toggle;  ///< the switch; the Toggle of the own object when not set
  vn::Ref<vn::ui::Text> word;      ///< the word over the switch, with a TextLocalization; optional

  /// The switch's PreferenceSwitch (added when the layout has none), kept under `key`; null without a switch.
  static PreferenceSwitch* Attach(vn::ui::Toggle* toggle, const std::string& key);

  /// The stored value: on above 0, on when absent.
  bool StoredIsOn() const;
  /// Shows the stored value on the switch (raising no event) and its word.
  void Refresh();

  void Awake() override;
  void OnEnable() override;

 private:
  void Store(bool on);
  void ShowWord(bool on);
};
