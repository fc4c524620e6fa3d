#include "platform/audio/clip_prefetch.h"

#include <algorithm>
#include <atomic>

namespace vn {

namespace {
/// Decodes running at once: each holds the source's float PCM and its conversion besides the result, so a
/// twelve-track song decoded all at once would need several times the song's own memory for a moment.
constexpr size_t DECODE_WORKERS = 2;
}  // namespace

void ClipPrefetch::Hold(const std::vector<std::shared_ptr<AudioClip>>& clips) {
  Clear();
  auto queue = std::make_shared<std::vector<std::shared_ptr<AudioClip>>>();
  for (const auto& clip : clips)
    if (clip && clip->IsCompressed()) queue->push_back(clip);
  if (queue->empty()) return;
  auto next = std::make_shared<std::atomic<size_t>>(0);
  const size_t workers = std::min(DECODE_WORKERS, queue->size());
  for (size_t w = 0; w < workers; ++w) {
    // Each worker takes the next clip not yet taken; what it returns keeps the decoded samples alive, which is
    // what makes each clip's next Samples() free.
    pending_.push_back(std::async(std::launch::async, [queue, next] {
      std::vector<std::shared_ptr<const ClipSamples>> held;
      for (size_t i = (*next)++; i < queue->size(); i = (*next)++) held.push_back((*queue)[i]->Samples());
      return held;
    }));
  }
  count_ = queue->size();
}

void ClipPrefetch::Clear() {
  for (auto& decode : pending_)
    if (decode.valid()) decode.wait();
  pending_.clear();
  count_ = 0;
}

}  // namespace vn
