/*
 * Runs the life of behaviours in a tree of game objects: waking, enabling, starting, per-frame
 * calls, disabling and destruction. RefreshActive turns tree changes into enable and disable
 * steps, which keep live_, the ordered list of enabled behaviours that the frame passes walk. The
 * passes skip behaviours that have not started, so RunStartQueue has to run first for a new one to
 * be updated in the same frame. Destroy queues ids until FlushDestroyQueue, while DestroyImmediate
 * and Clear free at once. Callbacks may change the tree or free objects at almost any point, so
 * loops work on snapshots of Refs and state is updated before each call.
 */
#include "platform/scene/scene.h"

#include <algorithm>
#include <atomic>
#include <typeinfo>

#include "platform/core/dispatch.h"
#include "platform/core/log.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/component_type.h"
#include "platform/scene/game_slot.h"

namespace vn {

namespace {
// The scenes alive on this thread, oldest first, and the one bound now.
thread_local std::vector<Scene*> threadScenes;
thread_local Scene* boundScene = nullptr;

// Copies the list as handles, so a callback may add, remove or free entries while the caller
// loops; a freed one then reads as null.
template <class T>
std::vector<Ref<T>> Snapshot(const std::vector<std::unique_ptr<T>>& list) {
  std::vector<Ref<T>> out;
  out.reserve(list.size());
  for (const auto& p : list) out.emplace_back(p.get());
  return out;
}

std::vector<Ref<Component>> SnapshotComponents(const GameObject& o) {
  std::vector<Ref<Component>> out;
  out.reserve(o.components().size());
  for (const auto& c : o.components()) out.emplace_back(c.get());
  return out;
}
}  // namespace

Scene::Scene() {
  // Each request kind has its own bit in Behaviour::requested_, so one behaviour can wait for both
  // kinds at once.
  updateRequests_.bit = 1;
  updateRequests_.call = &Behaviour::OnUpdateRequest;
  updateRequests_.method = "OnUpdateRequest";
  lateRequests_.bit = 2;
  lateRequests_.call = &Behaviour::OnLateUpdateRequest;
  lateRequests_.method = "OnLateUpdateRequest";
  threadScenes.push_back(this);
  boundScene = this;
}

Scene::~Scene() {
  // Clear runs while the scene is still bound and its members are intact, because OnDisable and
  // OnDestroy may use them.
  Clear();
  routines_.StopEverything();
  threadScenes.erase(std::remove(threadScenes.begin(), threadScenes.end(), this), threadScenes.end());
  // Falls back to the newest scene still alive on this thread. If another scene was bound
  // meanwhile, that binding stays.
  if (boundScene == this) boundScene = threadScenes.empty() ? nullptr : threadScenes.back();
}

Scene* Scene::OfThisThread() { return boundScene; }

void Scene::BindToThisThread() { boundScene = this; }

namespace detail {
size_t NextGameSlotIndex() {
  // Shared by all threads and atomic, so two slots never get the same index, wherever they are
  // constructed.
  static std::atomic<size_t> next{0};
  return next++;
}
}  // namespace detail

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(std::move(name));
  if (parent) return parent->AdoptChild(std::move(obj));
  return AdoptRoot(std::move(obj));
}

// Takes over a detached tree as a root. The scene pointers and the root list are set before
// RefreshActive, since that is where Awake and OnEnable run.
GameObject* Scene::AdoptRoot(std::unique_ptr<GameObject> root) {
  GameObject* raw = root.get();
  raw->SetParentPointer(nullptr);
  raw->SetSceneRecursive(this);
  roots_.push_back(std::move(root));
  RefreshActive(*raw);
  return raw;
}

namespace {
// Copies a subtree while it is detached and notes in the map which copy belongs to each original's
// id. Copied reference fields are left for RemapTree.
std::unique_ptr<GameObject> CloneTree(const GameObject& src, RefRemap& map) {
  auto copy = std::make_unique<GameObject>(src.name);
  copy->tag = src.tag;
  copy->layer = src.layer;
  copy->transform.SetLocalPosition(src.transform.LocalPosition());
  copy->transform.SetLocalRotation(src.transform.LocalRotation());
  copy->transform.SetLocalScale(src.transform.LocalScale());
  map[RemapKey(src.Id())] = copy.get();
  if (!src.activeSelf()) copy->SetActive(false);  // detached: no callbacks yet
  for (const auto& c : src.components()) {
    // The copy has no scene yet, so attaching does not wake the component.
    std::unique_ptr<Component> cc = c->CloneComponent();
    map[RemapKey(c->Id())] = cc.get();
    copy->AttachComponent(std::move(cc));
  }
  for (const auto& child : src.children()) copy->AdoptChild(CloneTree(*child, map));
  return copy;
}

// Runs after the whole tree is cloned, because a field may refer to an object that is cloned later
// than its holder, such as a next sibling.
void RemapTree(GameObject& obj, const RefRemap& map) {
  for (const auto& c : obj.components())
    for (const FieldInfo& f : c->Type().fields)
      if (f.remap) f.remap(*c, map);
  for (const auto& child : obj.children()) RemapTree(*child, map);
}
}  // namespace

GameObject* Scene::Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays) {
  RefRemap map;
  std::unique_ptr<GameObject> copy = CloneTree(original, map);
  // Done before the copy enters the scene, so that Awake already sees references into the copy.
  RemapTree(*copy, map);
  // Read before the copy is adopted: callbacks run by the adoption could move the original.
  Vec3 worldPos = original.transform.Position();
  Quat worldRot = original.transform.Rotation();
  GameObject* raw = copy.get();
  if (parent) {
    if (parent->scene() != this) {
      Log::Error("Instantiate: the parent " + parent->name + " is not in this scene");
      return nullptr;
    }
    parent->AdoptChild(std::move(copy));
  } else {
    raw->SetParentPointer(nullptr);
    raw->SetSceneRecursive(this);
    roots_.push_back(std::move(copy));
  }
  if (worldPositionStays) {
    raw->transform.SetPosition(worldPos);
    raw->transform.SetRotation(worldRot);
  }
  // A root is activated only after its position is set. For a copy under a parent, AdoptChild has
  // already done this step.
  if (!parent) RefreshActive(*raw);
  return raw;
}

// Recomputes one object's activity and goes down only if it changed. When a parent turns off, a
// child with its own flag off was inactive already, so its subtree is left alone. The new value is
// stored before the callbacks run, so a nested SetActive compares against the current state.
void Scene::RefreshActive(GameObject& object) {
  bool now = object.ComputeActiveInHierarchy();
  if (now == object.activeInHierarchy_) return;
  object.activeInHierarchy_ = now;
  if (now) {
    ActivateComponents(object);
  } else {
    DeactivateComponents(object);
  }
  // Callbacks may have changed the tree; walk what is still there.
  for (const Ref<GameObject>& child : Snapshot(object.children_))
    if (GameObject* c = child.Get())
      if (c->parent_ == &object) RefreshActive(*c);
}

void Scene::ActivateComponents(GameObject& object) {
  for (const Ref<Component>& ref : SnapshotComponents(object)) {
    auto* b = dynamic_cast<Behaviour*>(ref.Get());
    // This test comes before the object is read: if a callback freed the object, its components'
    // handles are null and the loop skips them.
    if (!b || b->destroyed_) continue;
    // An earlier behaviour's callback switched the object off; the rest get their turn when it is
    // activated again.
    if (!object.activeInHierarchy_) return;
    if (!b->awoken_) AwakeBehaviour(*b);
    // Awake may have destroyed this behaviour, deactivated the object or already led to enabling,
    // so each condition is checked afresh.
    if (Object::Resolve(ref.Id()) && object.activeInHierarchy_ && b->enabled_ && !b->live_) EnableBehaviour(*b);
  }
}

void Scene::DeactivateComponents(GameObject& object) {
  for (const Ref<Component>& ref : SnapshotComponents(object)) {
    auto* b = dynamic_cast<Behaviour*>(ref.Get());
    if (!b) continue;
    routines_.StopAll(b);  // a disabled behaviour's routines too: routines need an active object
    if (b->live_) DisableBehaviour(*b);
  }
}

// On an inactive object nothing happens now; ActivateComponents wakes the behaviour once the
// object becomes active.
void Scene::ComponentAdded(GameObject& object, Component& component) {
  auto* b = dynamic_cast<Behaviour*>(&component);
  if (!b || !object.activeInHierarchy_) return;
  Ref<Component> ref(&component);
  AwakeBehaviour(*b);
  if (ref.Get() && object.activeInHierarchy_ && b->enabled_ && !b->live_) EnableBehaviour(*b);
}

void Scene::AwakeBehaviour(Behaviour& b) {
  if (b.awoken_) return;
  // Set before the call, so that activity changes made inside Awake cannot wake it a second time.
  // Awake does not depend on enabled_; only OnEnable does.
  b.awoken_ = true;
  b.scene_ = this;
  Dispatch(&b, "Awake", [&] { b.Awake(); });
}

void Scene::EnableBehaviour(Behaviour& b) {
  // Most behaviours have no per-frame work; the passes skip those whose type is known not to override it.
  const ComponentType& type = b.Type();
  // The registered flags are trusted only when they describe the exact C++ class. A subclass
  // reporting its base's type could override more callbacks, so it is given all of them.
  b.frameCallbacks_ = type.cppType && typeid(b) == *type.cppType ? type.frameCallbacks : CALLS_EVERY_FRAME;
  b.live_ = true;
  b.scene_ = this;
  b.liveIndex_ = static_cast<int>(live_.size());
  live_.push_back(&b);
  for (PassView& view : passViews_) view.dirty = true;
  ++liveCount_;
  // Disabling and re-enabling before the first Start queues it twice; RunStartQueue skips the
  // second entry because started_ is set by then.
  if (!b.started_) startQueue_.emplace_back(&b);
  Dispatch(&b, "OnEnable", [&] { b.OnEnable(); });
}

// Does nothing if the behaviour is not live, so callers need not check. All bookkeeping is
// finished before OnDisable runs, and the behaviour is not touched after it.
void Scene::DisableBehaviour(Behaviour& b) {
  if (!b.live_) return;
  b.live_ = false;
  if (b.requested_) DropRequests(b);
  if (b.liveIndex_ >= 0 && static_cast<size_t>(b.liveIndex_) < live_.size() && live_[b.liveIndex_] == &b) {
    // Leaves a hole instead of erasing: a running pass walks live_ by index, and closing the gap
    // would make it skip a behaviour.
    live_[b.liveIndex_] = nullptr;
    ++liveHoles_;
  }
  b.liveIndex_ = -1;
  --liveCount_;
  Dispatch(&b, "OnDisable", [&] { b.OnDisable(); });
  if (iterating_ == 0) CompactLive();
}

// Closes the holes while keeping the order: [A, null, C] becomes [A, C] and C's liveIndex_ goes
// from 2 to 1. The pass views store indices, so they must be rebuilt afterwards. It does nothing
// while a pass is running.
void Scene::CompactLive() {
  if (liveHoles_ == 0 || iterating_ > 0) return;
  size_t w = 0;
  for (size_t r = 0; r < live_.size(); ++r) {
    if (!live_[r]) continue;
    live_[w] = live_[r];
    live_[w]->liveIndex_ = static_cast<int>(w);
    ++w;
  }
  live_.resize(w);
  liveHoles_ = 0;
  for (PassView& view : passViews_) view.dirty = true;
}

// Asks for a single call in the next suitable pass. The bit turns repeated requests into one, and
// a behaviour that is not live is ignored.
void Scene::Request(Requests& r, Behaviour& b) {
  if ((b.requested_ & r.bit) || !b.live_) return;
  b.requested_ |= r.bit;
  r.asked.push_back(&b);
  r.active = true;
}

// Removes a behaviour from both request kinds as it is disabled, so no pointer to it is left to be
// served. Entries in asked become null, which TakeRequests skips.
void Scene::DropRequests(Behaviour& b) {
  for (Requests* r : {&updateRequests_, &lateRequests_}) {
    if (!(b.requested_ & r->bit)) continue;
    for (Behaviour*& x : r->asked)
      if (x == &b) x = nullptr;
    // Only the part not yet served is searched; removing an entry before it would put the served
    // count out of step.
    r->serving.erase(std::remove(r->serving.begin() + static_cast<ptrdiff_t>(r->served), r->serving.end(), &b),
                     r->serving.end());
  }
  b.requested_ = 0;
}

// Moves requests from asked to serving if their place in live_ is still ahead. With position 4, a
// behaviour at index 7 is taken and one at 3 stays for the next frame. Those kept are packed to
// the front of asked.
void Scene::TakeRequests(Requests& r, int position) {
  size_t kept = 0;
  for (Behaviour* b : r.asked) {
    if (!b) continue;
    if (b->liveIndex_ <= position) {  // its place has passed: the next frame's pass
      r.asked[kept++] = b;
      continue;
    }
    // Keeps the unserved part sorted by liveIndex_, which lets ServeRequests stop at the first
    // entry beyond its limit.
    auto at = std::upper_bound(r.serving.begin() + static_cast<ptrdiff_t>(r.served), r.serving.end(), b,
                               [](const Behaviour* x, const Behaviour* y) { return x->liveIndex_ < y->liveIndex_; });
    r.serving.insert(at, b);
  }
  r.asked.resize(kept);
}

// Serves requests whose index lies below limit, in live_ order, moving position along. New
// requests are taken in on every turn, since the call just made may have asked for more.
void Scene::ServeRequests(Requests& r, int limit, int& position) {
  for (;;) {
    if (!r.asked.empty()) TakeRequests(r, position);
    if (r.served == r.serving.size()) {
      // Requests held over for the next frame keep the flag set, so that the next pass looks at
      // them.
      r.active = !r.asked.empty();
      return;
    }
    Behaviour* b = r.serving[r.served];
    if (b->liveIndex_ >= limit) return;
    // Counted as served before the call, so that DropRequests leaves this entry alone if the
    // behaviour is disabled by its own callback.
    ++r.served;
    // Moved up to this behaviour's own index, so a request it puts back or makes anew counts as
    // passed and waits a frame; otherwise this loop could go on forever.
    position = b->liveIndex_;
    if (!b->started_) {  // enabled too late for this frame's Start: its turn comes next frame
      r.asked.push_back(b);
      continue;
    }
    // Cleared before the call, so that the callback can ask again for the next frame.
    b->requested_ &= static_cast<uint8_t>(~r.bit);
    Dispatch(b, r.method, [b, call = r.call] { (b->*call)(); });
  }
}

// Calls one per-frame method on the started live behaviours in live_ order. The view avoids
// walking those without the callback, and requests are merged in by index: with view indices 2 and
// 6, a request from index 4 is served between them.
template <void (Behaviour::*call)()>
void Scene::RunPass(PassView& view, uint8_t flag, const char* method, Requests* requests) {
  // Same order and the same behaviours as a walk over live_ up to its size now: the view holds the
  // indices of those whose type has the callback. Behaviours disabled meanwhile read null, those enabled
  // during the pass come after the end, and the indices hold still until CompactLive, which waits for
  // the pass to end.
  if (view.dirty && iterating_ == 0) {
    view.indices.clear();
    for (size_t i = 0; i < live_.size(); ++i)
      if (live_[i] && (live_[i]->frameCallbacks_ & flag)) view.indices.push_back(static_cast<uint32_t>(i));
    view.dirty = false;
  }
  ++iterating_;
  if (view.dirty) {  // a pass run from inside another while the view is out of date
    // The size is fixed up front, so behaviours enabled during the pass are not reached by it.
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
      Behaviour* b = live_[i];
      if (b && b->started_ && (b->frameCallbacks_ & flag)) Dispatch(b, method, [b] { (b->*call)(); });
    }
  } else if (!requests || iterating_ > 1) {  // nothing asked for in this kind of pass, or one run from inside another
    // A nested pass leaves requests alone: the served count and the position belong to the outer
    // pass.
    const size_t n = view.indices.size();
    for (size_t k = 0; k < n; ++k) {
      Behaviour* b = live_[view.indices[k]];
      if (b && b->started_) Dispatch(b, method, [b] { (b->*call)(); });
    }
  } else {
    // Asked-for calls are served at their behaviours' places among the others, also those asked for
    // during the pass while their place is still ahead.
    Requests* r = requests;
    auto pending = [r] { return r->active; };
    int position = -1;
    const size_t n = view.indices.size();
    for (size_t k = 0; k < n; ++k) {
      const int index = static_cast<int>(view.indices[k]);
      if (pending()) ServeRequests(*r, index, position);
      position = index;
      Behaviour* b = live_[index];
      if (b && b->started_) Dispatch(b, method, [b] { (b->*call)(); });
    }
    // Serves what lies behind the last entry of the view, or everything when the view is empty.
    if (pending()) ServeRequests(*r, static_cast<int>(live_.size()), position);
    // Served entries are removed in one go at the end, since served indexes into this list
    // throughout the pass.
    if (r->served > 0) {
      r->serving.erase(r->serving.begin(), r->serving.begin() + static_cast<ptrdiff_t>(r->served));
      r->served = 0;
    }
  }
  --iterating_;
  CompactLive();
}

void Scene::RunFixedUpdate() {
  RunPass<&Behaviour::FixedUpdate>(passViews_[0], CALLS_FIXED_UPDATE, "FixedUpdate", nullptr);
}

// Repeats until no new entries appear, so a behaviour enabled by another's Start is started in the
// same run.
void Scene::RunStartQueue() {
  while (!startQueue_.empty()) {
    std::vector<Ref<Behaviour>> queue;
    // Swapped out first, because Start may add to startQueue_ while this batch is being walked.
    queue.swap(startQueue_);
    for (const Ref<Behaviour>& ref : queue) {
      Behaviour* b = ref.Get();
      // One that is disabled now is dropped from the queue; EnableBehaviour queues it again, as
      // started_ is still false.
      if (!b || !b->live_ || b->started_) continue;
      b->started_ = true;
      Dispatch(b, "Start", [b] { b->Start(); });
    }
  }
}

void Scene::RunUpdate() { RunPass<&Behaviour::Update>(passViews_[1], CALLS_UPDATE, "Update", &updateRequests_); }

void Scene::RunLateUpdate() {
  RunPass<&Behaviour::LateUpdate>(passViews_[2], CALLS_LATE_UPDATE, "LateUpdate", &lateRequests_);
}

void Scene::BroadcastApplicationPause(bool paused) {
  // Holes in live_ become null handles and are skipped. A behaviour disabled by an earlier
  // callback still gets the call, a freed one does not.
  std::vector<Ref<Behaviour>> snapshot(live_.begin(), live_.end());
  for (const Ref<Behaviour>& ref : snapshot)
    if (Behaviour* b = ref.Get()) Dispatch(b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
}

void Scene::BroadcastApplicationQuit() {
  std::vector<Ref<Behaviour>> snapshot(live_.begin(), live_.end());
  for (const Ref<Behaviour>& ref : snapshot)
    if (Behaviour* b = ref.Get()) Dispatch(b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
}

// Only marks and queues; the object stays usable until the flush. The mark also keeps it from
// being queued twice.
void Scene::Destroy(GameObject* object) {
  if (!object || object->destroying_) return;
  object->destroying_ = true;
  destroyQueue_.push_back(object->Id());
}

void Scene::Destroy(Component* component) {
  if (!component) return;
  if (auto* b = dynamic_cast<Behaviour*>(component)) {
    if (b->destroyed_) return;
  }
  // A component may be queued twice. After the first entry frees it, the second id no longer
  // resolves and is skipped.
  destroyQueue_.push_back(component->Id());
}

void Scene::FlushDestroyQueue() {
  // OnDestroy may destroy more; those go in this same flush.
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    // Looked up by id, since an object may already have gone together with its parent.
    Object* o = Object::Resolve(destroyQueue_[i]);
    if (!o) continue;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
      DestroyNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(o)) {
      DestroyComponentNow(*c);
    }
  }
  destroyQueue_.clear();
}

void Scene::DestroyImmediate(GameObject* object) {
  if (object) DestroyNow(*object);
}

// Runs OnDestroy for the whole subtree, parent before children, without freeing anything, so
// callbacks can still read the rest of the tree. The destroyed_ mark gives each behaviour one call
// at most, and those never woken get none.
void Scene::CallOnDestroy(GameObject& object) {
  for (const Ref<Component>& ref : SnapshotComponents(object)) {
    auto* b = dynamic_cast<Behaviour*>(ref.Get());
    if (!b || b->destroyed_) continue;
    b->destroyed_ = true;
    if (b->awoken_) Dispatch(b, "OnDestroy", [b] { b->OnDestroy(); });
  }
  for (const Ref<GameObject>& child : Snapshot(object.children_))
    if (GameObject* c = child.Get()) CallOnDestroy(*c);
}

void Scene::NotifyDestroyed(const Object& object) {
  if (destroyListeners_.empty()) return;
  // Works on a copy, because a listener may add or remove listeners. One removed during the round
  // is still called in it.
  auto listeners = destroyListeners_;
  for (auto& [id, fn] : listeners) fn(object);
}

namespace {
void NotifyTree(GameObject& object, const std::function<void(const Object&)>& notify) {
  for (const auto& c : object.components()) notify(*c);
  notify(object);
  for (const auto& child : object.children()) NotifyTree(*child, notify);
}
}  // namespace

// Deactivates, runs OnDestroy, tells the listeners and then frees, in that order. The handle is
// checked after each round of callbacks, as they may have destroyed this very object.
void Scene::DestroyNow(GameObject& object) {
  Ref<GameObject> ref(&object);
  object.destroying_ = true;
  if (object.activeInHierarchy_) {
    // Everything below goes inactive first: OnDisable, routines stopped.
    object.activeSelf_ = false;
    RefreshActive(object);
  }
  if (!ref.Get()) return;
  CallOnDestroy(object);
  if (!ref.Get()) return;
  NotifyTree(object, [this](const Object& o) { NotifyDestroyed(o); });
  std::vector<std::unique_ptr<GameObject>>& owner = object.parent_ ? object.parent_->children_ : roots_;
  auto it = std::find_if(owner.begin(), owner.end(), [&](auto& p) { return p.get() == &object; });
  if (it == owner.end()) return;
  // Taken out of its list first, so the list no longer holds the object while its destructor runs.
  std::unique_ptr<GameObject> doomed = std::move(*it);
  owner.erase(it);
  doomed.reset();
}

// Frees every root in three rounds per pass: deactivate all, run OnDestroy on all, then free. A
// root's callbacks can therefore still reach the other roots of that pass. The newest roots go
// first.
void Scene::Clear() {
  destroyQueue_.clear();  // everything queued is freed below anyway
  // A pass frees the roots it began with; roots made by its callbacks are the next pass's. Callbacks that
  // make new roots every time would never let the scene empty.
  constexpr int MAX_PASSES = 16;
  for (int pass = 0; !roots_.empty(); ++pass) {
    if (pass == MAX_PASSES) {
      Log::Error("Scene::Clear: OnDisable or OnDestroy keeps creating new root objects (roots left: " +
                 std::to_string(roots_.size()) + "). Create nothing there while a scene is cleared.");
      break;
    }
    std::vector<Ref<GameObject>> doomed = Snapshot(roots_);
    std::reverse(doomed.begin(), doomed.end());
    for (const Ref<GameObject>& ref : doomed) {
      GameObject* object = ref.Get();
      if (!object) continue;
      object->destroying_ = true;
      if (object->activeInHierarchy_) {
        object->activeSelf_ = false;
        RefreshActive(*object);
      }
    }
    for (const Ref<GameObject>& ref : doomed)
      if (GameObject* object = ref.Get()) CallOnDestroy(*object);
    // Every callback of these trees has run: DestroyNow is left to tell the listeners and free.
    for (const Ref<GameObject>& ref : doomed)
      if (GameObject* object = ref.Get()) DestroyNow(*object);
  }
  // Drops ids that callbacks queued during the passes.
  destroyQueue_.clear();
}

void Scene::DestroyComponentNow(Component& component) {
  GameObject* go = component.gameObject();
  if (auto* b = dynamic_cast<Behaviour*>(&component)) {
    routines_.StopAll(b);
    // Does nothing when already disabled; routines are stopped separately above because a disabled
    // behaviour may still have some.
    DisableBehaviour(*b);
    if (!b->destroyed_) {
      b->destroyed_ = true;
      if (b->awoken_) Dispatch(b, "OnDestroy", [b] { b->OnDestroy(); });
    }
  }
  NotifyDestroyed(component);
  if (!go) return;
  auto& list = go->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &component; });
  if (it != list.end()) {
    list.erase(it);
    // The new stamp tells siblings that cached a lookup to search again.
    go->ComponentsChanged();
  }
}

int Scene::AddDestroyListener(std::function<void(const Object&)> listener) {
  int id = nextListenerId_++;
  destroyListeners_.emplace_back(id, std::move(listener));
  return id;
}

void Scene::RemoveDestroyListener(int id) {
  destroyListeners_.erase(std::remove_if(destroyListeners_.begin(), destroyListeners_.end(),
                                         [id](auto& p) { return p.first == id; }),
                          destroyListeners_.end());
}

// Depth-first search by exact name through active objects. An inactive object's whole subtree can
// be skipped, since nothing below it is active.
GameObject* Scene::Find(const std::string& name) const {
  std::function<GameObject*(GameObject&)> walk = [&](GameObject& o) -> GameObject* {
    if (!o.activeInHierarchy_) return nullptr;
    if (o.name == name) return &o;
    for (const auto& c : o.children_)
      if (GameObject* f = walk(*c)) return f;
    return nullptr;
  };
  for (const auto& r : roots_)
    if (GameObject* f = walk(*r)) return f;
  return nullptr;
}

GameObject* Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays) {
  // A root copy joins the template's game: never whichever game happens to be current.
  Scene* scene = parent ? parent->scene() : original.scene();
  if (!scene) {
    Log::Error("Instantiate: neither the parent nor the template is in a scene; use Scene::Instantiate");
    return nullptr;
  }
  return scene->Instantiate(original, parent, worldPositionStays);
}

// Passes the request to the object's own scene, not the bound one. Null or an object outside any
// scene is ignored.
void Destroy(GameObject* object) {
  if (object && object->scene()) object->scene()->Destroy(object);
}

void Destroy(Component* component) {
  if (component && component->gameObject() && component->gameObject()->scene())
    component->gameObject()->scene()->Destroy(component);
}

}  // namespace vn
