/*
 * Hands the game's own component types to the platform's component registry, from one function
 * that start-up runs. Four calls to the same template each pass a group of types: the preference
 * switch, the main body of managers, gameplay parts, screens and popups, the play screen's small
 * parts, and the menus' pieces. The code keeps no state of its own; its whole effect is on the
 * registry. Levels and screens name their components through that registry, so the function has to
 * run before the first of them is loaded.
 */
#include "flow/game_components.h"

#include "audio/sound_controller.h"
#include "config/localizations_data_manager.h"
#include "config/m_cache.h"
#include "config/text_localization.h"
#include "flow/game_controller.h"
#include "gameplay/auto_rotate.h"
#include "gameplay/ball_base.h"
#include "gameplay/ball_colistion.h"
#include "gameplay/ball_controller.h"
#include "gameplay/ball_item_view.h"
#include "gameplay/camera_controller.h"
#include "gameplay/fx_celebration_controller.h"
#include "gameplay/guide_line_controller.h"
#include "gameplay/level_controller.h"
#include "gameplay/line_controller.h"
#include "gameplay/line_hight_light.h"
#include "platform/scene/component_type.h"
#include "player/user_profile_manager.h"
#include "services/ads_manager.h"
#include "services/facebook_manager.h"
#include "services/google_play_game_manager.h"
#include "services/local_push_manager.h"
#include "services/tracking_helper.h"
#include "services/tracking_log.h"
#include "ui/achievenment_item_controller.h"
#include "ui/button_show_popup.h"
#include "ui/button_show_screen.h"
#include "ui/double_tap_button.h"
#include "ui/item_level_to_choose.h"
#include "ui/level_item.h"
#include "ui/loading_controller.h"
#include "ui/popups/ui_end_game_controller.h"
#include "ui/popups/ui_popup_confirm_controller.h"
#include "ui/popups/ui_popup_pause_controller.h"
#include "ui/popups/ui_popup_reffil_item_support_controller.h"
#include "ui/popups/ui_popup_support_controller.h"
#include "ui/popups/ui_popup_unlock_skin.h"
#include "ui/popups/ui_popup_waiting_controller.h"
#include "ui/preference_switch.h"
#include "ui/sample_load_assetbundle.h"
#include "ui/scroll_content_fill_size.h"
#include "ui/scroll_custom.h"
#include "ui/scroll_rect_ex.h"
#include "ui/skin_item_controller.h"
#include "ui/swipe.h"
#include "ui/tool_tip_move_lr.h"
#include "ui/ui_achievement_controller.h"
#include "ui/ui_battle_game_controller.h"
#include "ui/ui_credit_controller.h"
#include "ui/ui_helper.h"
#include "ui/ui_helper_v2.h"
#include "ui/ui_helper_v3.h"
#include "ui/ui_helper_v4.h"
#include "ui/ui_language_controller.h"
#include "ui/ui_main_menu_controller.h"
#include "ui/ui_manager.h"
#include "ui/ui_map_level.h"
#include "ui/ui_popup_base.h"
#include "ui/ui_screen_base.h"
#include "ui/ui_setting_controller.h"
#include "ui/ui_shop_controller.h"
#include "ui/world_controller.h"
#include "ui/zefa_game_manager.h"

// Adding a component to the game takes two steps here: the include that declares it and its place
// in one of the lists. The types are template arguments, so a misspelt or undeclared one stops the
// build, while one that is left out compiles without a word and is simply not registered by this
// function.
void RegisterGameComponents() {
  // Switches kept in a preference (the settings screen; the pause popup can take them too).
  vn::ComponentRegistry::Register<PreferenceSwitch>();
  // The managers that other code reaches through Instance(), such as MCache and GameController,
  // are registered here in the same way as the screens and the gameplay parts. The lower-case
  // swipe is a type like its neighbours, and its spelling has to stay as its header declares it.
  vn::ComponentRegistry::Register<
      SoundController, LocalizationsDataManager, MCache, TextLocalization, GameController, AutoRotate,
      BallBase, BallColistion, BallController, BallItemView, CameraController, FXCelebrationController,
      GuideLineController, LevelController, LineController, LineHightLight, UserProfileManager, AdsManager,
      FacebookManager, GooglePlayGameManager, LocalPushManager, TrackingHelper, TrackingLog,
      AchievenmentItemController, ItemLevelToChoose, LevelItem, LoadingController, UIEndGameController,
      UIPopupConfirmController, UIPopupPauseController, UIPopupReffilItemSupportController,
      UIPopupSupportController, UIPopupUnlockSkin, UIPopupWaitingController, SampleLoadAssetbundle,
      SkinItemController, swipe, UIAchievementController, UIBattleGameController, UICreditController,
      UIHelper, UIHelper_V2, UIHelper_V3, UIHelper_V4, UILanguageController, UIMainMenuController, UIManager,
      UIMapLevel, UIPopupBase, UIScreenBase, UISettingController, UIShopController, ZefaGameManager>();
  // The play screen's small parts.
  vn::ComponentRegistry::Register<ButtonShowPopup, DoubleTapButton, ToolTipMoveLR>();
  // The menus' own pieces: world cards, the nested list views, their list sizing, the navigation buttons.
  vn::ComponentRegistry::Register<WorldController, ScrollRectEx, ScrollCustom, ScrollContentFillSize,
                                  ButtonShowScreen>();
}
