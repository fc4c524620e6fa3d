#pragma once
#include "platform/scene/behaviour.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/vertical_layout_group.h"

/// One world card of the level map: its title and its ten level items (the tenth, special one in the
/// bottom holder).
class WorldController : public vn::Behaviour {
  VN_COMPONENT(WorldController, vn::Behaviour)

  static constexpr const char* LEVEL_ITEM = "Level_Item";
  static constexpr const char* LEVEL_ITEM_SPACIAL = "Level_Item_Spacial";

  vn::Ref<vn::ui::Text> txtTitle;
  vn::Ref<vn::GameObject> trsTop;
  vn::Ref<vn::GameObject> trsLevelGroup;  ///< holder of the first nine level items
  vn::Ref<vn::GameObject> trsBottom;      ///< holder of the last
  vn::Ref<vn::ui::VerticalLayoutGroup> vContent;

  int idWorld = 0;

  /// Creates the card's `numberLevel` level items from the cached templates and registers them by id.
  void UpdateWorld(int world, int numberLevel, bool isAdsToUnLock);
  void UpdateTitle(const std::string& str);
  void HideTop();

  /// Tall screens: the card takes its tall size and keeps room below its last item.
  void Awake() override;
};
