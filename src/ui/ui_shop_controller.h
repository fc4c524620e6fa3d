#pragma once
#include <memory>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"
#include "ui/ui_screen_base.h"

class SkinItemController;
struct ItemShopRow;

/// The skin shop: a tile per skin, a large preview of the tile chosen last, its status line and one
/// action button under the preview.
class UIShopController : public UIScreenBase {
  VN_COMPONENT(UIShopController, UIScreenBase)

  vn::Ref<vn::ui::Button> btnBackToMain;
  vn::Ref<vn::ui::ScrollRect> scrollMain;
  vn::Ref<vn::ui::Scrollbar> scrollBar;
  vn::Ref<SkinItemController> skinItem;  ///< tile template
  vn::Ref<vn::GameObject> trsContent;     ///< tile holder
  vn::Ref<vn::ui::Image> imgIconShow;
  vn::Ref<vn::ui::Image> imgIconShowMove;
  vn::Ref<vn::ui::Button> btnWatchAds;
  vn::Ref<vn::GameObject> imgAds;
  vn::Ref<vn::GameObject> imgStar;
  vn::Ref<vn::ui::Text> txtStage;
  vn::Ref<vn::ui::Text> txtButtonLeft;
  vn::Ref<vn::ui::Text> txtButtonCenter;

  std::shared_ptr<ItemShopRow> itemShop;  ///< row of the previewed tile
  std::shared_ptr<vn::Sprite> oldSprite;
  std::vector<vn::Ref<SkinItemController>> skins;

  void OnCustomStart() override;
  /// Once after loading: hides the template, binds the back button, then SpawnItemFromData.
  void OnCustomStart_v2();
  /// A tile per shop row but the auto beats' (10), registered by id; then the saved skin
  /// ("ID_SKIN_SELECTED", default 1) is chosen when owned, else skin 1. Tiles already made stay.
  void SpawnItemFromData();
  /// The preview, status line and action button for `row`; choosing an owned skin equips it.
  void ChangeIconShow(std::shared_ptr<vn::Sprite> newIcon, std::shared_ptr<ItemShopRow> row);
  /// Equips the previewed skin when it is owned.
  void ChooseSkin();
  static bool IsOwned(int id);
  /// Scrolls back to where a tile was last chosen and refreshes every tile.
  void Show() override;
  /// A locked skin left in the preview falls back to the equipped one.
  void OnEnable() override;
  /// Re-skins the running level's beats when the shop closes over the play screen.
  void Hide() override;
  void OnClickBtnBackToMain();
  void HideImageButtonAds();
  void ShowImageButtonAds();

 protected:
  /// As the back button, unless a popup is open.
  void EventBack() override;
};
