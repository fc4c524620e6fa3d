#include "platform/routine/routine_runner.h"

#include <algorithm>

#include "platform/core/dispatch.h"

namespace vn {

RoutineRunner::~RoutineRunner() {
  StopEverything();
  Compact();
}

void RoutineRunner::Arm(RoutineWait& wait, const Clock& clock) {
  switch (wait.kind) {
    case RoutineWait::Kind::Seconds: wait.until = clock.time + wait.seconds; break;
    case RoutineWait::Kind::SecondsRealtime: wait.until = clock.unscaledTime + wait.seconds; break;
    case RoutineWait::Kind::NextFrame: wait.frame = clock.frame; break;
    case RoutineWait::Kind::EndOfFrame: endOfFrameWaits_ = true; break;
    default: break;
  }
}

bool RoutineRunner::IsDue(const RoutineWait& wait, const Clock& clock, bool endOfFrame) const {
  using K = RoutineWait::Kind;
  if (endOfFrame) return wait.kind == K::EndOfFrame;
  switch (wait.kind) {
    case K::None: return true;
    case K::Seconds: return clock.time + 1e-9 >= wait.until;
    case K::SecondsRealtime: return clock.unscaledTime + 1e-9 >= wait.until;
    case K::NextFrame: return clock.frame > wait.frame;
    case K::EndOfFrame: return false;
    case K::Until: return !wait.predicate || wait.predicate();
    case K::Child: return false;
  }
  return false;
}

void RoutineRunner::Step(Entry& entry, const Clock& clock) {
  ++depth_;
  while (!entry.dead && !entry.stack.empty()) {
    Routine::Handle top = entry.stack.back();
    top.resume();
    if (top.promise().error) {
      std::exception_ptr error = top.promise().error;
      top.promise().error = nullptr;
      Dispatch(Object::Resolve(entry.owner), "routine", [&] { std::rethrow_exception(error); });
      Kill(entry);
      break;
    }
    if (entry.dead) break;  // stopped from inside its own body
    if (top.done()) {
      entry.stack.pop_back();
      if (entry.stack.empty()) {
        Kill(entry);
      } else {
        top.destroy();  // a child: its frame was handed to us
      }
      continue;  // the parent resumes at once
    }
    RoutineWait& wait = top.promise().wait;
    if (wait.kind == RoutineWait::Kind::Child) {
      auto* child = static_cast<Routine*>(wait.child);
      wait = RoutineWait{};
      if (child->Valid()) entry.stack.push_back(child->Release());
      continue;  // run the child up to its first wait (or resume the parent if it was empty)
    }
    Arm(wait, clock);
    break;
  }
  --depth_;
}

RoutineId RoutineRunner::Start(const Object* owner, Routine routine, const Clock& clock) {
  if (!routine.Valid()) return 0;
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = owner ? owner->Id() : ObjectId{};
  entry->root = routine.Release();
  entry->stack.push_back(entry->root);
  Entry* raw = entry.get();
  entries_.push_back(std::move(entry));
  Step(*raw, clock);
  RoutineId id = raw->dead ? 0 : raw->id;
  if (depth_ == 0) Compact();
  return id;
}

void RoutineRunner::Stop(RoutineId id) {
  for (auto& e : entries_)
    if (e->id == id) Kill(*e);
  if (depth_ == 0) Compact();
}

void RoutineRunner::StopAll(const Object* owner) {
  if (!owner) return;
  ObjectId oid = owner->Id();
  for (auto& e : entries_)
    if (e->owner == oid) Kill(*e);
  if (depth_ == 0) Compact();
}

void RoutineRunner::StopEverything() {
  for (auto& e : entries_) Kill(*e);
  if (depth_ == 0) Compact();
}

void RoutineRunner::RunPass(const Clock& clock, bool endOfFrame) {
  // The whole pass counts as inside a routine: a WaitUntil predicate is game code too, and a routine it
  // starts or stops must not compact the list under this loop.
  if (endOfFrame) {
    if (!endOfFrameWaits_) return;  // the usual frame: nobody waits for its end
    endOfFrameWaits_ = false;       // set again by whoever waits for the next one
  }
  ++depth_;
  size_t n = entries_.size();  // routines started during this pass wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.dead) continue;
    const Object* owner = nullptr;
    if (e.owner.generation != 0 && !(owner = Object::Resolve(e.owner))) {
      Kill(e);
      continue;
    }
    const RoutineWait& wait = e.stack.back().promise().wait;
    bool due = false;
    if (wait.kind == RoutineWait::Kind::Until && !endOfFrame) {
      // Only a condition is game code that may throw.
      if (!Dispatch(owner, "routine WaitUntil", [&] { due = IsDue(wait, clock, endOfFrame); })) {
        Kill(e);  // a throwing condition ends its routine, like a throw in the body
        continue;
      }
    } else {
      due = IsDue(wait, clock, endOfFrame);
    }
    if (due && !e.dead) Step(e, clock);
  }
  --depth_;
  if (depth_ == 0) Compact();
}

void RoutineRunner::Update(const Clock& clock) { RunPass(clock, false); }

void RoutineRunner::EndOfFrame(const Clock& clock) { RunPass(clock, true); }

void RoutineRunner::Compact() {
  if (!anyDead_) return;
  anyDead_ = false;
  std::vector<std::unique_ptr<Entry>> doomed;
  auto it = std::stable_partition(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; });
  for (auto d = it; d != entries_.end(); ++d) doomed.push_back(std::move(*d));
  entries_.erase(it, entries_.end());
  for (auto& e : doomed) {
    // Children first: their frames were handed to us, the root's destruction would not free them.
    for (size_t k = e->stack.size(); k-- > 1;) e->stack[k].destroy();
    if (e->root) e->root.destroy();
  }
}

size_t RoutineRunner::RunningCount() const {
  size_t n = 0;
  for (const auto& e : entries_)
    if (!e->dead) ++n;
  return n;
}

bool RoutineRunner::IsRunning(RoutineId id) const {
  for (const auto& e : entries_)
    if (e->id == id) return !e->dead;
  return false;
}

}  // namespace vn
