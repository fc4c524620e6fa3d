/*
 * Shows a message with up to two buttons and runs the action behind the one pressed. The same
 * popup object serves message after message, so both Show forms first drop the old listeners, then
 * write the texts, wire the buttons and activate the object last. A press always goes through Hide
 * before its action runs.
 */
#include "ui/popups/ui_popup_confirm_controller.h"

#include "flow/game_controller.h"
#include "platform/scene/field_table.h"
#include "ui/ui_elements.h"
#include "ui/ui_sound.h"

using E = UIElements;

void UIPopupConfirmController::Reflect(vn::FieldTable<UIPopupConfirmController>& f) {
  f.Field("txtContent", &UIPopupConfirmController::txtContent)
      .Field("btnCancel", &UIPopupConfirmController::btnCancel)
      .Field("btnConfirm", &UIPopupConfirmController::btnConfirm);
}
VN_DEFINE_COMPONENT(UIPopupConfirmController)

void UIPopupConfirmController::OnCustomStart() {
  // The first Show runs before the popup's first frame and has wired the button already.
  vn::ui::Button* cancel = btnCancel.Get();
  // A second listener would make one Cancel press run Hide twice, with two click sounds.
  if (cancel && cancel->onClick.ListenerCount() == 0) cancel->onClick.AddListener([this] { Hide(); });
}

void UIPopupConfirmController::SetLabel(vn::ui::Button* button, const std::string& label) {
  if (!button) return;
  if (auto* text = button->GetComponentInChildren<vn::ui::Text>(true)) text->text = label;
}

void UIPopupConfirmController::WriteTexts(const std::string& name, const std::string& content) {
  E::SetText(txtTitle, name);
  E::SetText(txtContent, content);
}

void UIPopupConfirmController::Show(const std::string& name, const std::string& content, bool showCancel,
                                    std::function<void()> actionConfirm) {
  if (GameController* controller = GameController::Instance()) controller->SetPopupShowing(true);
  vn::ui::Button* cancel = btnCancel.Get();
  vn::ui::Button* confirm = btnConfirm.Get();
  // Listeners from the previous message would otherwise still fire, running its action along with
  // the new one.
  if (cancel) cancel->onClick.RemoveAllListeners();
  if (confirm) confirm->onClick.RemoveAllListeners();
  SetLabel(cancel, LABEL_CANCEL);
  SetLabel(confirm, LABEL_OK);
  WriteTexts(name, content);
  E::SetShown(btnCancel, showCancel);
  if (cancel) cancel->onClick.AddListener([this] { Hide(); });
  // The action is tested here, before it is moved into the listener below; after the move its
  // state is unspecified.
  E::SetShown(btnConfirm, static_cast<bool>(actionConfirm));
  if (confirm && actionConfirm) {
    confirm->onClick.AddListener([this, action = std::move(actionConfirm)] {
      // Closing comes first because the action may show a new message in this same popup, which a
      // later Hide would close again.
      Hide();
      action();
    });
  }
  gameObject()->SetActive(true);
}

// At least one action has to be given: a button without one is hidden, and the back key does
// nothing in this class.
void UIPopupConfirmController::Show(const std::string& name, const std::string& content,
                                    const std::string& option_1_name, const std::string& option_2_name,
                                    std::function<void()> actionOption_1, std::function<void()> actionOption_2) {
  vn::ui::Button* cancel = btnCancel.Get();
  vn::ui::Button* confirm = btnConfirm.Get();
  if (cancel) cancel->onClick.RemoveAllListeners();
  if (confirm) confirm->onClick.RemoveAllListeners();
  WriteTexts(name, content);
  SetLabel(cancel, option_1_name);
  SetLabel(confirm, option_2_name);
  // Holds only this and is copied into each listener, so it outlives the call. The action it
  // receives by reference belongs to the listener being run.
  auto choose = [this](const std::function<void()>& action) {
    SetLabel(btnCancel.Get(), LABEL_CANCEL);
    SetLabel(btnConfirm.Get(), LABEL_OK);
    Hide();
    action();
  };
  E::SetShown(btnCancel, static_cast<bool>(actionOption_1));
  if (cancel && actionOption_1)
    cancel->onClick.AddListener([choose, action = std::move(actionOption_1)] { choose(action); });
  E::SetShown(btnConfirm, static_cast<bool>(actionOption_2));
  if (confirm && actionOption_2)
    confirm->onClick.AddListener([choose, action = std::move(actionOption_2)] { choose(action); });
  gameObject()->SetActive(true);
}

// Plays the click sound for both buttons, so the listeners add none, and a call from code is heard
// too. It deactivates the object itself and does not go through UIPopupBase::Hide.
void UIPopupConfirmController::Hide() {
  if (GameController* controller = GameController::Instance()) controller->SetPopupShowing(false);
  UISound::Play(EIDSoundEffect::Click_Button);
  gameObject()->SetActive(false);
}
