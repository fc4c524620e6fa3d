#pragma once
#include <functional>
#include <memory>

#include "platform/render/sprite.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

struct AchivementRow;

/// One achievement of the list: in progress (play), claimable (claim), sharing (share) or done.
class AchievenmentItemController : public vn::Behaviour {
  VN_COMPONENT(AchievenmentItemController, vn::Behaviour)

  vn::Ref<vn::ui::Button> btnSelect;
  vn::Ref<vn::GameObject> imgBackgroundSelect;
  vn::Ref<vn::ui::Image> imgIcon;
  vn::Ref<vn::ui::Text> txtDecription;
  vn::Ref<vn::ui::Text> txtNumber;
  vn::Ref<vn::ui::Slider> sldLoading;
  vn::Ref<vn::GameObject> trsLoading;
  vn::Ref<vn::GameObject> imgFlag;
  vn::Ref<vn::ui::Image> imgStage;
  std::shared_ptr<vn::Sprite> sprForDone;
  vn::Ref<vn::GameObject> txtClamped;
  vn::Ref<vn::ui::Button> btnDone;
  vn::Ref<vn::ui::Button> btnAction;
  vn::Ref<vn::ui::Button> btnShare;

  int id = 0;  ///< the awarded skin id

  /// Shows the row's skin, name and state (done when the row id is among the completed achievements).
  void OnCustomStart(const AchivementRow& row);
  /// Completes achievement `idAc` and shows the done state.
  void DoneAchievement(int idAc);
  /// Records `idAc` as completed and unlocks its skin's shop tile.
  void UnlockSkin(int idAc);
  void ShowClamped();
  void ShowDone(std::function<void()> action);
  void ShowAction(std::function<void()> action);
  void HideImgStage();
  void UpdateImgStage(std::shared_ptr<vn::Sprite> sprite);
  void OnClickBtnSelect();

 private:
  /// The integer part of r x 100 and "%", and the bar at r (its area hidden when the bar is empty).
  void ShowProgress(float r);
};
