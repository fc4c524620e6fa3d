#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace vn {

class GameObject;

/// What the two cursor kinds share: the objects they move, and watching those and the line, so that a
/// cursor places again only when something its placement reads from has changed (the line's transform or
/// one above it, the curve, the line's components, an attached object written by someone else).
///
/// Prefab field: "attached" (object paths).
class SplineCursor : public Behaviour, private TransformWatcher {
  VN_ABSTRACT_COMPONENT(SplineCursor, vn::Behaviour)

  SplineCursor() = default;
  SplineCursor(const SplineCursor& other) : Behaviour(other), attached_(other.attached_) {}
  ~SplineCursor() override;

  /// Follows the cursor from now on (placed at once); attaching twice is harmless.
  void Attach(GameObject* object);
  /// Stops following; the object stays where it is.
  void Detach(GameObject* object);
  void DetachAll();
  const std::vector<Ref<GameObject>>& Attached() const { return attached_; }

  void OnEnable() override { WatchedChanged(); }

 protected:
  /// Writes the attached objects where the cursor stands now.
  virtual void Refresh() = 0;
  /// Something the placement reads from changed, not by this cursor's own writes.
  virtual void WatchedChanged() = 0;

  /// Drops destroyed objects, watches our object and every attached one, and holds back what our own
  /// writes to the attached objects would tell us until EndWrites.
  void BeginWrites() {
    if (!watchesInSync_) SyncAttached();
    writing_ = true;
  }
  void EndWrites() { writing_ = false; }
  /// The transforms of the attached objects, in order, between BeginWrites and EndWrites: every one alive
  /// (a watched transform tells us when it goes), so writes need no handle lookups.
  Transform* const* AttachedBegin() const { return watched_.empty() ? nullptr : watched_.data() + 1; }
  Transform* const* AttachedEnd() const { return watched_.empty() ? nullptr : watched_.data() + watched_.size(); }
  static void HoldWrites(SplineCursor& cursor, bool on) { cursor.writing_ = on; }
  /// What the attached transforms know us as: a write passing it is not told back to us.
  const TransformWatcher* Watcher() const { return this; }

  std::vector<Ref<GameObject>> attached_;

 private:
  void TransformChanged(const Transform& changed) override;
  void TransformGone(const Transform& gone) override;
  /// Watches exactly our object's transform and those of the attached objects.
  void SyncWatches();
  void SyncAttached();  // drops the attached objects gone, then SyncWatches
  void UnwatchAll();

  // What is watched now: a copy (another object) starts watching nothing.
  std::vector<Transform*> watched_;
  bool watchesInSync_ = false;  // watched_ is our transform and the attached ones', all alive
  bool writing_ = false;
};

}  // namespace vn
