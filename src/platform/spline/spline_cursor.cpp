/*
 * Keeps two lists in step: attached_, the objects to move, and watched_, the raw transform
 * pointers this cursor is registered with. Changes to the attached objects either rebuild the
 * watches at once or clear watchesInSync_, which makes the next BeginWrites rebuild them.
 * Transform notices come back through WatchedChanged, so the derived cursor decides when to place
 * again.
 */
#include "platform/spline/spline_cursor.h"

#include <algorithm>

#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"

namespace vn {

void SplineCursor::Reflect(FieldTable<SplineCursor>& f) { f.Field("attached", &SplineCursor::attached_); }
VN_DEFINE_COMPONENT(SplineCursor)

SplineCursor::~SplineCursor() { UnwatchAll(); }

void SplineCursor::Attach(GameObject* object) {
  if (!object) return;
  if (std::find(attached_.begin(), attached_.end(), Ref<GameObject>(object)) == attached_.end()) {
    attached_.emplace_back(object);
    // Refresh reaches BeginWrites when it places objects, and the new transform is picked up
    // there.
    watchesInSync_ = false;
  }
  Refresh();
}

void SplineCursor::Detach(GameObject* object) {
  Ref<GameObject> ref(object);
  attached_.erase(std::remove(attached_.begin(), attached_.end(), ref), attached_.end());
  SyncWatches();
}

void SplineCursor::DetachAll() {
  attached_.clear();
  SyncWatches();
}

void SplineCursor::SyncAttached() {
  attached_.erase(std::remove(attached_.begin(), attached_.end(), nullptr), attached_.end());
  SyncWatches();
}

void SplineCursor::SyncWatches() {
  // watched_ is our own transform, then one per attached object in order; mostly it already is.
  GameObject* self = gameObject();
  // With two attached objects, watched_ must hold three entries, ours first.
  bool same = self && watched_.size() == attached_.size() + 1 && watched_[0] == &self->transform;
  for (size_t i = 0; same && i < attached_.size(); ++i) {
    const GameObject* go = attached_[i].Get();
    same = go && watched_[i + 1] == &go->transform;
  }
  if (!same) {
    UnwatchAll();
    if (!self) return;
    watched_.push_back(&self->transform);
    for (const Ref<GameObject>& ref : attached_)
      if (GameObject* go = ref.Get()) watched_.push_back(&go->transform);
    for (Transform* t : watched_) t->AddWatcher(this);
  }
  // A dead reference was skipped above, so the sizes differ and the next BeginWrites drops it
  // through SyncAttached.
  watchesInSync_ = watched_.size() == attached_.size() + 1;
}

void SplineCursor::UnwatchAll() {
  for (Transform* t : watched_) t->RemoveWatcher(this);
  watched_.clear();
  watchesInSync_ = false;
}

void SplineCursor::TransformChanged(const Transform& changed) {
  // Our own transform still gets through during writes, since moving the line moves the placement.
  if (writing_ && &changed != &transform()) return;  // our own writes
  WatchedChanged();
}

void SplineCursor::TransformGone(const Transform& gone) {
  watched_.erase(std::remove(watched_.begin(), watched_.end(), &gone), watched_.end());
  watchesInSync_ = false;
  WatchedChanged();
}

}  // namespace vn
