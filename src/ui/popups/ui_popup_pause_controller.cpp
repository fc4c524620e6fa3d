/*
 * Handles the pause buttons, keeps the two switches in step with the stored preferences and delays
 * the back key. OnCustomStart wires the buttons and the writes to the preferences. Each enable
 * reads the preferences back into the switches and starts the timer that arms the back key; each
 * disable disarms it and cancels the timer.
 */
#include "ui/popups/ui_popup_pause_controller.h"

#include "flow/game_controller.h"
#include "platform/scene/field_table.h"
#include "platform/storage/preferences.h"
#include "platform/tween/tweens.h"
#include "ui/ui_elements.h"
#include "ui/ui_sound.h"

using E = UIElements;

namespace {
constexpr const char* PREF_MUSIC = "SETTING_MUSIC";
constexpr const char* PREF_SOUND = "SETTING_SOUND";

// Stores 1 for on and 0 for off. The listeners keep only the key pointer, so the key must outlive
// them, as the string literals above do.
void WirePreference(const vn::Ref<vn::ui::Toggle>& toggle, const char* key) {
  vn::ui::Toggle* t = toggle.Get();
  if (!t) return;
  t->onTurnOn.AddListener([key] { vn::Preferences::Instance().SetInt(key, 1); });
  t->onTurnOff.AddListener([key] { vn::Preferences::Instance().SetInt(key, 0); });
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
  vn::Preferences& prefs = vn::Preferences::Instance();
  // A key that was never saved reads as 1, so the switch starts on. Setting it without notifying
  // keeps the listeners from writing the value straight back.
  if (vn::ui::Toggle* music = toggleMusic.Get()) music->SetIsOnWithoutNotify(prefs.GetInt(PREF_MUSIC, 1) > 0);
  if (vn::ui::Toggle* sound = toggleSound.Get()) sound->SetIsOnWithoutNotify(prefs.GetInt(PREF_SOUND, 1) > 0);
  // The tag lets OnDisable cancel the call. If the popup closed after 0.1 s and the call still
  // ran, it would set the gate to true while closed, and the next opening's call would flip it to
  // false.
  Tweens().DelayedCall(BACK_ARM_DELAY, [this] { ResetToBack(); }).SetTag(this);
}

void UIPopupPauseController::OnDisable() {
  isCanBack = false;
  Tweens().Kill(this);
}

// Flips the gate instead of setting it, so it relies on a false start and exactly one call per
// opening.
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
