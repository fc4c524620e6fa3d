#pragma once
#include "flow/e_popup_name.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/text.h"

/// A popup. Showing one tells the game controller a popup is open and slides its title in; hiding it is
/// at once. The back key works as on screens.
class UIPopupBase : public vn::Behaviour {
  VN_ABSTRACT_COMPONENT(UIPopupBase, vn::Behaviour)

  static constexpr float POS_Y_BEGIN = 1500.0f;  ///< title's local y when the slide starts...
  static constexpr float POS_Y_SHOW = 800.0f;    ///< ...and where it stops
  static constexpr float TIME_MOVE = 0.5f;       ///< seconds of the slide

  EPopupName popupType = EPopupName::NONE;  ///< scene data
  vn::Ref<vn::ui::Text> txtTitle;            ///< may be absent: then nothing slides
  bool isCanBack = true;

  EPopupName PopupType() const { return popupType; }

  /// Sets the controller's popupShowing, activates, and slides txtTitle from y 1500 to 800 in 0.5 s
  /// (tween tagged with this popup, x and z kept).
  virtual void Show();
  /// Clears popupShowing and deactivates at once.
  virtual void Hide();
  /// Once, just before the popup's first frame.
  virtual void OnCustomStart() = 0;
  void ResetCanBack();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  virtual void EventBack() = 0;
  /// The title slide alone, for Show overrides that do not call the base.
  void SlideTitleIn();
};
