#include "platform/tween/tween_engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/dispatch.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"

namespace vn {

namespace {

// Frame times are floats: a 0.15 s wait made of 1/60 s frames must not miss its frame by a rounding error.
constexpr float TIME_EPSILON = 1e-5f;

uint64_t NextSerial() {
  static std::atomic<uint64_t> serial{0};  // shared by all engines (of any thread), so handles compare by it
  return ++serial;
}

// Index in the high half, generation in the low: index 2, generation 3 gives 0x200000003. A reused
// index with a new generation is therefore a different key.
uint64_t Key(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

// Freed drivers by size class, kept for the next tweens of this thread.
constexpr std::size_t DRIVER_BLOCKS[] = {64, 128, 256};
struct FreeBlock {
  FreeBlock* next;
};
struct DriverPool {
  FreeBlock* lists[3] = {};
  bool gone = false;  // the thread is ending: blocks go straight back
  ~DriverPool() {
    gone = true;
    for (FreeBlock*& list : lists)
      while (FreeBlock* b = list) {
        list = b->next;
        ::operator delete(b);
      }
  }
};
thread_local DriverPool driverPool;

int DriverClass(std::size_t size) {
  for (int c = 0; c < 3; ++c)
    if (size <= DRIVER_BLOCKS[c]) return c;
  return -1;
}

}  // namespace

void* TweenDriver::operator new(std::size_t size) {
  const int c = DriverClass(size);
  if (c < 0) return ::operator new(size);
  if (FreeBlock* b = driverPool.lists[c]) {
    driverPool.lists[c] = b->next;
    return b;
  }
  return ::operator new(DRIVER_BLOCKS[c]);
}

void TweenDriver::operator delete(void* p, std::size_t size) {
  const int c = DriverClass(size);
  if (c < 0 || driverPool.gone) {
    ::operator delete(p);
    return;
  }
  auto* b = static_cast<FreeBlock*>(p);
  b->next = driverPool.lists[c];
  driverPool.lists[c] = b;
}

TweenEngine::TweenEngine(FrameLoop& loop) : loop_(loop), self_(std::make_shared<TweenEngine*>(this)) {
  loop_.scene().tweens_ = this;
  hookId_ = loop_.AddHook(FrameLoop::Phase::Tweens, [this] { Update(); });
  destroyListenerId_ = loop_.scene().AddDestroyListener([this](const Object& o) { OnObjectDestroyed(o); });
}

TweenEngine::~TweenEngine() {
  loop_.RemoveHook(hookId_);
  loop_.scene().RemoveDestroyListener(destroyListenerId_);
  // Another engine may have registered with the scene since, so only our own pointer is cleared.
  if (loop_.scene().tweens_ == this) loop_.scene().tweens_ = nullptr;
}

Tween TweenEngine::Create(float duration, std::unique_ptr<TweenDriver> driver) {
  if (!driver) {
    Log::Error("TweenEngine::Create: no driver; nothing to animate");
    return {};
  }
  if (!std::isfinite(duration) || duration < 0) {
    Log::Warning("Tween: duration " + std::to_string(duration) + " is not a number >= 0; using 0");
    duration = 0;
  }
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back(std::make_unique<Entry>());
  }
  // A reused slot was reset to Entry{} by Compact, so only the fields that differ from the
  // defaults are set. The fresh serial keeps old handles to this slot from matching.
  Entry& e = *slots_[index];
  e.serial = NextSerial();
  e.driver = std::move(driver);
  e.duration = duration;
  e.holdFrame = loop_.time().frameCount;
  order_.push_back(index);
  return Tween(self_, index, e.serial);
}

TweenEngine::Entry* TweenEngine::Find(const Tween& handle) {
  if (handle.serial_ == 0 || handle.index_ >= slots_.size()) return nullptr;
  Entry& e = *slots_[handle.index_];
  // A dead entry is hidden at once, although it keeps its slot and serial until Compact.
  return e.serial == handle.serial_ && !e.dead ? &e : nullptr;
}

TweenEngine::Entry* TweenEngine::Resolve(const Tween& handle, TweenEngine*& engine) {
  std::shared_ptr<TweenEngine*> owner = handle.engine_.lock();
  engine = owner ? *owner : nullptr;
  return engine ? engine->Find(handle) : nullptr;
}

// A null id means no owner was set and counts as alive; only an id that no longer resolves fails.
bool TweenEngine::OwnersAlive(const Entry& e) const {
  if (!e.target.IsNull() && !Object::Resolve(e.target)) return false;
  if (!e.tag.IsNull() && !Object::Resolve(e.tag)) return false;
  return true;
}

const Object* TweenEngine::Who(const Entry& e) const {
  if (const Object* o = Object::Resolve(e.target)) return o;
  return Object::Resolve(e.tag);
}

void TweenEngine::Update() {
  const TimeState& time = loop_.time();
  const uint64_t frame = time.frameCount;
  // While the depth is above zero Compact does nothing, so order_ can only grow and `e` stays
  // valid through whatever the callbacks do.
  ++passDepth_;
  const size_t n = order_.size();  // tweens created by callbacks below wait for the next pass
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *slots_[order_[i]];
    if (e.dead || !e.playing) continue;
    if (!OwnersAlive(e)) {
      KillEntry(e);
      continue;
    }
    float seconds = frame > e.holdFrame ? (e.ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime) : 0.0f;
    Step(e, seconds);
  }
  --passDepth_;
  Compact();
}

namespace {
// Runs one stored callback through the dispatch point. It is moved out first so that the callback may
// replace itself or kill its tween without destroying the function that is running.
bool RunCallback(const Object* who, std::function<void()>& slot, const char* method, bool keep) {
  std::function<void()> fn = std::move(slot);
  // A moved-from std::function has an unspecified state. Clearing it lets the test below tell
  // whether the callback stored a replacement, which then wins over the old one.
  slot = nullptr;
  bool ok = Dispatch(who, method, fn);
  if (keep && !slot) slot = std::move(fn);
  return ok;
}
}  // namespace

bool TweenEngine::StartEntry(Entry& e) {
  // Set before Begin, so that a Complete() made from the getter does not begin the tween a second
  // time.
  e.started = true;
  e.delayLeft = 0;
  if (!Dispatch(Who(e), "tween start", [&] { e.driver->Begin(); })) {
    KillEntry(e);
    return false;
  }
  return !e.dead;
}

void TweenEngine::Step(Entry& e, float seconds) {
  if (!e.started) {
    if (e.delayLeft > 0) {
      // Time beyond the delay counts for the first cycle: a 0.5 s delay with 0.2 s frames leaves
      // 0.3, then 0.1, and the third frame starts the tween with 0.1 s already played.
      if (seconds + TIME_EPSILON < e.delayLeft) {
        e.delayLeft -= seconds;
        return;
      }
      seconds = std::max(0.0f, seconds - e.delayLeft);
    }
    if (!StartEntry(e)) return;
  }
  e.position += seconds;
  bool finishing = false;
  long long advance = 0;
  if (e.duration <= 0) {
    // A zero-length cycle ends in every pass that sees it.
    e.position = 0;
    // A finite loop count is used up in one pass; an endless one moves a single cycle, and only if
    // time has passed.
    if (e.loops >= 0) {
      advance = std::max<long long>(e.loops - 1 - e.cycle, 0);
      finishing = true;
    } else if (seconds > 0) {
      advance = 1;
    }
  } else if (e.position + TIME_EPSILON >= e.duration) {
    // Several cycles may end in one long frame: at position 1.2 with duration 0.5, two cycles end
    // and 0.2 s remains. The cap keeps the conversion to an integer in range.
    double whole = std::floor((static_cast<double>(e.position) + TIME_EPSILON) / e.duration);
    long long cycles = static_cast<long long>(std::min(whole, 1e9));
    if (e.loops < 0 || e.cycle + cycles < e.loops) {
      advance = cycles;
      e.position = std::max(0.0f, static_cast<float>(e.position - cycles * static_cast<double>(e.duration)));
    } else {
      // The last cycle is held at its end, not counted as finished, so `cycle` stops at loops - 1.
      // A Yoyo of 2 loops thus ends on odd cycle 1, back at its start value.
      advance = e.loops - 1 - e.cycle;
      e.position = e.duration;
      finishing = true;
    }
  }
  if (advance > 0) {
    e.cycle += advance;
    if (e.loopType == LoopType::Incremental &&
        !Dispatch(Who(e), "tween loop", [&] { e.driver->Advance(advance); })) {
      KillEntry(e);
      return;
    }
    if (e.dead) return;
  }
  ApplyAt(e, finishing);
}

void TweenEngine::ApplyAt(Entry& e, bool finishing) {
  float t = e.duration > 0 ? Clamp01(e.position / e.duration) : 1.0f;
  if (e.loopType == LoopType::Yoyo && (e.cycle & 1)) t = 1 - t;
  const float eased = e.useCurve ? e.curve->Evaluate(t) : Evaluate(e.ease, t);
  const Object* who = Who(e);
  if (!Dispatch(who, "tween setter", [&] { e.driver->Apply(eased); })) {
    KillEntry(e);
    return;
  }
  if (e.dead) return;
  if (e.onUpdate && !RunCallback(Who(e), e.onUpdate, "tween OnUpdate", true)) {
    KillEntry(e);
    return;
  }
  if (finishing && !e.dead) Finish(e);
}

void TweenEngine::Finish(Entry& e) {
  // Makes a Complete() from the callbacks below return early. Failures here are not checked
  // because the entry is killed next in either case.
  e.completing = true;
  Dispatch(Who(e), "tween call", [&] { e.driver->Finish(); });
  if (!e.dead && e.onComplete) RunCallback(Who(e), e.onComplete, "tween OnComplete", false);
  KillEntry(e);
}

void TweenEngine::CompleteEntry(Entry& e) {
  if (e.dead || e.completing) return;
  // Starting here skips any delay that is left, but still reads the start value the end is
  // computed from.
  if (!e.started && !StartEntry(e)) return;
  if (e.loops >= 0) {
    long long advance = std::max<long long>(e.loops - 1 - e.cycle, 0);
    e.cycle += advance;
    if (advance > 0 && e.loopType == LoopType::Incremental &&
        !Dispatch(Who(e), "tween loop", [&] { e.driver->Advance(advance); })) {
      KillEntry(e);
      return;
    }
    if (e.dead) return;
  }
  e.position = e.duration;
  ApplyAt(e, true);
}

void TweenEngine::KillEntry(Entry& e) {
  if (e.dead) return;
  e.dead = true;
  anyDead_ = true;
  e.playing = false;
  const Object* who = Who(e);  // still resolvable: targets are dropped before they are freed
  Release(e.target);
  Release(e.tag);
  e.target = {};
  e.tag = {};
  if (e.onKill) RunCallback(who, e.onKill, "tween OnKill", false);
}

void TweenEngine::SetOwner(ObjectId& slot, const Object* object) {
  Release(slot);
  slot = object ? object->Id() : ObjectId{};
  if (slot.IsNull()) return;
  const uint64_t key = Key(slot);
  auto it = std::lower_bound(ownerCounts_.begin(), ownerCounts_.end(), key,
                             [](const auto& entry, uint64_t k) { return entry.first < k; });
  if (it != ownerCounts_.end() && it->first == key)
    ++it->second;
  else
    ownerCounts_.insert(it, {key, 1});
}

bool TweenEngine::IsOwner(ObjectId id) const {
  const uint64_t key = Key(id);
  auto it = std::lower_bound(ownerCounts_.begin(), ownerCounts_.end(), key,
                             [](const auto& entry, uint64_t k) { return entry.first < k; });
  return it != ownerCounts_.end() && it->first == key;
}

void TweenEngine::Release(ObjectId id) {
  if (id.IsNull()) return;
  const uint64_t key = Key(id);
  auto it = std::lower_bound(ownerCounts_.begin(), ownerCounts_.end(), key,
                             [](const auto& entry, uint64_t k) { return entry.first < k; });
  if (it != ownerCounts_.end() && it->first == key && --it->second <= 0) ownerCounts_.erase(it);
}

template <class Pred>
int TweenEngine::KillWhere(Pred pred, bool complete) {
  // Callbacks may create or kill tweens: act on a list taken first.
  std::vector<Tween> doomed;
  for (uint32_t index : order_) {
    Entry& e = *slots_[index];
    if (!e.dead && pred(e)) doomed.push_back(Tween(self_, index, e.serial));
  }
  int count = 0;
  for (const Tween& handle : doomed) {
    // Looked up again by serial: an earlier tween's callback may have killed this one, which is
    // then neither touched nor counted.
    Entry* e = Find(handle);
    if (!e) continue;
    ++count;
    if (complete) CompleteEntry(*e);
    KillEntry(*e);
  }
  return count;
}

int TweenEngine::Kill(const Object* object, bool complete) {
  if (!object) return 0;
  const ObjectId id = object->Id();
  if (!IsOwner(id)) return 0;
  return KillWhere([id](const Entry& e) { return e.target == id || e.tag == id; }, complete);
}

int TweenEngine::KillAll(bool complete) {
  return KillWhere([](const Entry&) { return true; }, complete);
}

void TweenEngine::OnObjectDestroyed(const Object& object) {
  if (!IsOwner(object.Id())) return;  // the common case: nothing tweens this object
  const ObjectId id = object.Id();
  KillWhere([id](const Entry& e) { return e.target == id || e.tag == id; }, false);
}

size_t TweenEngine::ActiveCount() const {
  size_t n = 0;
  for (uint32_t index : order_)
    if (!slots_[index]->dead) ++n;
  return n;
}

void TweenEngine::Compact() {
  if (passDepth_ > 0 || !anyDead_) return;
  anyDead_ = false;
  // Dead entries are freed only here, outside every callback, so a running callback never loses its function.
  // Taken out while in use and kept for its capacity.
  std::vector<Entry> doomed;
  doomed.swap(doomed_);
  size_t w = 0;
  for (size_t r = 0; r < order_.size(); ++r) {
    uint32_t index = order_[r];
    Entry& e = *slots_[index];
    if (!e.dead) {
      order_[w++] = index;
      continue;
    }
    doomed.push_back(std::move(e));
    e = Entry{};
    e.curve = std::move(doomed.back().curve);  // its keys' storage serves the slot's next curve
    free_.push_back(index);
  }
  order_.resize(w);
  // Captured state is released after the lists are consistent.
  doomed.clear();
  if (doomed_.capacity() < doomed.capacity()) doomed_.swap(doomed);
}

}  // namespace vn
