#pragma once
#include <future>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace vn {

/// Decodes compressed clips ahead on two worker threads and keeps them decoded while it holds them, so that a
/// song started later (a level's first tap) finds its tracks ready instead of waiting for them.
class ClipPrefetch {
 public:
  ClipPrefetch() = default;
  ~ClipPrefetch() { Clear(); }
  ClipPrefetch(const ClipPrefetch&) = delete;
  ClipPrefetch& operator=(const ClipPrefetch&) = delete;

  /// Replaces what is held by `clips` (decoding starts at once; short clips are decoded already).
  void Hold(const std::vector<std::shared_ptr<AudioClip>>& clips);
  /// Lets go of the clips (waits for a decode still running). Their samples go once no voice plays them.
  void Clear();
  /// Clips held, decoded or on their way.
  size_t Count() const { return count_; }

 private:
  std::vector<std::future<std::vector<std::shared_ptr<const ClipSamples>>>> pending_;
  size_t count_ = 0;
};

}  // namespace vn
