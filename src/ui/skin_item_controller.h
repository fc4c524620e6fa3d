#pragma once
#include <memory>

#include "platform/render/sprite.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

struct ItemShopRow;

/// One skin tile of the shop: locked (veil and a lock or video mark) or owned.
class SkinItemController : public vn::Behaviour {
  VN_COMPONENT(SkinItemController, vn::Behaviour)

  vn::Ref<vn::ui::Button> btnSelect;
  vn::Ref<vn::ui::Image> imgIcon;
  vn::Ref<vn::GameObject> imgIconGlow;
  vn::Ref<vn::GameObject> imgBackgroundSelect;
  vn::Ref<vn::GameObject> imgLockBackground;
  vn::Ref<vn::ui::Image> imgAds;
  vn::Ref<vn::ui::Text> txtPrice;
  std::shared_ptr<vn::Sprite> spriteAds;
  std::shared_ptr<vn::Sprite> spriteLock;

  std::shared_ptr<ItemShopRow> itemShop;

  /// The tile highlighted last, shared by all tiles.
  static SkinItemController* OldItemSelect();

  /// Sets the tile up from shop row `id` (owned when it is 1 or in the player's skins).
  void OnCustomStart(int id);
  void UpdateStage();
  /// The skin becomes owned for good: veil and mark go, the id joins the player's skins.
  void UnlockSkin();
  void LockSkin();
  /// Highlights this tile (the previous one's highlight goes) and previews it in the shop.
  void OnClickBtnSelect();
  /// The button under the preview: a rewarded video for a video skin, which unlocks it when granted.
  void OnClickBtnSub();
  /// Owned from now on, and announced by the unlock popup.
  void UnLockNewSkin();
  void ShowEffecHightLinght();
  void HideOldBackground();
};
