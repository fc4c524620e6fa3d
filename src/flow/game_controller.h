#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "config/i_startup_logo.h"
#include "flow/e_popup_name.h"
#include "gameplay/e_end_game_stage.h"
#include "gameplay/e_game_mode.h"
#include "gameplay/e_game_stage.h"
#include "gameplay/i_level_host.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/object.h"
#include "platform/tween/tween.h"
#include "ui/e_screen_name.h"

class MCacheData;

namespace vn {
class ClipPrefetch;
class Sprite;
class GameObject;
}
class AutoRotate;
class BallBase;
class LevelController;
class LoadingController;
class UIAchievementController;
class UIBattleGameController;
class UICreditController;
class UIEndGameController;
class UILanguageController;
class UIMainMenuController;
class UIMapLevel;
class UIPopupConfirmController;
class UIPopupPauseController;
class UIPopupReffilItemSupportController;
class UIPopupSupportController;
class UIPopupUnlockSkin;
class UISettingController;
class UIShopController;
struct ItemShopRow;

/// The hub of the game, reached through Instance(): the start-up after the resource cache has loaded, the
/// game stage, the current level and skin, navigation between screens, the notification popups, and the life
/// of one level from its start to its result. Every screen and popup reference is scene data.
class GameController : public vn::Behaviour, public IStartupLogo, public ILevelHost {
  VN_COMPONENT(GameController, vn::Behaviour)

  /// The registered controller, or null.
  static GameController* Instance();

  /// What level play looks up by key. Null: the registered cache's; a test or tool sets its own.
  MCacheData* resources = nullptr;
  MCacheData* Resources() const override;

  // Scene references.
  vn::Ref<UIEndGameController> uIEndGame;
  vn::Ref<UIBattleGameController> uIBattleGame;
  vn::Ref<UIMainMenuController> uIMainMenu;
  vn::Ref<UIMapLevel> uIMapLevel;
  vn::Ref<UIAchievementController> uIAchievement;
  vn::Ref<UISettingController> uISetting;
  vn::Ref<UIShopController> uIShop;
  vn::Ref<UILanguageController> uILanguage;
  vn::Ref<UICreditController> uICredit;
  vn::Ref<LoadingController> loading;
  vn::Ref<UIPopupConfirmController> uIPopupConfirm;
  vn::Ref<UIPopupReffilItemSupportController> uIPopupReffilItemSupport;
  vn::Ref<vn::GameObject> uIWaiting;
  vn::Ref<UIPopupPauseController> uIPopupPause;
  vn::Ref<UIPopupSupportController> uIPopupSupport;
  vn::Ref<UIPopupUnlockSkin> uIPopupUnlockSkin;
  vn::Ref<vn::GameObject> trsLogo;
  vn::Ref<vn::GameObject> trsLoading;

  // Run state.
  vn::Ref<LevelController> objLevel;      ///< the running level, or none
  vn::Ref<LevelController> objLevelHint;  ///< its hint layout, or none
  bool isHasLevelHint = true;
  int32_t currentLevel = 1;
  int32_t currentIdBall = 1;
  EGameStage currentGameStage = EGameStage::PRE;
  EGameMode gameMode = EGameMode::NORMAL;  ///< scene data; fixed while the game runs
  EEndGameStage eEndGame = EEndGameStage::WIN;
  bool onHint = false;
  bool popupShowing = false;
  vn::Ref<AutoRotate> autoRotate_1;
  vn::Ref<AutoRotate> autoRotate_2;
  EScreenName currentScreenTye = EScreenName::LOGO;
  EPopupName currentPopupType = EPopupName::NONE;
  std::shared_ptr<ItemShopRow> currentItemShop;
  std::function<void()> activeSkin;
  int32_t coutTorate = 0;
  vn::Tween TWHandleSkillShadowBall;  ///< the pending end of a shadow test run
  bool doubleTap = false;             ///< the tap area's last click was a double click; nothing reads it
  int32_t stageActiveRate = 0;
  int32_t stageActiveLeaderBoard = 0;

  // Properties.
  int32_t CurrentIDLevel() const { return currentLevel; }
  /// Clamped to 1..MAX_LEVEL.
  void SetCurrentIDLevel(int32_t level);
  int32_t CurrentIdBall() const override { return currentIdBall; }
  /// Any id below 2 is stored as 1.
  void SetCurrentIdBall(int32_t id);
  EGameStage CurrentGameStage() const override { return currentGameStage; }
  void SetCurrentGameStage(EGameStage stage) { currentGameStage = stage; }
  EGameMode GameMode() const override { return gameMode; }
  EEndGameStage EEndGame() const { return eEndGame; }
  EEndGameStage CheckEndGameStage() const { return eEndGame; }
  bool IsPopupOpen() const override { return currentPopupType != EPopupName::NONE; }
  EPopupName CurrentPopupType() const { return currentPopupType; }
  void SetCurrentPopupType(EPopupName popup) { currentPopupType = popup; }
  EScreenName CurrentScreenType() const { return currentScreenTye; }
  void SetCurrentScreenType(EScreenName screen) { currentScreenTye = screen; }
  bool PopupShowing() const { return popupShowing; }
  void SetPopupShowing(bool showing) { popupShowing = showing; }
  LevelController* ObjLevel() const;
  void SetObjLevel(LevelController* level);
  /// The main menu's current world (0 when there is no main menu).
  int CurrentWorld() const;
  void SetCurrentWorld(int world);

  // Start-up.
  vn::Routine BeginGame(std::function<void()> complete);
  void OnCustomStart();
  /// The resource cache calls it once its first loading step is done.
  void HideLogo() override;
  void ReInit();
  /// The main menu is up and the sign-in attempt has been answered.
  bool StartupDone() const { return startupDone_; }

  // Navigation.
  void ShowUIMainMenu();
  void ShowUIMapLevel();
  void ShowUIAchievement();
  void ShowUISetting();
  void ShowUILanguage();
  void ShowUIShop();
  void ShowUICredit();

  // Popups.
  void ShowPopupNotification(const std::string& str, bool showCancel, std::function<void()> action);
  void ShowPopupCommingSoon();
  void ShowPopupLockLevel();
  void ShowPopupNotEnoughStar();
  void ShowPopupConfirmOptions(const std::string& str, std::function<void()> option_1,
                               std::function<void()> option_2);
  void HidePopup();
  void ShowPopupReffilItemSupport(const std::string& str, bool showCancel, std::function<void()> action);
  void ShowPopupPause();
  void ShowPopupSupport();
  void ShowPopupWaiting();
  void HidePopupWaiting();
  void ShowPopupUnlockSkin(std::shared_ptr<ItemShopRow> itemShop);
  void ShowPopupRate();
  bool CheckPopupShowing() const { return true; }

  // Skin actions.
  /// The shop previews `itemShop`; `ActiveSkin` is what the button under the preview runs for it.
  void ChangeShowIconSkin(std::shared_ptr<vn::Sprite> newIcon, std::shared_ptr<ItemShopRow> itemShop,
                          std::function<void()> ActiveSkin);
  void ChooseSkin();
  /// The button under the shop's preview: runs the action of the previewed skin, if any.
  void OnClickBtnSubIconShop();
  /// Equips the row's skin (ids below 2 play as skin 1) and remembers the given id.
  void CurrentBall_IsThis(const ItemShopRow& itemShop);
  void ReUpdateSkin(int id) { (void)id; }
  void ReSetSkin(int id);
  void ReResetSkin();

  // Pass-throughs.
  void SynchronizeBall();
  bool UIBattleActive() const;
  void ShowTimeCounter() override;
  void HideTimeCounter() override;
  void UpdateTimeCounter(float time) override;
  void UpdateBoardNextBall(int turn) override;
  void UpdateTextShowCurrentLevel(int level);
  void UnInteractableToolTip() override;
  void InteractableToolTip();
  void HideToolTip() override;
  void ShowUIToCountDown() override;
  void InitLevels();
  void ShowBtnGotoMain();
  void HideBtnGotoMain();
  void CheckShowBtnGotoMain();
  void ShowImgBGTopMainMenu();
  void HideImgBGTopMainMenu();
  void UpdateShowStar();
  void UpdateShowStar(int numberStar);
  void ShowBtnShadown() override;
  void ShowBtnSkillHint();
  void InitUserData() {}
  void UpdateStageLogin(bool) {}
  void UpdateStageFb() {}
  void CheckIsWorldUnlockByAds(int) {}

  // The life of one level.
  /// Starts `currentLevel`.
  void GotoBattleGame();
  /// Loads music: `force` the packs of all 200 levels, otherwise those of the current level's world.
  void LoadMS(int target, bool force);
  /// A tap that passed the play screen's gate: closes the hint display, else releases the next turn.
  void TouchInScreenToSpawnNextBall();
  /// Ends the running level. A second call while the stage is END_GAME only records the result.
  void ShowEndGame(EEndGameStage endGameStage) override;
  bool CheckNextLevelLive() const;
  bool CheckNextLevelLive(int level) const;
  bool CheckNextLevelIsUnlock() const;
  int SetOldLevel();
  void IncreaseStar(int increaseNumber);
  void ReductionStar(int reductionNumber);
  static bool CheckIsLevelSpecial(int idLevel);
  static int GetIndexWorld(int idLevel);
  void ReShowLockLevel(int level);
  void ReUpdateUnlockLevel(int level);
  void ReUpdateLevelComplete(int level);
  void ClearA_1();
  void ClearA_2();
  /// Destroys the running level object (its hint layout goes with it).
  void ClearOldLevel();
  /// A shadow beat touched something during its test run: the release is cancelled.
  void ClearAllBallDraft() override;

  // Skills. The play screen's buttons decide whether one may be used; none lowers its counter.
  /// Shows the level's hint layout over it, or says the level has none.
  void HandleSkillHint();
  /// The tap that ends the hint display: live beats back, skill bar usable again.
  void OffSkillHint();
  /// Releases the current turn as shadow beats and approves them after one lap (`moveTime`, real time).
  void HandleSkillShadowBall();
  /// A shadow test run is waiting for its approval.
  bool ShadowRunPending() const { return TWHandleSkillShadowBall.IsActive(); }
  void KillHandleSkillShadowBall();
  void BallDraftToLive();
  void HandleSkillSkipTurn();
  /// From the lose popup: the next level (clamped), unlocked, started.
  void HandleSkillSkipLevel();
  bool DoubleTap() const { return doubleTap; }
  void SetDoubleTap(bool on) { doubleTap = on; }

  /// The one place a level object is made: a copy of `levelTemplate` under this controller, prepared with
  /// `ball` (the chosen skin's beat template) and active; it becomes objLevel. The battle start builds its
  /// level through it, and so do the tools that play levels without the screens.
  LevelController* BuildLevelObject(const LevelController& levelTemplate, BallBase* ball);

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void EventWhenWin();
  void EventWhenLose();
  /// Steps 6.1 to 6.5 after the sign-in attempt; the catalogue request waits a second unless `atOnce`.
  void AfterSignIn(bool success, bool catalogueAtOnce);
  /// Builds level `level` 0.2 s after GotoBattleGame.
  void BuildBattleLevel(int level);
  void RefreshAchievementItems();
  void CountRate();
  void DecideRate();

  vn::Tween pendingBuild_;  ///< the level build waiting after GotoBattleGame
  std::shared_ptr<vn::ClipPrefetch> songAhead_;  ///< the running level's song, decoded ahead of its first tap
  bool startupDone_ = false;
};
