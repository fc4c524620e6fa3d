#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/object.h"

namespace vn {

class GameObject;

/// What the two cursor kinds share: the objects they move and a note of each as last written (its local
/// version and its parent's stamp), so that a frame in which nothing changed costs a few integer compares.
///
/// Prefab field: "attached" (object paths).
class SplineCursor : public Behaviour {
  VN_ABSTRACT_COMPONENT(SplineCursor, vn::Behaviour)

  /// Follows the cursor from now on (placed at once); attaching twice is harmless.
  void Attach(GameObject* object);
  /// Stops following; the object stays where it is.
  void Detach(GameObject* object);
  void DetachAll();
  const std::vector<Ref<GameObject>>& Attached() const { return attached_; }

 protected:
  /// Writes the attached objects where the cursor stands now.
  virtual void Refresh() = 0;

  /// Drops destroyed objects and starts a new set of notes; then one Wrote per attached object, in order.
  void BeginWrites();
  void Wrote(uint64_t parentStamp) { notes_.objects.push_back({0, parentStamp}); }
  /// Takes the local versions once every write of the placement (both cursor kinds) is done.
  void EndWrites();
  void Forget() { notes_.valid = false; }
  /// Whether every attached object still holds what was written, its parent unchanged: the parent's
  /// RotationStamp when `rotationOnly`, else its WorldStamp.
  bool StillWritten(bool rotationOnly) const;

  std::vector<Ref<GameObject>> attached_;

 private:
  struct Written {
    uint32_t localVersion;
    uint64_t parentStamp;
  };
  // A copy (another object) starts without notes.
  struct Notes {
    std::vector<Written> objects;
    bool valid = false;
    Notes() = default;
    Notes(const Notes&) {}
    Notes& operator=(const Notes&) {
      valid = false;
      return *this;
    }
  };
  Notes notes_;
};

}  // namespace vn
