/*
 * Drives the whole game from code by stepping its host and calling the game controller in place of
 * a player. StartGame loads the scene and steps until the start-up is done; after that, PlayLevel
 * or PlayNextLevel starts a battle and both end in PlayStarted, which waits for the level, closes
 * the prompt, taps and collects the result. Tap timing rests on a count of fixed steps kept by a
 * frame loop hook, not on the clock.
 */
#include "app/flow_driver.h"

#include <algorithm>
#include <cmath>

#include "app/game_scene.h"
#include "config/m_cache.h"
#include "flow/game_controller.h"
#include "gameplay/level_controller.h"
#include "platform/backend/game_host.h"
#include "platform/time/frame_loop.h"
#include "platform/ui/button.h"
#include "ui/popups/ui_end_game_controller.h"
#include "ui/popups/ui_popup_confirm_controller.h"

namespace app {

FlowDriver::FlowDriver(vn::GameHost& host) : host_(host) {
  // The hook captures this, so the destructor has to remove it, and the host must outlive the
  // driver.
  stepHook_ = host_.loop().AddHook(vn::FrameLoop::Phase::AfterFixedUpdate, [this] { ++fixedSteps_; });
}

FlowDriver::~FlowDriver() { host_.loop().RemoveHook(stepHook_); }

GameController* FlowDriver::Game() const { return GameController::Instance(); }

double FlowDriver::Now() const { return host_.loop().time().time; }

bool FlowDriver::LoadScene(std::string* error) { return GameScene::Load(host_.scene(), error) != nullptr; }

void FlowDriver::Run(double seconds, double frameSeconds) { host_.RunSimulated(seconds, frameSeconds); }

bool FlowDriver::StartGame(double maxSeconds, std::string* error) {
  return LoadScene(error) && RunStartup(maxSeconds, error);
}

// The scene must be loaded first. A failure writes through error, so it must not be null.
bool FlowDriver::RunStartup(double maxSeconds, std::string* error) {
  const double end = Now() + maxSeconds;
  while (Now() < end) {
    if (!host_.Step(1.0 / 60.0, false)) break;
    GameController* game = Game();
    if (game && game->StartupDone()) return true;
  }
  *error = Game() ? "the start-up did not reach the main menu within " + std::to_string(maxSeconds) + " s"
                  : "the scene has no game controller";
  return false;
}

// Adds up the pauses: 1.0, 0.5 and 0.7 become taps at 1.0, 1.5 and 2.2 s. Turns without a pause
// give no tap, and a missing cache or row gives an empty list.
std::vector<double> FlowDriver::HintTaps(int level) {
  std::vector<double> taps;
  MCache* cache = MCache::Instance();
  if (!cache) return taps;
  auto row = cache->HintsSkillData().find(level);
  if (row == cache->HintsSkillData().end()) return taps;
  // A hint row holds, per turn, the pause since the previous tap (the first since the level was prepared).
  double at = 0;
  for (const auto& turn : row->second.turns)
    if (!turn.empty()) taps.push_back(at += turn.front());
  return taps;
}

// Both the popup and its cancel button must be active in the hierarchy. The click handlers are
// then invoked directly, with no pointer event involved.
bool FlowDriver::DismissPrompt() {
  GameController* game = Game();
  UIPopupConfirmController* popup = game ? game->uIPopupConfirm.Get() : nullptr;
  if (!popup || !popup->gameObject()->activeInHierarchy()) return false;
  vn::ui::Button* cancel = popup->btnCancel.Get();
  if (!cancel || !cancel->gameObject()->activeInHierarchy()) return false;
  cancel->onClick.Invoke(cancel);
  return true;
}

// Steps frames only while no level exists, so a level that is already there returns at once
// without game time passing.
bool FlowDriver::WaitForLevelBuilt(double maxSeconds, std::string* error) {
  const double end = Now() + maxSeconds;
  while (Now() < end) {
    GameController* game = Game();
    if (!game) break;
    // Once the stage has left PLAYING, waiting longer would only use up the time limit.
    if (game->CurrentGameStage() != EGameStage::PLAYING) {
      *error = "the game went back to the menus before the level was built";
      return false;
    }
    LevelController* level = game->ObjLevel();
    // A level object already being destroyed does not count, or its last moments could be mistaken
    // for the new level.
    if (level && !level->gameObject()->IsDestroying()) return true;
    if (!host_.Step(1.0 / 60.0, false)) break;
  }
  *error = "the level was not built within " + std::to_string(maxSeconds) + " s";
  return false;
}

FlowDriver::LevelResult FlowDriver::PlayLevel(int level, const std::vector<double>* taps, double timeout) {
  GameController* game = Game();
  if (!game) {
    LevelResult result;
    result.level = level;
    result.error = "no game controller";
    return result;
  }
  game->SetCurrentIDLevel(level);
  game->GotoBattleGame();
  return PlayStarted(taps, timeout);
}

FlowDriver::LevelResult FlowDriver::PlayNextLevel(const std::vector<double>* taps, double timeout) {
  if (GameController* game = Game()) {
    // Without an end popup the battle is started directly. A missing controller is left for
    // PlayStarted to report.
    if (UIEndGameController* popup = game->uIEndGame.Get()) popup->OnClickBtnNextPlay();
    else game->GotoBattleGame();
  }
  return PlayStarted(taps, timeout);
}

FlowDriver::LevelResult FlowDriver::PlayStarted(const std::vector<double>* taps, double timeout) {
  LevelResult result;
  GameController* game = Game();
  if (!game) {
    result.error = "no game controller";
    return result;
  }
  result.level = game->CurrentIDLevel();
  MCache* cache = MCache::Instance();
  const auto& complete = cache ? cache->UserData().IdLevelsComplete() : std::vector<int32_t>{};
  // Decided before play starts, because a win can change the list. It later keeps a repeated win
  // from counting as a new star.
  const bool completedBefore = std::find(complete.begin(), complete.end(), result.level) != complete.end();
  if (!WaitForLevelBuilt(10, &result.error)) return result;
  DismissPrompt();  // the rate prompt a start may bring

  // Null taps select the stored hints, while an empty list that is not null means no taps at all.
  const std::vector<double> hintTaps = taps ? std::vector<double>{} : HintTaps(result.level);
  const std::vector<double>& times = taps ? *taps : hintTaps;
  const float step = host_.loop().time().fixedDeltaTime;
  const double preparedAt = Now();
  // The counter runs from the driver's construction, so taps are measured against its value at
  // this point.
  const uint64_t preparedSteps = fixedSteps_;
  size_t next = 0;
  const double lastTap = times.empty() ? 0 : times.back();
  // Taps due are given before each step. With a fixed step of 0.02 s, a tap at 0.5 waits for 25
  // steps and one at 0.51 also for floor(25.5) = 25. The added 1e-6 keeps a quotient just under a
  // whole number from losing a step.
  while (game->CurrentGameStage() == EGameStage::PLAYING) {
    // A tap at t comes after the fixed steps that end at or before t, as between the tools' frames.
    while (next < times.size() &&
           fixedSteps_ - preparedSteps >= static_cast<uint64_t>(std::floor(times[next] / step + 1e-6))) {
      game->TouchInScreenToSpawnNextBall();
      ++next;
    }
    // Time can run out only after the last tap has been given.
    if (next == times.size() && Now() - preparedAt > lastTap + timeout) break;
    if (!host_.Step(step, false)) break;
  }
  // The level may be gone by now, in which case both turn counts stay 0.
  LevelController* level = game->ObjLevel();
  result.turnsReleased = level ? level->currentTurn : 0;
  result.turnCount = level ? level->TurnCount() : 0;
  result.seconds = Now() - preparedAt;
  result.ended = game->CurrentGameStage() == EGameStage::END_GAME;
  result.result = game->EEndGame();
  result.starEarned = result.ended && result.result == EEndGameStage::WIN && !completedBefore;
  if (!result.ended && result.error.empty()) result.error = "no result within the time allowed";
  return result;
}

}  // namespace app
