#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/behaviour.h"
#include "services/user_journey_sum.h"

/// Session timing for analytics and the user-journey record, kept in "/TrackingUserJourney.data" in the
/// persistent folder. The record is loaded when the component is created, grows every frame, and is
/// saved at every pause and at quit.
class TrackingHelper : public vn::Behaviour {
  VN_COMPONENT(TrackingHelper, vn::Behaviour)

  bool doneCaculateSessionTime = false;
  bool doneGetGameTime = false;
  float session_time_float = 0;  ///< seconds since this component started in this run
  int32_t sessionCount = 1;      ///< scene data; reported as the session number
  std::string game_time;         ///< the hour of the run, two digits, rounded to the nearest hour
  UserJourneySum userJourneySum;
  bool doneInit = false;  ///< the record has been loaded
  std::string TempFilePath;

  /// Session data ready: the events' session parameters can be filled in.
  bool DoneInit() const { return doneCaculateSessionTime && doneGetGameTime; }
  int session_time() const { return static_cast<int>(session_time_float); }

  /// Reads the record file, or creates it. A file that does not parse, or that was written with another
  /// version of the record, is set aside (kept) and replaced by the record held.
  void loadData();
  /// Rewrites the record file whole (atomically).
  void saveData();
  void getGameTime();
  void CaculateSessionTime(bool isCallOnResume);
  vn::Routine Delay(float time, std::function<void()> action);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
};
