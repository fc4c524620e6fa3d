#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace vn {

class Texture;

/// Which PNG pictures stay decoded: a picture is decoded when a frame first draws it, shared by every draw
/// while it is shown, and dropped back to its PNG bytes once it has gone EVICT_AFTER_FRAMES frames unseen.
/// Main thread (the one that renders).
class TextureResidency {
 public:
  /// About five seconds at 60 frames a second: a screen shown again soon does not decode again.
  static constexpr uint64_t EVICT_AFTER_FRAMES = 300;

  /// Decodes `texture` when needed and counts it drawn this frame.
  void Use(const std::shared_ptr<const Texture>& texture);
  /// Ends the frame: evicts the pictures not drawn for EVICT_AFTER_FRAMES frames, forgets destroyed ones.
  void EndFrame();
  /// Pictures this object holds decoded.
  size_t DecodedCount() const { return seen_.size(); }

 private:
  struct Seen {
    std::weak_ptr<const Texture> texture;
    uint64_t frame = 0;
  };
  std::unordered_map<const Texture*, Seen> seen_;
  uint64_t frame_ = 0;
};

}  // namespace vn
