#pragma once
#include <memory>

#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/scene/behaviour.h"
#include "ui/e_stage_level_item.h"

/// One level button of the world map: locked, playable or completed, with a selection outline of which
/// at most one is visible at a time.
class LevelItem : public vn::Behaviour {
  VN_COMPONENT(LevelItem, vn::Behaviour)

  vn::Ref<vn::ui::Button> btnPlay;
  vn::Ref<vn::ui::Text> txtNumberLevel;
  vn::Ref<vn::ui::Image> imgBG;
  std::shared_ptr<vn::Sprite> imgBGLock;
  std::shared_ptr<vn::Sprite> imgBGUnLock;
  vn::Ref<vn::GameObject> imgBGOuline;
  vn::Ref<vn::ui::Image> imgIConLevel;
  vn::Ref<vn::GameObject> imgLock;
  vn::Ref<vn::GameObject> imgStar;
  vn::Ref<vn::GameObject> imgAds;
  vn::Ref<vn::GameObject> txtSpecical;

  int idLevel = 1;
  EStageLevelItem eStage = EStageLevelItem::PRE;

  /// The outline of the item selected last, shared by all items.
  static vn::GameObject* ImgOldBGOuline();

  /// Refreshes number, icon and state from the player's lists.
  void UpdateLevel();
  void ShowLevelLock();
  void ShowLevelUnLock();
  void ShowLevelComplete();
  /// Moves the selection outline to this item.
  void Selected();
  void OnClickBtnPlay();

  void Awake() override;
  /// Hides the outline and binds the button.
  void Start() override;
};
