#pragma once
#include <memory>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "ui/ui_popup_base.h"

struct ItemShopRow;

/// Announces a skin gained in play and offers to equip it.
class UIPopupUnlockSkin : public UIPopupBase {
  VN_COMPONENT(UIPopupUnlockSkin, UIPopupBase)

  vn::Ref<vn::ui::Button> btnLater;
  vn::Ref<vn::ui::Button> btnEquipNow;
  vn::Ref<vn::ui::Image> imgSkinView;
  std::shared_ptr<ItemShopRow> itemShop;  ///< the announced row

  /// Stores the row and shows its preview picture.
  void AddItemShop(std::shared_ptr<ItemShopRow> row);
  void OnClickBtnLater();
  void OnClickBtnEquipNow();

  void OnCustomStart() override;

 protected:
  void EventBack() override { Hide(); }
};
