#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"

/// Game-wide constants, and a few values fixed when first used. Times are seconds.
class ConfigVariables {
 public:
  // --- values fixed at start
  /// Base address of the downloadable asset bundles, ending in "/". From the setting "LINK_ASSET_BUNDLE"
  /// (read once); without it, data/AssetBundles/.
  static const std::string& LINK_ASSET_BUNDLE();
  static inline const std::string VERSION_ASSET_BUNDLE = "0.1.3/";
  /// The debug log functions write only when true.
  static inline bool OnDebug = true;
  /// Indices (from 0) of the special worlds.
  static inline const std::vector<int> WorldSpecial = {2, 5, 8, 11, 14, 17};
  // Scales of the lines' highlight masks.
  static constexpr vn::Vec3 SCALE_CIRCLE{1.15f, 1.15f, 1.0f};
  static constexpr vn::Vec3 SCALE_ELLIPSE{1.75f, 1.15f, 1.0f};
  static constexpr vn::Vec3 SCALE_RHOMBUS{0.85f, 0.6f, 1.0f};
  static constexpr vn::Vec3 SCALE_SQUARE{1.15f, 1.15f, 1.0f};
  static constexpr vn::Vec3 SCALE_TRIANGLE{2.0f, 2.0f, 1.0f};

  // --- levels and worlds
  static constexpr int MAX_LEVEL = 200;
  static constexpr int MAX_WORD = 20;  ///< worlds
  static constexpr int LEVEL_TUTORIAL_1 = 1;
  static constexpr int LEVEL_TUTORIAL_2 = 14;
  static constexpr int BOUNS_SKILL_WHEN_WATCH_ADS = 3;  ///< skill uses added to an empty counter
  // Sizes a level file may ask for: well above the shipped data (8 tracks a song, 13 turns and 24 lines a
  // level), low enough that a hostile file cannot make the game allocate without bound.
  static constexpr int MAX_TRACKS = 32;
  static constexpr int MAX_TURNS = 200;
  static constexpr int MAX_LINES = 64;

  // --- timing (seconds)
  static constexpr float TIME_WIN_GAME_SOUND = 6.0f;
  static constexpr float TIME_LOSE_GAME_SOUND = 1.0f;
  static constexpr float TIME_AUTO_DESTROY_SOUND_AFFECT = 0.7f;
  static constexpr float TIME_DELAY_OFF_SOUND = 0.2f;
  static constexpr float TIME_DELAY_ON_SOUND = 0.1f;
  static constexpr float TIME_RESET_SCROLL = 0.15f;
  static constexpr float TIME_DEYLAY_COUNT_WIN = 0.15f;
  static constexpr float TIME_COUNT_WIN = 3.0f;
  static constexpr float TIME_COUNT_HIDE_TUTORIAL_3 = 10.0f;
  static constexpr float TIME_TAP = 0.05f;
  static constexpr float DELAY_TIME_RETRY_BACK = 0.3f;
  static constexpr float DELAY_TIME_WAITING = 0.2f;
  static constexpr float TIME_MOVE = 0.5f;  ///< popup slide
  static constexpr float DURATION_BIG_SHAKE = 0.45f;
  static constexpr float DURATION_SHAKE = 0.08f;

  // --- movement, layout and effects
  static constexpr float SFX_VOLUMN = 1.0f;
  static constexpr float SCALE_EFFECT_ZOOM_PHOTO = 5.0f;
  static constexpr float SCALE_RATIO_X = 0.15f;
  static constexpr float SCALE_RATIO_Y = 0.15f;
  static constexpr float FACTOR_MOVE = 0.18f;
  static constexpr float DETAL_MOVE = 0.0186639f;
  static constexpr float DISTANCE_HINT_LEVEl_Z = -5.5f;
  static constexpr float MIN_MOVE_TO_POS = 0.2f;
  /// A camera aspect (width over height) above this selects the tablet layout.
  static constexpr float ASPECT_IPAD = 0.6252353f;
  static constexpr float ASPECT_HD = 0.5625f;
  static constexpr float POS_Y_BEGIN = 1500.0f;  ///< a popup's title slides from this height...
  static constexpr float POS_Y_SHOW = 800.0f;    ///< ...to this one, over TIME_MOVE
  static constexpr float OFFSET_SHAKE = 0.15f;

  // --- resource and material names
  static constexpr const char* LEVEL_ITEM = "Level_Item";
  static constexpr const char* LEVEL_ITEM_IP = "Level_Item_IP";
  static constexpr const char* LEVEL_ITEM_SPACIAL = "Level_Item_Spacial";
  static constexpr const char* LEVEL_ITEM_SPACIAL_IP = "Level_Item_Spacial_IP";
  static constexpr const char* WOLRD_ITEM = "World";
  static constexpr const char* LINE_HIDE = "line_hide";
  static constexpr const char* LINE_SHOW = "line_show";
  static constexpr const char* worm_main_show_mat = "worm_main_show_mat";
  static constexpr const char* shape_circle_mask = "shape_circle_mask";
  static constexpr const char* shape_ellipse_mask = "shape_ellipse_mask";
  static constexpr const char* shape_mask = "shape_mask";
  static constexpr const char* shape_square_mask = "shape_square_mask";
  static constexpr const char* shape_triangle_mask = "triangle_mask";
  static constexpr const char* shape_rhombus_mask = "shape_rhombus_mask";

  // --- preference keys (types and defaults: SaveDataManager)
  static constexpr const char* BEST_SCORE = "BEST_SCORE";
  static constexpr const char* ID_SKIN_SELECTED = "ID_SKIN_SELECTED";
  static constexpr const char* POS_SKIN_SELECTED = "POS_SKIN_SELECTED";
  static constexpr const char* SETTING_SOUND = "SETTING_SOUND";
  static constexpr const char* SETTING_MUSIC = "SETTING_MUSIC";
  static constexpr const char* SETTING_VIBRATION = "SETTING_VIBRATION";
  static constexpr const char* SETTING_NOTIFICATION = "SETTING_NOTIFICATION";
  static constexpr const char* FB_SHARE = "FB_SHARE";
  static constexpr const char* CURRENT_LEVEL_DOWNLOADED = "CURRENT_LEVEL_DOWNLOADED";
  static constexpr const char* IS_RATE_CANCEL = "IS_RATE_CANCEL";
  static constexpr const char* USER_OLD = "USER_OLD";
  static constexpr const char* DAY_RATE_CANCEL = "DAY_RATE_CANCEL";

  // --- popup and button texts
  static constexpr const char* POPUP_NAME_NOTIFICATION = "Notification";
  static constexpr const char* POPUP_NOTIFICATION_CONTENT_COMING_SOON = "The feature is coming soon";
  static constexpr const char* POPUP_NOTIFICATION_CONTENT_LEVL_COMING_SOON = "The LEVEL is coming soon";
  static constexpr const char* POPUP_NOTIFICATION_CONTENT_LEVEL_LOCK = "The level is not unlock";
  static constexpr const char* POPUP_NOTIFICATION_CONTENT_LOGIN_COMPLETE = "Login complete";
  static constexpr const char* POPUP_NOTIFICATION_CONTENT_LOGIN_FAIL = "Login FAIL";
  static constexpr const char* POPUP_NOTIFICATION_CONTENT_WATCH_FAIL = "The watch ads is FAIL";
  static constexpr const char* POPUP_NOTIFICATION_CONTENT_GO_PLAY_GAME_TO_GET_STAR = "Play game to get more STAR";
  static constexpr const char* POPUP_NOTIFICATION_CONTENT_RATE = "Rate us and receive a free gift!";
  static constexpr const char* POPUP_NOTIFICATION_NAME_OPTION_CANCEL = "CANCEL";
  static constexpr const char* POPUP_NOTIFICATION_NAME_OPTION_OK = "OK";
  static constexpr const char* POPUP_NOTIFICATION_NAME_OPTION_RATE = "RATE";
  static constexpr const char* POPUP_NOTIFICATION_HINT_COMING_SOON = "The HINT of this Level is coming soon!";
  static constexpr const char* POPUP_NOTIFICATION_NOT_INTERNET = "No internet connection!";
  static constexpr const char* POPUP_NOTIFICATION_LOGIN_FB_FAIL = "Login Facebook failed";
  static constexpr const char* TXT_EQUIPPED = "EQUIPPED";
  static constexpr const char* TXT_GET_MORE_STAR = "Get more ";
  static constexpr const char* TXT_FREE = "FREE";
  static constexpr const char* TXT_WACTH_ADS = "Watch Ads to Unlock !";
  static constexpr const char* TXT_DAILY_REWARD = "DAILY REWARD ";
  static constexpr const char* TXT_TUTORIAL_1 = "Release a beat to make a move. Avoid collisions between beats.";
  static constexpr const char* TXT_TUTORIAL_2 = "Avoid collisions with auto beats";
  static constexpr const char* TXT_TUTORIAL_3 = "Tap to release beat";

  /// True when the world index (from 0) is one of WorldSpecial.
  static bool IsWorldSpecial(int worldIndex);
};
