#pragma once
#include "platform/scene/behaviour.h"
#include "ui/e_screen_name.h"

/// A full screen. Shown when its object is active; the game controller swaps screens and hides the others
/// itself, so showing one does not hide the last. Derived screens put their wiring in OnCustomStart.
class UIScreenBase : public vn::Behaviour {
  VN_ABSTRACT_COMPONENT(UIScreenBase, vn::Behaviour)

  EScreenName screenType = EScreenName::MAIN_MENU;  ///< scene data
  /// Cleared while the back key's 0.5 s re-arm runs.
  bool isCanBack = true;

  EScreenName ScreenType() const { return screenType; }

  /// Once, just before the screen's first frame.
  virtual void OnCustomStart() = 0;
  /// Records this screen as the controller's current one, then activates it.
  virtual void Show();
  virtual void Hide();
  /// Inverts isCanBack; the back key schedules it 0.5 s after it fired.
  void ResetCanBack();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  /// The back key (Escape) while the screen is active; at most once per 0.5 s.
  virtual void EventBack() = 0;
};
