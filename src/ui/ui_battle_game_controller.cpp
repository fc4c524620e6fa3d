/*
 * Runs the battle screen: it passes taps and button presses on to GameController and displays the
 * turn, level and time it is given. SetUpTurn makes one ball view per turn and has to come before
 * UpdateNextBall, which moves the current and next marks along those views. FixedUpdate advances
 * two timers, one that reopens the tap gate and one that brings up the third tutorial when the
 * player stays idle; an accepted tap restarts both. The three skill buttons share PressSkill,
 * while the other buttons call the controller directly.
 */
#include "ui/ui_battle_game_controller.h"

#include <string>

#include "config/config_variables.h"
#include "config/localizations_data_manager.h"
#include "config/m_cache.h"
#include "config/m_cache_data.h"
#include "config/text_localization.h"
#include "flow/game_controller.h"
#include "gameplay/ball_item_view.h"
#include "platform/input/input.h"
#include "platform/scene/field_table.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"
#include "platform/tween/tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event_system.h"
#include "player/user_data.h"
#include "ui/ui_elements.h"
#include "ui/ui_sound.h"

using E = UIElements;

void UIBattleGameController::Reflect(vn::FieldTable<UIBattleGameController>& f) {
  f.Field("txtTimeCounter", &UIBattleGameController::txtTimeCounter)
      .Field("txtLevelNumber", &UIBattleGameController::txtLevelNumber)
      .Field("btnTrackTouchScreen", &UIBattleGameController::btnTrackTouchScreen)
      .Field("btnHint", &UIBattleGameController::btnHint)
      .Field("btnShadow", &UIBattleGameController::btnShadow)
      .Field("btnSkip", &UIBattleGameController::btnSkip)
      .Field("txtHintNumber", &UIBattleGameController::txtHintNumber)
      .Field("txtShadowNumber", &UIBattleGameController::txtShadowNumber)
      .Field("txtSkipNumber", &UIBattleGameController::txtSkipNumber)
      .Field("txtTutorial_1", &UIBattleGameController::txtTutorial_1)
      .Field("txtTutorial_2", &UIBattleGameController::txtTutorial_2)
      .Field("txtTutorial_3", &UIBattleGameController::txtTutorial_3)
      .Field("imgHintAds", &UIBattleGameController::imgHintAds)
      .Field("imgShadowAds", &UIBattleGameController::imgShadowAds)
      .Field("imgSkipAds", &UIBattleGameController::imgSkipAds)
      .Field("ballItemView", &UIBattleGameController::ballItemView)
      .Field("trsBoard", &UIBattleGameController::trsBoard)
      .Field("trsToolTip", &UIBattleGameController::trsToolTip)
      .Field("btnBackToHome", &UIBattleGameController::btnBackToHome)
      .Field("btnShop", &UIBattleGameController::btnShop)
      .Field("btnRetry", &UIBattleGameController::btnRetry);
}
VN_DEFINE_COMPONENT(UIBattleGameController)

void UIBattleGameController::OnCustomStart() {
  E::Bind(btnTrackTouchScreen, [this] { OnClickTrackTouchScreen(); });
  E::Bind(btnBackToHome, [this] { OnClickBtnBackToHome(); });
  E::Bind(btnRetry, [this] { OnClickBtnRetry(); });
  E::Bind(btnShop, [this] { OnClickBtnShop(); });
  E::Bind(btnHint, [this] { OnClickBtnHint(); });
  E::Bind(btnShadow, [this] { OnClickBtnShadow(); });
  E::Bind(btnSkip, [this] { OnClickBtnSkip(); });
}

namespace {
// The tutorial's own text, in the player's language when the layout gives it a TextLocalization: a text
// already on show is not enabled again, so it would otherwise keep the English words after a retry.
void PutTutorialText(const vn::Ref<vn::ui::Text>& label, const char* text) {
  // Written before the language switch, so a label without a TextLocalization, or a game without
  // the language manager, still shows this text.
  E::SetText(label, text);
  vn::ui::Text* t = label.Get();
  auto* localized = t ? t->GetComponent<TextLocalization>() : nullptr;
  LocalizationsDataManager* languages = LocalizationsDataManager::Instance();
  if (localized && languages) localized->SwitchLanguage(languages->GetCurrentLanguage());
}
}  // namespace

void UIBattleGameController::Show() {
  PutTutorialText(txtTutorial_1, ConfigVariables::TXT_TUTORIAL_1);
  PutTutorialText(txtTutorial_2, ConfigVariables::TXT_TUTORIAL_2);
  PutTutorialText(txtTutorial_3, ConfigVariables::TXT_TUTORIAL_3);
  UIScreenBase::Show();
  // From here on the screen is put back to its starting state: an earlier level may have left the
  // counter showing, the skill buttons locked or the other buttons hidden for a countdown.
  HideTimeCounter();
  ShowSkillBar();
  InteractableToolTip();
  ShowButtons();
}

void UIBattleGameController::Hide() {
  HideTutorials();
  // Without this, idle time gathered before hiding would count towards the third tutorial at the
  // next show.
  countTutorial_3 = 0;
  UIScreenBase::Hide();
}

void UIBattleGameController::OnEnable() { UpdateStageSkill(); }

void UIBattleGameController::FixedUpdate() {
  const float step = Time().fixedDeltaTime;
  countTutorial_3 += step;
  timerTap += step;
  // Past the limit this repeats on every fixed step until a tap, a used skill or Hide sets the
  // counter back to zero.
  if (countTutorial_3 >= TIME_COUNT_HIDE_TUTORIAL_3 && allowShowTutorial) E::SetShown(txtTutorial_3, true);
  // The timer also runs while the gate is open; setting allowTap again then changes nothing. After
  // a tap, the gate opens at the first fixed step that brings the sum to TIME_TAP.
  if (timerTap >= TIME_TAP) {
    timerTap = 0;
    allowTap = true;
  }
}

void UIBattleGameController::Update() {
  UIScreenBase::Update();
  const vn::Input& in = Input();
  // The keyboard's tap goes where a click at the middle of the screen would: never through a popup.
  if ((in.IsKeyDown(vn::KeyCode::Space) || in.IsKeyDown(vn::KeyCode::Return)) && TapAreaReachable())
    btnTrackTouchScreen->Press();
}

// Casts a ray at the centre of the tap area and asks which object would handle a click there; only
// the tap button itself counts, so anything clickable in front of it gives false. A true result
// also means btnTrackTouchScreen is set, which Update relies on when it calls Press.
bool UIBattleGameController::TapAreaReachable() const {
  vn::ui::Button* tap = btnTrackTouchScreen.Get();
  if (!tap || !tap->gameObject()->activeInHierarchy() || !tap->IsInteractable()) return false;
  auto* rect = tap->GetComponent<vn::ui::RectTransform>();
  vn::Scene* scene = gameObject()->scene();
  auto* events = scene ? scene->FindObjectOfType<vn::ui::UiEventSystem>() : nullptr;
  if (!rect || !events) return false;
  vn::GameObject* hit = events->RaycastAll(rect->ScreenBounds().Center());
  return vn::ui::UiEventSystem::GetEventHandler<vn::ui::IPointerClickHandler>(hit) == tap->gameObject();
}

void UIBattleGameController::OnClickTrackTouchScreen() {
  // A refused tap leaves everything as it is: the tutorials stay and the idle count goes on.
  if (!allowTap) return;
  allowTap = false;
  // The gate counts from this tap, so two taps closer than TIME_TAP never both pass.
  timerTap = 0;
  if (GameController* controller = GameController::Instance()) controller->TouchInScreenToSpawnNextBall();
  HideTutorials();
  countTutorial_3 = 0;
}

void UIBattleGameController::SetUpTurn(int numberTurn) {
  for (auto& item : ballItems)
    if (BallItemView* view = item.Get()) vn::Destroy(view->gameObject());
  ballItems.clear();
  // Both remembered views belonged to the list just destroyed, so UpdateNextBall must not find
  // them again.
  oldBallItem.Reset();
  oldNextBallItem.Reset();
  BallItemView* itemTemplate = ballItemView.Get();
  vn::GameObject* board = trsBoard.Get();
  vn::Scene* scene = gameObject()->scene();
  // The old balls are gone by now, so a missing template, holder or scene leaves an empty list,
  // not the previous level's balls.
  if (!itemTemplate || !board || !scene) return;
  itemTemplate->gameObject()->SetActive(false);
  for (int turn = 0; turn < numberTurn; ++turn) {
    vn::GameObject* copy = scene->Instantiate(*itemTemplate->gameObject(), board);
    BallItemView* view = copy->GetComponent<BallItemView>();
    copy->SetActive(true);
    if (!view) continue;
    view->Hide();
    ballItems.emplace_back(view);
  }
  // Before the first turn is reported, ball 0 carries the next mark. Remembering it here lets
  // UpdateNextBall(0, ...) take that mark off before showing ball 0 as current.
  if (!ballItems.empty()) {
    ballItems.front()->ShowNext();
    oldNextBallItem = ballItems.front();
  }
  // Has to follow the loop, because it sets the picture only on views already in ballItems.
  ShowSkinOnBoard();
}

void UIBattleGameController::ShowSkinOnBoard() {
  GameController* controller = GameController::Instance();
  const MCacheData* assets = controller ? controller->Resources() : nullptr;
  // Without a controller or its resources the picture is null, which ends the method just as a
  // skin without a picture does.
  std::shared_ptr<vn::Sprite> picture = assets ? assets->GetBallPicture(controller->CurrentIdBall()) : nullptr;
  // A skin without a picture leaves the board as it is.
  if (!picture) return;
  for (const auto& item : ballItems)
    if (BallItemView* view = item.Get())
      if (vn::GameObject* lit = view->imgBeatOn.Get())
        if (auto* image = lit->GetComponent<vn::ui::Image>()) image->sprite = picture;
}

// Old marks are cleared first, since the former next ball is usually the new current one and a
// later HideNext would act on its new look. With four views and numberFull 3, turn 2 shows ball 2
// as current and ball 3 as next; turn 3 shows ball 3 through ShowCurrent(true) and marks no next
// ball.
void UIBattleGameController::UpdateNextBall(int turn, int numberFull) {
  if (BallItemView* old = oldBallItem.Get()) old->ShowNormal();
  if (BallItemView* oldNext = oldNextBallItem.Get()) oldNext->HideNext();
  // Gives null for an index outside the list, such as turn + 1 on the last ball, so the uses below
  // test the result.
  auto itemAt = [this](int index) -> BallItemView* {
    return index >= 0 && index < static_cast<int>(ballItems.size()) ? ballItems[static_cast<size_t>(index)].Get()
                                                                      : nullptr;
  };
  BallItemView* current = itemAt(turn);
  if (current) current->ShowCurrent(turn >= numberFull);
  if (turn < numberFull) {
    if (BallItemView* next = itemAt(turn + 1)) {
      next->ShowNext();
      oldNextBallItem = next;
    }
  }
  // Null when the turn lies outside the list; the next call then has no ball to set back to
  // normal.
  oldBallItem = current;
}

void UIBattleGameController::UpdateTextShowCurrentLevel(int currentLevel) {
  E::SetText(txtLevelNumber, std::to_string(currentLevel));
}

void UIBattleGameController::ShowTimeCounter() { E::SetShown(txtTimeCounter, true); }
void UIBattleGameController::HideTimeCounter() { E::SetShown(txtTimeCounter, false); }
void UIBattleGameController::UpdateTimeCounter(float newValue) {
  E::SetText(txtTimeCounter, vn::ui::Text::FormatNumber(newValue));
}

void UIBattleGameController::ShowSkillBar() { E::SetShown(trsToolTip, true); }
void UIBattleGameController::HideSkillBar() { E::SetShown(trsToolTip, false); }

// Shows the buttons as well as enabling them, and so lifts the lock set by UnInteractableToolTip.
void UIBattleGameController::InteractableToolTip() {
  for (auto* button : {&btnHint, &btnShadow, &btnSkip}) {
    E::SetShown(*button, true);
    E::SetInteractable(*button, true);
  }
}

// Only blocks presses; the buttons stay visible, unlike with HideSkillBar, which hides their bar.
void UIBattleGameController::UnInteractableToolTip() {
  for (auto* button : {&btnHint, &btnShadow, &btnSkip}) E::SetInteractable(*button, false);
}

// Leaves the skill buttons alone. ShowButtons is the counterpart, called by Show and by a retry.
void UIBattleGameController::HideButtonToCountDown() {
  E::SetShown(btnRetry, false);
  E::SetShown(btnShop, false);
  E::SetShown(btnBackToHome, false);
}

void UIBattleGameController::ShowButtons() {
  E::SetShown(btnRetry, true);
  E::SetShown(btnShop, true);
  E::SetShown(btnBackToHome, true);
}

void UIBattleGameController::ShowTutorial_1() { E::SetShown(txtTutorial_1, true); }
void UIBattleGameController::ShowTutorial_2() { E::SetShown(txtTutorial_2, true); }
void UIBattleGameController::HideTutorial_1() { E::SetShown(txtTutorial_1, false); }
void UIBattleGameController::HideTutorial_2() { E::SetShown(txtTutorial_2, false); }
void UIBattleGameController::HideTutorial_3() { E::SetShown(txtTutorial_3, false); }

void UIBattleGameController::HideTutorials() {
  HideTutorial_1();
  HideTutorial_2();
  HideTutorial_3();
}

// Hides the three ads marks and the three numbers whatever the counts are; it reads no player
// data.
void UIBattleGameController::UpdateStageSkill() {
  E::SetShown(imgHintAds, false);
  E::SetShown(imgShadowAds, false);
  E::SetShown(imgSkipAds, false);
  E::SetShown(txtHintNumber, false);
  E::SetShown(txtShadowNumber, false);
  E::SetShown(txtSkipNumber, false);
}

// The shared path of the skill buttons: the member pointers choose which count is read and raised
// and which controller method is run. True means that the method was called, not that the level
// accepted the skill, and the count is not lowered here.
bool UIBattleGameController::PressSkill(EIDSoundEffect sound, int32_t (UserData::*count)() const,
                                        void (UserData::*setCount)(int32_t), void (GameController::*use)()) {
  // Played before any check, so a press that uses nothing is heard too.
  UISound::Play(sound);
  GameController* controller = GameController::Instance();
  MCache* cache = MCache::Instance();
  if (!controller || !cache) return false;
  ::UserData& user = cache->UserData();
  // With none left, the press only adds three: a count of 0 becomes 3, and the skill itself runs
  // at the next press.
  if ((user.*count)() <= 0) {
    (user.*setCount)((user.*count)() + 3);
    UpdateStageSkill();
    return false;
  }
  (controller->*use)();
  // A used skill counts as activity like an accepted tap, so the tutorials go and the idle wait
  // starts over.
  HideTutorials();
  countTutorial_3 = 0;
  UpdateStageSkill();
  return true;
}

void UIBattleGameController::OnClickBtnHint() {
  PressSkill(EIDSoundEffect::Active_Hint, &UserData::HintSkillNumber, &UserData::SetHintSkillNumber,
             &GameController::HandleSkillHint);
}

void UIBattleGameController::OnClickBtnShadow() {
  // The only skill whose result is kept, because the buttons may have to be locked afterwards.
  const bool used = PressSkill(EIDSoundEffect::Active_MagicBall, &UserData::ShadowBallSkillNumber,
                               &UserData::SetShadowBallSkillNumber, &GameController::HandleSkillShadowBall);
  // Locked for the test run only: a press the level refused (last turn, no level yet) starts none.
  GameController* controller = GameController::Instance();
  if (used && controller && controller->ShadowRunPending()) UnInteractableToolTip();
}

void UIBattleGameController::OnClickBtnSkip() {
  PressSkill(EIDSoundEffect::Active_SkipMove, &UserData::SkipTurnSkillNumber, &UserData::SetSkipTurnSkillNumber,
             &GameController::HandleSkillSkipTurn);
}

void UIBattleGameController::OnClickBtnBackToHome() {
  UISound::Play(EIDSoundEffect::Click_Button);
  if (GameController* controller = GameController::Instance()) controller->ShowUIMainMenu();
}

void UIBattleGameController::OnClickBtnRetry() {
  UISound::Play(EIDSoundEffect::Click_Button);
  GameController* controller = GameController::Instance();
  if (controller) controller->ClearA_1();
  // A second press while the level restarts would start it twice.
  E::SetInteractable(btnRetry, false);
  // The delayed call holds its own reference to the button, so it needs nothing from this screen
  // when it runs.
  vn::Ref<vn::ui::Button> retry = btnRetry;
  Tweens().DelayedCall(ConfigVariables::DELAY_TIME_RETRY_BACK, [retry] { E::SetInteractable(retry, true); })
      .SetTag(this);
  // Undoes what a countdown may have hidden or shown, before the controller is asked to start the
  // level.
  HideTimeCounter();
  ShowButtons();
  ShowSkillBar();
  if (controller) controller->GotoBattleGame();
}

void UIBattleGameController::OnClickBtnShop() {
  UISound::Play(EIDSoundEffect::Click_Button);
  if (GameController* controller = GameController::Instance()) controller->ShowUIShop();
}

void UIBattleGameController::EventBack() {
  GameController* controller = GameController::Instance();
  // With a popup or the shop in front, the back key must not leave the battle beneath it.
  // Otherwise it does the same as the home button, sound included.
  if (!controller || controller->PopupShowing() || controller->CurrentScreenType() == EScreenName::SHOP) return;
  OnClickBtnBackToHome();
}
