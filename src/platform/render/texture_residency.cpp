#include "platform/render/texture_residency.h"

#include "platform/render/texture.h"

namespace vn {

void TextureResidency::Use(const std::shared_ptr<const Texture>& texture) {
  if (!texture || !texture->IsCompressed()) return;  // pictures made in code have nothing to go back to
  texture->pixels();
  Seen& seen = seen_[texture.get()];
  // A new picture at a freed one's address replaces the stale entry.
  if (seen.texture.owner_before(texture) || texture.owner_before(seen.texture)) seen.texture = texture;
  seen.frame = frame_;
}

void TextureResidency::EndFrame() {
  for (auto it = seen_.begin(); it != seen_.end();) {
    auto texture = it->second.texture.lock();
    if (!texture) {
      it = seen_.erase(it);
    } else if (frame_ - it->second.frame >= EVICT_AFTER_FRAMES) {
      texture->Evict();
      it = seen_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace vn
