// vornelle screenshot: a screen or popup of the game scene (or the sandbox, or the UI demo) rendered
// offscreen to PNG.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "app/command_registry.h"
#include "app/player_folder.h"
#include "app/demo_scene.h"
#include "app/game_scene.h"
#include "app/sandbox_overlay.h"
#include "config/config_variables.h"
#include "config/m_cache.h"
#include "flow/game_controller.h"
#include "gameplay/level_controller.h"
#include "platform/backend/game_host.h"
#include "platform/backend/offscreen_backend.h"
#include "platform/backend/ttf_glyph_provider.h"
#include "platform/ui/ui_demo.h"
#include "ui/popups/ui_end_game_controller.h"
#include "ui/popups/ui_popup_confirm_controller.h"
#include "ui/popups/ui_popup_pause_controller.h"
#include "ui/popups/ui_popup_reffil_item_support_controller.h"
#include "ui/popups/ui_popup_support_controller.h"
#include "ui/popups/ui_popup_unlock_skin.h"
#include "ui/ui_achievement_controller.h"
#include "ui/ui_battle_game_controller.h"
#include "ui/ui_credit_controller.h"
#include "ui/ui_language_controller.h"
#include "ui/ui_main_menu_controller.h"
#include "ui/ui_map_level.h"
#include "ui/ui_setting_controller.h"
#include "ui/ui_shop_controller.h"

namespace {

// Filled by the command line; the defaults stand for options left out. With a `screen` name, one
// of `width` and `height` is recomputed from `aspect` before rendering.
struct ScreenshotOptions {
  std::string out;
  double seconds = 1.0;
  int width = 540;
  int height = 960;
  // Looked at only when `screen` is empty.
  bool uiDemo = false;
  std::string screen;
  std::string aspect = "9:16";
  std::string result = "WIN";
};

constexpr double FRAME_SECONDS = 1.0 / 60.0;
// Counted in simulated frames, about 7200 steps of 1/60 s, not in wall-clock time.
constexpr double LOAD_LIMIT_SECONDS = 120.0;
constexpr int SHOWN_LEVEL = 1;

/// "W:H" with positive numbers; nullopt otherwise.
std::optional<double> ParseAspect(const std::string& text) {
  // "9:19.5" is cut at the first colon into 9 and 19.5, giving about 0.4615.
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  try {
    const double w = std::stod(text.substr(0, colon));
    const double h = std::stod(text.substr(colon + 1));
    // Written as !(w > 0) so that NaN, which std::stod can return, is refused along with zero and
    // negative numbers. The isfinite test catches a quotient such as inf:1.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w / h)) return std::nullopt;
    return w / h;
  } catch (const std::exception&) {
    // std::stod throws when a side has no number or is out of range; both count as a malformed
    // aspect.
    return std::nullopt;
  }
}

/// Puts the running level of the play screen in place, as a battle start does.
void StartShownLevel(GameController& controller, UIBattleGameController& battle) {
  // Needs a loaded cache holding the shown level and the controller's current ball. If either is
  // absent it returns quietly, and the play screen is pictured without a level.
  MCache* cache = MCache::Instance();
  if (!cache) return;
  auto level = cache->levels.find(SHOWN_LEVEL);
  auto ball = cache->playerBalls.find(controller.CurrentIdBall());
  if (level == cache->levels.end() || ball == cache->playerBalls.end()) return;
  LevelController* running = controller.BuildLevelObject(*level->second, ball->second);
  // BuildLevelObject may give null, which counts as zero turns, so the screen calls below still
  // run.
  const int turns = running ? static_cast<int>(running->Turns().size()) : 0;
  battle.SetUpTurn(turns);
  // A next ball exists only when a second turn does: 3 turns give UpdateNextBall(0, 2), while 0 or
  // 1 turn skips the call.
  if (turns > 1) battle.UpdateNextBall(0, turns - 1);
  battle.UpdateTextShowCurrentLevel(SHOWN_LEVEL);
  battle.ShowTutorial_1();
}

template <class T>
T* Find(vn::Scene& scene) {
  // The `true` takes in inactive objects. ShowOnly switches the canvas children off before it
  // looks up the screens, so a search of active objects alone could miss them.
  return scene.FindObjectOfType<T>(true);
}

/// Shows `name` alone (a popup over the screen it opens from); false for an unknown name.
bool ShowOnly(vn::Scene& scene, vn::GameObject& game, const std::string& name, const std::string& result,
              std::string* error) {
  vn::GameObject* canvas = game.Find("Canvas");
  GameController* controller = GameController::Instance();
  if (!canvas || !controller) {
    *error = "the game scene has no Canvas or no GameController";
    return false;
  }
  // Starts from a blank canvas, so the picture holds just what the chosen entry switches on again.
  for (const auto& child : canvas->children()) child->SetActive(false);

  // Shared by the play screen and the popups that open over it, so these have a built level behind
  // them.
  auto showBattle = [&] {
    auto* battle = Find<UIBattleGameController>(scene);
    if (!battle) return;
    battle->Show();
    StartShownLevel(*controller, *battle);
  };
  auto showMenu = [&] {
    if (auto* menu = Find<UIMainMenuController>(scene)) {
      menu->Show();
      menu->UpdateLevels();
      if (MCache* cache = MCache::Instance()) menu->UpdateStar(cache->userData.StarNumber());
    }
  };
  // Names are matched exactly, case and spelling included, so SETIING and LAUGUAGE must be typed
  // as they stand here. The lambdas capture locals by reference, which holds because the map is
  // used and dropped inside this call. A screen whose controller is not in the scene is skipped
  // without an error.
  const std::map<std::string, std::function<void()>> shows = {
      {"MAIN_MENU", showMenu},
      {"ACTION_PHASE", showBattle},
      {"SHOP",
       [&] {
         if (auto* shop = Find<UIShopController>(scene)) {
           shop->OnCustomStart_v2();
           shop->Show();
         }
       }},
      {"SETIING", [&] { if (auto* s = Find<UISettingController>(scene)) s->Show(); }},
      {"ACHIEVEMENTS",
       [&] {
         if (auto* s = Find<UIAchievementController>(scene)) {
           s->SpawnItemFromData();
           s->Show();
         }
       }},
      {"LAUGUAGE", [&] { if (auto* s = Find<UILanguageController>(scene)) s->Show(); }},
      {"CREDIT", [&] { if (auto* s = Find<UICreditController>(scene)) s->Show(); }},
      {"MAP_LEVEL", [&] { if (auto* s = Find<UIMapLevel>(scene)) s->Show(); }},
      {"LOADING", [&] {
         showMenu();
         if (vn::GameObject* loading = canvas->Find("Loading")) loading->SetActive(true);
       }},
      {"LOGO", [&] {
         if (vn::GameObject* logo = canvas->Find("trsLogo")) logo->SetActive(true);
       }},
      {"STARTUP", [&] {
         // Each part is looked up by itself, so one that is absent does not keep the others from
         // showing.
         for (const char* part : {"trsLoading", "trsLogo", "Loading"})
           if (vn::GameObject* go = canvas->Find(part)) go->SetActive(true);
       }},
      {"WAITING", [&] {
         showMenu();
         if (vn::GameObject* waiting = canvas->Find("UIWaiting")) waiting->SetActive(true);
       }},
      {"END_GAME", [&] {
         // A result hides the play screen and leaves the level behind the popup.
         showBattle();
         if (auto* battle = Find<UIBattleGameController>(scene)) battle->Hide();
         auto* endGame = Find<UIEndGameController>(scene);
         if (!endGame) return;
         // Set before the popup opens, so the controller's stage agrees with the popup shown.
         // Every value other than "LOSE" counts as a win.
         controller->eEndGame = result == "LOSE" ? EEndGameStage::LOSE : EEndGameStage::WIN;
         if (controller->eEndGame == EEndGameStage::LOSE) endGame->ShowLoseGame();
         else endGame->ShowWinGame();
       }},
      {"PAUSE", [&] {
         showBattle();
         if (auto* pause = Find<UIPopupPauseController>(scene)) pause->Show();
       }},
      {"NOTIFICATION", [&] {
         showMenu();
         if (auto* confirm = Find<UIPopupConfirmController>(scene))
           confirm->Show(ConfigVariables::POPUP_NAME_NOTIFICATION,
                         ConfigVariables::POPUP_NOTIFICATION_CONTENT_GO_PLAY_GAME_TO_GET_STAR, true, [] {});
       }},
      {"SUPPORT", [&] {
         if (auto* settings = Find<UISettingController>(scene)) settings->Show();
         if (auto* support = Find<UIPopupSupportController>(scene)) support->Show();
       }},
      {"UNLOCK_SKIN", [&] {
         showMenu();
         auto* unlock = Find<UIPopupUnlockSkin>(scene);
         MCache* cache = MCache::Instance();
         if (!unlock || !cache) return;
         unlock->Show();
         // Without a row 2 in the shop data the popup still opens, but no item is added to it.
         auto row = cache->itemsShopData.find(2);
         if (row != cache->itemsShopData.end()) unlock->AddItemShop(row->second);
       }},
      {"REFFIL_ITEM_SUPPORT", [&] {
         showBattle();
         if (auto* refill = Find<UIPopupReffilItemSupportController>(scene))
           refill->Show("", ConfigVariables::TXT_WACTH_ADS, true, [] {});
       }},
  };
  auto show = shows.find(name);
  if (show == shows.end()) {
    *error = "unknown screen '" + name + "'; one of:";
    // The map is sorted, so the known names are listed alphabetically.
    for (const auto& [known, fn] : shows) *error += " " + known;
    return false;
  }
  show->second();
  return true;
}

// Loads the scene, waits for the cache, shows the screen, lets it run for `seconds` and saves the
// last frame. That order matters: the screens read the cache, so ShowOnly must come after loading
// is done. On false, `error` holds the reason.
bool RenderGameScreen(const ScreenshotOptions& o, vn::OffscreenBackend& backend, std::string* error) {
  vn::GameHost host(backend);
  vn::GameObject* game = app::GameScene::Load(host.scene(), error);
  if (!game) return false;
  // The screens are driven from here: the controller's own start-up would swap them meanwhile.
  if (GameController* controller = GameController::Instance()) controller->SetEnabled(false);
  double waited = 0;
  for (; waited < LOAD_LIMIT_SECONDS; waited += FRAME_SECONDS) {
    // Fetched anew on each pass, since the instance may still be null in the first frames. The
    // test comes before the step, so a cache that is already loaded costs no frame.
    MCache* cache = MCache::Instance();
    if (cache && cache->LoadDone()) break;
    host.Step(FRAME_SECONDS, false);
  }
  // Asks the cache instead of comparing `waited`, so a load that finishes in the very last step
  // still counts.
  if (!MCache::Instance() || !MCache::Instance()->LoadDone()) {
    *error = "the resource cache did not finish loading";
    return false;
  }
  if (!ShowOnly(host.scene(), *game, o.screen, o.result, error)) return false;
  host.RunSimulated(o.seconds);
  return backend.SaveFrame(o.out, error);
}

// The callback runs during parsing, after this function has returned, so the options live in a
// shared_ptr that it captures.
void SetupScreenshot(CLI::App& cli) {
  auto* cmd = cli.add_subcommand("screenshot", "Render a screen of the game, the sandbox or the UI demo to a PNG file (no display needed)");
  auto o = std::make_shared<ScreenshotOptions>();
  cmd->add_option("--out", o->out, "PNG file to write")->required();
  cmd->add_option("--seconds", o->seconds, "Simulated seconds before the picture is taken")
      ->check(CLI::Range(0.0, 3600.0));
  // The option is kept so that the callback can tell a typed width from the default one by its
  // count.
  auto* widthOption = cmd->add_option("--width", o->width, "Image width in pixels")->check(CLI::Range(16, 8192));
  auto* heightOption = cmd->add_option("--height", o->height, "Image height in pixels")->check(CLI::Range(16, 8192));
  cmd->add_flag("--ui-demo", o->uiDemo, "Render the user-interface demo canvas instead of the sandbox");
  cmd->add_option("--screen", o->screen,
                  "Game screen or popup to render: an EScreenName or EPopupName value name, MAP_LEVEL, WAITING or STARTUP");
  cmd->add_option("--aspect", o->aspect, "Width:height of the picture for --screen (9:16, 9:19.5, 3:4, ...)");
  // The transform rewrites "lose" as "LOSE", which the plain comparison in the END_GAME entry
  // relies on.
  cmd->add_option("--result", o->result, "END_GAME: the win or the lose popup (win or lose)")
      ->transform(CLI::IsMember({"WIN", "LOSE"}, CLI::ignore_case));
  cmd->callback([o, widthOption, heightOption] {
    if (!o->screen.empty()) {
      // With 9:16 the default width 540 gives height 960, and --height 1920 alone gives width
      // 1080. When both sides are typed, the width is kept and the height is recomputed.
      std::optional<double> aspect = ParseAspect(o->aspect);
      if (!aspect) {
        std::fprintf(stderr, "screenshot: --aspect wants W:H with positive numbers, got '%s'\n", o->aspect.c_str());
        // Status 2 marks a bad argument; a failed rendering ends with 1.
        throw CLI::RuntimeError(2);
      }
      // One side given (or the default width): the other follows the aspect.
      if (heightOption->count() > 0 && widthOption->count() == 0)
        o->width = std::max(16, static_cast<int>(std::lround(o->height * *aspect)));
      else
        o->height = std::max(16, static_cast<int>(std::lround(o->width / *aspect)));
    }
    // Declared before the backend, which holds a pointer to it, so that it is destroyed after the
    // backend.
    vn::TtfGlyphProvider glyphs;
    vn::OffscreenBackend backend(o->width, o->height, &glyphs);
    std::string error;
    bool ok;
    if (!o->screen.empty()) {
      // A player of its own: the picture is the same on every machine and the real player's files are untouched.
      app::PlayerFolder player;
      // The host lives inside this call and is gone before `player` is destroyed, so files written
      // during its teardown still land in the player's own folder.
      ok = RenderGameScreen(*o, backend, &error);
    } else {
      vn::GameHost host(backend);
      if (o->uiDemo) {
        vn::ui::UiDemo::Build(host.scene());
      } else {
        // The overlay counts the contacts of these beats, so the scene has to be built first.
        auto beats = app::DemoScene::Build(host.scene());
        app::SandboxOverlay::Install(host, beats);
      }
      host.RunSimulated(o->seconds);
      ok = backend.SaveFrame(o->out, &error);
    }
    if (!ok) {
      std::fprintf(stderr, "screenshot: %s\n", error.c_str());
      throw CLI::RuntimeError(1);
    }
    std::printf("screenshot: wrote %s (%dx%d)\n", o->out.c_str(), o->width, o->height);
  });
}

}  // namespace

VORNELLE_APP_COMMAND(SetupScreenshot);
