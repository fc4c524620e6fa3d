/*
 * Each opening re-reads both stored preferences and starts a short timer that arms the back key;
 * closing disarms the key and kills the timer, so the gate is shut again for the next opening.
 * Buttons and toggles are wired once, in OnCustomStart. Home and retry hand over to GameController
 * without calling Hide here, while resume only hides the popup.
 */
#include "ui/popups/ui_popup_pause_controller.h"

#include "flow/game_controller.h"
#include "platform/scene/field_table.h"
#include "platform/tween/tweens.h"
#include "ui/preference_switch.h"
#include "ui/ui_elements.h"
#include "ui/ui_sound.h"

using E = UIElements;

namespace {
constexpr const char* PREF_MUSIC = "SETTING_MUSIC";
constexpr const char* PREF_SOUND = "SETTING_SOUND";

/// The switch stores its flips and shows the stored value with its word whenever the popup opens.
void WirePreference(const vn::Ref<vn::ui::Toggle>& toggle, const char* key) {
  // Attach sets the key last, so this refresh is what brings the toggle in line with that key. An
  // unset toggle gives null and is skipped.
  if (PreferenceSwitch* stored = PreferenceSwitch::Attach(toggle.Get(), key)) stored->Refresh();
}
}  // namespace

void UIPopupPauseController::Reflect(vn::FieldTable<UIPopupPauseController>& f) {
  f.Field("btnHome", &UIPopupPauseController::btnHome)
      .Field("btResume", &UIPopupPauseController::btResume)
      .Field("btnReTry", &UIPopupPauseController::btnReTry)
      .Field("toggleMusic", &UIPopupPauseController::toggleMusic)
      .Field("toggleSound", &UIPopupPauseController::toggleSound);
}
VN_DEFINE_COMPONENT(UIPopupPauseController)

void UIPopupPauseController::OnCustomStart() {
  E::Bind(btnHome, [this] { OnClickBtnHome(); });
  E::Bind(btResume, [this] { OnClickBtnResume(); });
  E::Bind(btnReTry, [this] { OnClickBtnRetry(); });
  WirePreference(toggleMusic, PREF_MUSIC);
  WirePreference(toggleSound, PREF_SOUND);
}

void UIPopupPauseController::OnEnable() {
  // A toggle that has no PreferenceSwitch yet is passed over; WirePreference adds one and
  // refreshes it itself.
  for (const auto* toggle : {&toggleMusic, &toggleSound})
    if (vn::ui::Toggle* t = toggle->Get())
      if (auto* stored = t->GetComponent<PreferenceSwitch>()) stored->Refresh();
  // The tag lets OnDisable cancel the call.
  Tweens().DelayedCall(BACK_ARM_DELAY, [this] { ResetToBack(); }).SetTag(this);
}

void UIPopupPauseController::OnDisable() {
  isCanBack = false;
  // ResetToBack flips the flag instead of setting it, so a leftover call would do harm: closed at
  // 0.1 s and reopened at 0.15 s, the old call would arm the key at 0.2 s and the new one disarm
  // it at 0.35 s.
  Tweens().Kill(this);
}

void UIPopupPauseController::ResetToBack() { isCanBack = !isCanBack; }

void UIPopupPauseController::OnClickBtnHome() {
  UISound::Play(EIDSoundEffect::Click_Button);
  if (GameController* controller = GameController::Instance()) controller->ShowUIMainMenu();
}

void UIPopupPauseController::OnClickBtnResume() {
  UISound::Play(EIDSoundEffect::Click_Button);
  Hide();
}

void UIPopupPauseController::OnClickBtnRetry() {
  UISound::Play(EIDSoundEffect::Click_Button);
  if (GameController* controller = GameController::Instance()) controller->GotoBattleGame();
}

void UIPopupPauseController::EventBack() {
  if (isCanBack) OnClickBtnResume();
}
