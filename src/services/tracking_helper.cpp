/*
 * Keeps the running session's timing and a journey record that outlives the run. Awake loads the
 * record and fixes the hour text; Update then adds each frame's time to both the session and the
 * stored sum. A second after Start the session values go to the preferences, which makes
 * DoneInit() true and lets TrackingLog fill in its waiting events. Pause and quit stamp the time
 * and write the record to disk.
 */
#include "services/tracking_helper.h"

#include <cstdio>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/outside_text.h"
#include "platform/device/device.h"
#include "platform/scene/field_table.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/persistent_data.h"
#include "platform/storage/preferences.h"
#include "platform/time/frame_loop.h"
#include "player/save_data_manager.h"
#include "player/user_profile_manager.h"

namespace {

std::string DateTimeText() { return vn::Device::LocalNow().Format("%Y-%m-%d %H:%M:%S"); }

// Without a newline, find gives npos and substr returns the whole text. saveData writes the record
// as one line, so the first line is all of it.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

void TrackingHelper::Reflect(vn::FieldTable<TrackingHelper>& f) { f.Field("sessionCount", &TrackingHelper::sessionCount); }
VN_DEFINE_COMPONENT(TrackingHelper)

void TrackingHelper::Awake() {
  loadData();
  getGameTime();
}

// The stored record replaces the one in memory only after it has been read, parsed and matched on
// version; in the other cases the record in memory stays and the file is set aside.
void TrackingHelper::loadData() {
  TempFilePath = vn::PersistentData::Path() + "/TrackingUserJourney.data";
  vn::Log::Info("loadData  " + vn::QuoteForLog(TempFilePath, 4096));
  if (vn::AtomicFile::Exists(TempFilePath)) {
    std::string text, error;
    if (!vn::AtomicFile::ReadFile(TempFilePath, text, &error)) {
      vn::AtomicFile::SetAside(TempFilePath, error);
    } else {
      try {
        UserJourneySum stored = UserJourneySum::FromJson(FirstLine(text));
        if (stored.version == userJourneySum.version) {
          userJourneySum = stored;
        } else {
          vn::AtomicFile::SetAside(TempFilePath, "written with record version " + std::to_string(stored.version) +
                                                     ", this game keeps version " +
                                                     std::to_string(userJourneySum.version));
        }
      } catch (const std::invalid_argument& e) {
        vn::AtomicFile::SetAside(TempFilePath, e.what());
      }
    }
  }
  // A file that was missing or set aside is replaced by the record held now.
  if (!vn::AtomicFile::Exists(TempFilePath)) saveData();
  // Also on the first run, when there was no file: the run's time counts from the start.
  doneInit = true;
}

void TrackingHelper::saveData() {
  // The path is set by loadData, so a save before that has nowhere to go and is skipped.
  if (TempFilePath.empty()) return;
  std::string error;
  if (!vn::AtomicFile::WriteAtomic(TempFilePath, userJourneySum.ToJson() + "\n", &error))
    vn::Log::Error("TrackingHelper: user journey not saved, kept for the next save: " + vn::QuoteForLog(error, 400));
}

void TrackingHelper::getGameTime() {
  vn::LocalTime now = vn::Device::LocalNow();
  // Half past rounds up and the remainder wraps midnight: 14:29 gives "14", 14:30 gives "15", and
  // 23:45 gives 24 % 24, written "00".
  int hour = (now.hour + (now.minute >= 30 ? 1 : 0)) % 24;
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02d", hour);
  game_time = buf;
  doneGetGameTime = true;
}

// Despite its name it measures nothing: it stores the current time and the session number, then
// sets the second of the two flags DoneInit() needs. The argument has no effect.
void TrackingHelper::CaculateSessionTime(bool /*isCallOnResume*/) {
  vn::Preferences::Instance().SetString(SaveDataManager::lastSessionDay, DateTimeText());
  vn::Preferences::Instance().SetInt(SaveDataManager::sessionCount, sessionCount);
  doneCaculateSessionTime = true;
}

vn::Routine TrackingHelper::Delay(float time, std::function<void()> action) {
  co_await vn::WaitForSeconds(time);
  if (action) action();
}

void TrackingHelper::Start() {
  StartCoroutine(Delay(1.0f, [this] {
    CaculateSessionTime(false);
    if (UserProfileManager* profile = UserProfileManager::Instance()) profile->SyncUserProfile(true);
  }));
}

void TrackingHelper::Update() {
  // Time added before the load would be lost when the stored record replaces the one in memory.
  if (!doneInit) return;
  const float dt = Time().deltaTime;
  session_time_float += dt;
  userJourneySum.session_time_sum += dt;
}

void TrackingHelper::OnApplicationPause(bool paused) {
  if (paused) {
    vn::Preferences::Instance().SetString(SaveDataManager::lastSessionPauseTime, DateTimeText());
    // A paused game can be ended by the system without a quit callback, so the record is saved
    // here as well as at quit.
    saveData();
  } else {
    StartCoroutine(Delay(1.0f, [this] { CaculateSessionTime(false); }));
  }
}

void TrackingHelper::OnApplicationQuit() {
  vn::Preferences::Instance().SetString(SaveDataManager::lastSessionPauseTime, DateTimeText());
  saveData();
}
