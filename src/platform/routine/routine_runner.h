#pragma once
#include <memory>
#include <vector>

#include "platform/routine/routine.h"
#include "platform/scene/object.h"

namespace vn {

/// Drives every running routine of a scene. Routines end with their owner.
class RoutineRunner {
 public:
  struct Clock {
    double time = 0;          ///< scaled seconds
    double unscaledTime = 0;  ///< real seconds
    uint64_t frame = 0;
  };

  RoutineRunner() = default;
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;
  ~RoutineRunner();

  /// Runs the routine until its first wait; returns 0 if it is already finished.
  RoutineId Start(const Object* owner, Routine routine, const Clock& clock);
  void Stop(RoutineId id);
  void StopAll(const Object* owner);
  void StopEverything();

  /// The routine phase of a frame: wakes what is due (time, next frame, conditions).
  void Update(const Clock& clock);
  /// Wakes the routines waiting for the end of this frame.
  void EndOfFrame(const Clock& clock);

  size_t RunningCount() const;
  bool IsRunning(RoutineId id) const;

 private:
  struct Entry {
    RoutineId id = 0;
    ObjectId owner;
    Routine::Handle root;
    std::vector<Routine::Handle> stack;  // root first; children are owned by their parent's frame
    bool dead = false;
  };

  // Resumes the top of the entry's stack and follows it through finished children and new waits.
  void Step(Entry& entry, const Clock& clock);
  void RunPass(const Clock& clock, bool endOfFrame);
  bool IsDue(const RoutineWait& wait, const Clock& clock, bool endOfFrame) const;
  void Arm(RoutineWait& wait, const Clock& clock);
  void Compact();
  void Kill(Entry& entry) {
    entry.dead = true;
    anyDead_ = true;
  }

  std::vector<std::unique_ptr<Entry>> entries_;  // stable addresses: bodies may start routines
  RoutineId nextId_ = 1;
  bool anyDead_ = false;          // an entry is dead and not yet compacted away
  bool endOfFrameWaits_ = false;  // an entry was armed to wait for the end of a frame
  int depth_ = 0;  // > 0 while a routine body runs: frames are destroyed only outside
};

}  // namespace vn
