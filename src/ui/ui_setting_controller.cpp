/*
 * Connects the settings screen's buttons and switches. OnCustomStart ties each switch to a
 * preference key through PreferenceSwitch, and OnEnable later has those switches refresh what they
 * show. Navigation goes through GameController, and the back key ends in the same handler as the
 * back button once nothing else is open.
 */
#include "ui/ui_setting_controller.h"

#include "audio/e_music_bg_name.h"
#include "audio/sound_controller.h"
#include "flow/game_controller.h"
#include "platform/core/log.h"
#include "platform/render/render_field_traits.h"
#include "platform/scene/field_table.h"
#include "ui/preference_switch.h"
#include "ui/ui_elements.h"
#include "ui/ui_sound.h"

using E = UIElements;

namespace {
// Player choices are kept under these keys; a renamed key would no longer find the choice stored
// under the old one.
constexpr const char* PREF_MUSIC = "SETTING_MUSIC";
constexpr const char* PREF_SOUND = "SETTING_SOUND";
constexpr const char* PREF_VIBRATION = "SETTING_VIBRATION";
constexpr const char* PREF_NOTIFICATION = "SETTING_NOTIFICATION";
/// A screen beside this one that the back key must not reach past.
constexpr const char* IGNORED_SIBLING = "FPS";

/// The switch's PreferenceSwitch (added when the layout has none), kept under `key`; the screen's own
/// reactions go on the switch's on and off events, which come after the value is stored.
PreferenceSwitch* WirePreference(const vn::Ref<vn::ui::Toggle>& toggle, const char* key,
                                 std::function<void()> onOn = {}, std::function<void()> onOff = {}) {
  vn::ui::Toggle* t = toggle.Get();
  if (!t) return nullptr;
  PreferenceSwitch* stored = PreferenceSwitch::Attach(t, key);
  // An empty std::function tests false, so a switch wired with only a key gets no extra listener.
  if (onOn) t->onTurnOn.AddListener(std::move(onOn));
  if (onOff) t->onTurnOff.AddListener(std::move(onOff));
  return stored;
}

// A missing toggle, or one that has no PreferenceSwitch yet because WirePreference has not run, is
// skipped.
void ShowFromPreference(const vn::Ref<vn::ui::Toggle>& toggle) {
  if (vn::ui::Toggle* t = toggle.Get())
    if (auto* stored = t->GetComponent<PreferenceSwitch>()) stored->Refresh();
}
}  // namespace

void UISettingController::Reflect(vn::FieldTable<UISettingController>& f) {
  f.Field("btnBackToMain", &UISettingController::btnBackToMain)
      .Field("btnFb", &UISettingController::btnFb)
      .Field("btnLogin", &UISettingController::btnLogin)
      .Field("btnCloud", &UISettingController::btnCloud)
      .Field("btnSupport", &UISettingController::btnSupport)
      .Field("btnRate", &UISettingController::btnRate)
      .Field("btnMoreGame", &UISettingController::btnMoreGame)
      .Field("btnCredit", &UISettingController::btnCredit)
      .Field("btnProvacy", &UISettingController::btnProvacy)
      .Field("btnLanguage", &UISettingController::btnLanguage)
      .Field("toggleMusic", &UISettingController::toggleMusic)
      .Field("toggleSound", &UISettingController::toggleSound)
      .Field("toggleVibration", &UISettingController::toggleVibration)
      .Field("toggleNotification", &UISettingController::toggleNotification)
      .Field("cloudOn", &UISettingController::cloudOn)
      .Field("cloudOff", &UISettingController::cloudOff)
      .Field("fbOn", &UISettingController::fbOn)
      .Field("fbOff", &UISettingController::fbOff)
      .Field("loginOn", &UISettingController::loginOn)
      .Field("loginOff", &UISettingController::loginOff)
      .Field("loginAppleOn", &UISettingController::loginAppleOn)
      .Field("loginAppleOff", &UISettingController::loginAppleOff);
}
VN_DEFINE_COMPONENT(UISettingController)

void UISettingController::OnCustomStart() {
  // Rebind first drops the listeners already on the button, so a press opens the language list
  // once; the other buttons use Bind, which keeps existing listeners.
  E::Rebind(btnLanguage, [] {
    if (GameController* controller = GameController::Instance()) controller->ShowUILanguage();
  });
  E::Bind(btnBackToMain, [this] { OnClickBtnBackToMain(); });
  E::Bind(btnSupport, [] {
    UISound::Play(EIDSoundEffect::Click_Button);
    if (GameController* controller = GameController::Instance()) controller->ShowPopupSupport();
  });
  E::Bind(btnCredit, [] {
    UISound::Play(EIDSoundEffect::Click_Button);
    if (GameController* controller = GameController::Instance()) controller->ShowUICredit();
  });
  // Music is the one switch with an immediate effect here: on starts the home track at once, off
  // stops both the background music and the beats. The other three only keep their value.
  WirePreference(
      toggleMusic, PREF_MUSIC,
      [] {
        vn::Log::Info("toggleMusic ON");
        if (SoundController* sound = SoundController::Instance()) sound->PlayMusicBG(EMusicBGName::BGM_HomeMenu, true);
      },
      [] {
        if (SoundController* sound = SoundController::Instance()) {
          sound->StopMusicBG();
          sound->StopAllBeat();
        }
      });
  WirePreference(toggleSound, PREF_SOUND);
  WirePreference(toggleVibration, PREF_VIBRATION);
  WirePreference(toggleNotification, PREF_NOTIFICATION);
}

// Runs on each activation, so a preference changed since the last visit is picked up.
void UISettingController::OnEnable() {
  // The list holds pointers so that the loop works on the member references themselves, not on
  // copies.
  for (const auto* toggle : {&toggleMusic, &toggleSound, &toggleVibration, &toggleNotification})
    ShowFromPreference(*toggle);
}

void UISettingController::OnClickBtnBackToMain() {
  UISound::Play(EIDSoundEffect::Back_Button);
  if (GameController* controller = GameController::Instance()) controller->ShowUIMainMenu();
}

// Goes back only when this screen is on top. An open popup blocks it, and so does an active
// sibling: with the credits active beside this screen, the press is left to them. Without a parent
// the sibling check is skipped.
void UISettingController::EventBack() {
  GameController* controller = GameController::Instance();
  if (controller && controller->PopupShowing()) return;
  if (vn::GameObject* parent = gameObject()->parent()) {
    // This screen itself, inactive siblings and the one named by IGNORED_SIBLING don't count;
    // without that exception an active "FPS" object would block the back key for good.
    for (const auto& sibling : parent->children())
      if (sibling.get() != gameObject() && sibling->name != IGNORED_SIBLING && sibling->activeSelf()) return;
  }
  OnClickBtnBackToMain();
}
