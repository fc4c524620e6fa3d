#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace vn {

class GameObject;
class Transform;

/// Told when a watched transform may have moved in the world: one of its local values was set, an ancestor's
/// was, its parent changed, or its object said so (its components or its curve changed). Told again for a
/// change above it only once the parent's world matrix has been read since the last telling, so a watcher
/// acting on a change reads the parent's world (as placing an object under it does anyway). Called inside
/// the write: note it and act later.
class TransformWatcher {
 public:
  virtual void TransformChanged(const Transform& changed) = 0;
  /// `gone` is being destroyed: forget it.
  virtual void TransformGone(const Transform& gone) = 0;

 protected:
  ~TransformWatcher() = default;
};

/// Position, rotation and scale of a GameObject relative to its parent. The world values are cached and
/// kept current by dirty flags: setting a local value (or moving the object in the tree) marks it and its
/// descendants, and the next read rebuilds only what was marked.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const { return parent_; }

  const Vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 position) {
    localPosition_ = position;
    ++localVersion_;
    MarkMoved(nullptr);
  }
  /// A write by `writer`, which is not told of it (the watchers below still are).
  void SetLocalPosition(Vec3 position, const TransformWatcher* writer) {
    localPosition_ = position;
    ++localVersion_;
    MarkMoved(writer);
  }

  /// Watching twice is harmless; a watcher must stop watching before it goes.
  void AddWatcher(TransformWatcher* watcher);
  void RemoveWatcher(TransformWatcher* watcher);
  /// Tells the watchers of this transform alone (not those below) that something of its object changed.
  void TellWatchers() const { TellWatchersBut(nullptr); }
  const Quat& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat rotation) {
    localRotation_ = rotation;
    ++localVersion_;
    MarkReshaped(ROTATION_DIRTY);
  }
  const Vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    ++localVersion_;
    MarkReshaped(0);
  }

  /// Changes with every write of a local value (same value or not): lets a writer see whether someone else
  /// wrote after it.
  uint32_t LocalVersion() const { return localVersion_; }

  Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  /// Product of the scales up the chain (exact without rotated non-uniform parents).
  Vec3 LossyScale() const;

  Mat4 LocalToWorld() const { return World(); }
  Mat4 WorldToLocal() const { return WorldInverse(); }
  Vec3 TransformPoint(Vec3 local) const { return World().MultiplyPoint(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldInverse().MultiplyPoint(world); }
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }

  /// Adds a rotation of `degrees` (Euler) about the local axes.
  void Rotate(Vec3 degrees) { SetLocalRotation((localRotation_ * Quat::Euler(degrees)).Normalized()); }
  void Translate(Vec3 delta) { SetLocalPosition(localPosition_ + delta); }

  /// Changes whenever the world matrix may have changed (this object's local values or any parent's, or its
  /// place in the tree). Never 0, never reused.
  uint64_t WorldStamp() const {
    Update();
    return stamp_;
  }
  /// LocalToWorld() together with WorldStamp(). The reference holds until this transform next changes.
  const Mat4& LocalToWorld(uint64_t& stamp) const {
    Update();
    stamp = stamp_;
    return world_;
  }
  const Mat4& WorldToLocal(uint64_t& stamp) const {
    const Mat4& inverse = WorldInverse();
    stamp = stamp_;
    return inverse;
  }
  /// Like WorldStamp(), for the rotation and scale part of the world matrix alone: it stays while only
  /// translations change (a beat moving along its line).
  uint64_t ShapeStamp() const {
    Update();
    return shapeStamp_;
  }
  /// Whether the world matrix only translates (no turn or scale anywhere up the chain): then a point goes
  /// to the world by adding WorldTranslation(), and back by taking it away (the same numbers as through the
  /// matrices, up to the sign of a zero).
  bool WorldIsTranslation() const {
    Update();
    return translationOnly_;
  }
  Vec3 WorldTranslation() const {
    Update();
    return {world_.m[12], world_.m[13], world_.m[14]};
  }
  /// Like WorldStamp(), for Rotation() alone: it stays while only positions or scales change.
  uint64_t RotationStamp() const {
    UpdateRotation();
    return rotationStamp_;
  }
  /// Rotation() together with RotationStamp().
  const Quat& Rotation(uint64_t& rotationStamp) const {
    UpdateRotation();
    rotationStamp = rotationStamp_;
    return worldRotation_;
  }

 private:
  enum : uint8_t {
    WORLD_DIRTY = 1,     // world_ (and the inverse) to rebuild
    ROTATION_DIRTY = 2,  // worldRotation_ to rebuild
    SHAPE_DIRTY = 4,     // own rotation or scale, or the parent, changed: no translation-only rebuild (not inherited)
    INVERSE_DIRTY = 8,
  };

  void TellWatchersBut(const TransformWatcher* writer) const {
    for (TransformWatcher* w : watchers_)
      if (w != writer) w->TransformChanged(*this);
  }
  void MarkMoved(const TransformWatcher* writer) {
    constexpr uint8_t MOVED = WORLD_DIRTY | INVERSE_DIRTY;
    const bool wasClean = !(dirty_ & WORLD_DIRTY);
    dirty_ |= MOVED;
    TellWatchersBut(writer);  // when already dirty, those below were told when it first went so
    if (wasClean && (allChildrenHave_ & MOVED) != MOVED) MarkChildren(MOVED);
  }
  void MarkReshaped(uint8_t extra) {
    dirty_ |= SHAPE_DIRTY;
    MarkTree(WORLD_DIRTY | INVERSE_DIRTY | extra);
  }
  /// Sets `flags` here and below and tells the watchers. WORLD, ROTATION and INVERSE set on a transform are
  /// set on all its descendants too, so the walk stops where they already are (telling that one's watchers).
  void MarkTree(uint8_t flags);
  /// The part of MarkTree below this transform.
  void MarkChildren(uint8_t flags);
  /// Called by GameObject when the parent changes.
  void ParentChanged();
  void Update() const {
    if (dirty_ & WORLD_DIRTY) Rebuild();
  }
  void CleanedUnder() const {
    if (parent_) parent_->allChildrenHave_ = 0;
  }
  void UpdateRotation() const {
    if (dirty_ & ROTATION_DIRTY) RebuildRotation();
  }
  [[gnu::noinline]] void Rebuild() const;
  [[gnu::noinline]] void RebuildRotation() const;
  const Mat4& World() const {
    Update();
    return world_;
  }
  const Mat4& WorldInverse() const {
    if (dirty_ & (WORLD_DIRTY | INVERSE_DIRTY)) RebuildInverse();
    return inverse_;
  }
  [[gnu::noinline]] void RebuildInverse() const;
  const Quat& WorldRotation() const {
    UpdateRotation();
    return worldRotation_;
  }

  friend class GameObject;
  GameObject* owner_;
  Transform* parent_ = nullptr;  // the transform of owner_->parent(), kept by GameObject
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
  uint32_t localVersion_ = 0;
  mutable uint8_t dirty_ = WORLD_DIRTY | ROTATION_DIRTY | SHAPE_DIRTY | INVERSE_DIRTY;
  mutable uint64_t stamp_ = 0;
  mutable uint64_t rotationStamp_ = 0;
  mutable uint64_t shapeStamp_ = 0;
  mutable bool translationOnly_ = false;  // world_ is a translation alone
  mutable uint64_t builtParentStamp_ = 0;  // the parent's stamp world_ was built on
  // Flags every child is known to have, none of them watched: marking them again can stop here. Cleared
  // when a child is rebuilt, added or watched (a descendant is rebuilt only after its parent, so a child
  // that has a flag has it all the way down).
  mutable uint8_t allChildrenHave_ = 0;
  mutable Mat4 world_;
  mutable Mat4 inverse_;
  mutable Quat worldRotation_;
  std::vector<TransformWatcher*> watchers_;
};

}  // namespace vn
