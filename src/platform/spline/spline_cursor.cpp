/*
 * Keeps the list of objects a cursor moves and a note of each one's last write, so that an
 * unchanged placement can be recognised. A placement runs BeginWrites, then Wrote once per object
 * in list order, then EndWrites; StillWritten later compares those notes with the present
 * transforms. Detaching drops the notes.
 */
#include "platform/spline/spline_cursor.h"

#include <algorithm>

#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"

namespace vn {

void SplineCursor::Reflect(FieldTable<SplineCursor>& f) { f.Field("attached", &SplineCursor::attached_); }
VN_DEFINE_COMPONENT(SplineCursor)

void SplineCursor::Attach(GameObject* object) {
  if (!object) return;
  if (std::find(attached_.begin(), attached_.end(), Ref<GameObject>(object)) == attached_.end())
    attached_.emplace_back(object);
  Refresh();
}

void SplineCursor::Detach(GameObject* object) {
  Ref<GameObject> ref(object);
  attached_.erase(std::remove(attached_.begin(), attached_.end(), ref), attached_.end());
  Forget();
}

void SplineCursor::DetachAll() {
  attached_.clear();
  Forget();
}

void SplineCursor::BeginWrites() {
  // Null entries go first because notes and objects are paired by index; one left in would make
  // EndWrites leave the notes invalid.
  attached_.erase(std::remove(attached_.begin(), attached_.end(), nullptr), attached_.end());
  notes_.objects.clear();
  notes_.valid = false;
}

void SplineCursor::EndWrites() {
  if (notes_.objects.size() != attached_.size()) return;
  for (size_t i = 0; i < attached_.size(); ++i) {
    const GameObject* go = attached_[i].Get();
    if (!go) return;
    notes_.objects[i].localVersion = go->transform.LocalVersion();
  }
  notes_.valid = true;
}

bool SplineCursor::StillWritten(bool rotationOnly) const {
  if (!notes_.valid || notes_.objects.size() != attached_.size()) return false;
  for (size_t i = 0; i < attached_.size(); ++i) {
    const GameObject* go = attached_[i].Get();
    const Written& w = notes_.objects[i];
    if (!go || go->transform.LocalVersion() != w.localVersion) return false;
    const Transform* p = go->transform.parent();
    // An object without a parent compares as 0, so Wrote must have been given 0 for it.
    if ((p ? (rotationOnly ? p->RotationStamp() : p->WorldStamp()) : 0) != w.parentStamp) return false;
  }
  return true;
}

}  // namespace vn
