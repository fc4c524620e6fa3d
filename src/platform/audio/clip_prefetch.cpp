#include "platform/audio/clip_prefetch.h"

namespace vn {

void ClipPrefetch::Hold(const std::vector<std::shared_ptr<AudioClip>>& clips) {
  Clear();
  for (const auto& clip : clips) {
    if (!clip || !clip->IsCompressed()) continue;
    // The future keeps the decoded samples alive, which is what makes the clip's next Samples() free.
    pending_.push_back(std::async(std::launch::async, [clip] { return clip->Samples(); }));
  }
}

void ClipPrefetch::Clear() {
  for (auto& decode : pending_)
    if (decode.valid()) decode.wait();
  pending_.clear();
}

}  // namespace vn
