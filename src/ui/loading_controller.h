#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/object.h"

namespace vn::ui {
class Text;
}

/// The loading screen: loads batches of music packs into the resource cache through the asset-bundle
/// manager, shows how far the downloads got, and tells the player when they stall.
///
/// The percent fields and isMusicPackDownDone describe the latest batch. An earlier batch still running
/// keeps its own count: its packs are still stored and its callBack still runs once they are all in, but
/// it no longer moves the percent or ends the stall watch of the newer one.
class LoadingController : public vn::Behaviour {
  VN_COMPONENT(LoadingController, vn::Behaviour)

  vn::Ref<vn::ui::Text> txtPercentPro;  ///< the percent shown
  vn::Ref<vn::ui::Text> txtPercent;     ///< scene data; not written
  float percent = 0;                    ///< last progress reported, in percent
  float cachPercent = 0;                ///< highest percent shown for the batch
  bool isMusicPackDownDone = false;
  bool isPopupContinueShow = false;

  /// Loads the packs `musicPackName[i]` as music id `ids[i]`. `loading` runs at once (it shows this screen);
  /// `callBack` once every entry is in the cache, which is inside this call when they all are already.
  /// A pack listed twice is requested twice. Lists of different lengths are refused with an error.
  void LoadMusicPack(const std::vector<std::string>& musicPackName, const std::vector<int32_t>& ids,
                     std::function<void()> loading, std::function<void()> callBack);
  /// One pack; nothing happens while the manager is not ready.
  void LoadMusic(const std::string& musicPackName, int32_t id, std::function<void()> actionLoading,
                 std::function<void()> callBack);
  /// Writes `current` followed by "%".
  void UpdatePercent(int current);
  /// The stall watch of the latest batch: a notice after 15 s without any progress, the continue question
  /// after 20 s, and the failure notice after 30 s; each notice leads back to the main menu.
  vn::Routine WaitingInternet();

 /// Where the stall watch's notices go: the game controller's notification popup ("OK" runs `ok`), its
  /// two-option popup ("CANCEL", "OK") and its return to the main menu. Set once by the game at start-up
  /// until the controller is linked in here directly; tests watch them. Unset ones are logged.
  struct StallNotices {
    std::function<void(const std::string& text, std::function<void()> ok)> notify;
    std::function<void(const std::string& text, std::function<void()> cancel, std::function<void()> ok)> ask;
    std::function<void()> toMainMenu;
  };
  static StallNotices& Notices();

 private:
  struct Batch;

  void OnBatchProgress(uint64_t batch, float progress);
  void StartWatch(uint64_t batch);

  uint64_t currentBatch_ = 0;  // serial of the batch the fields describe
  vn::RoutineId watch_ = 0;
};
