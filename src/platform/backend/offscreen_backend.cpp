/*
 * Draws each presented list in software into a single image, overwriting the previous frame, which
 * can then be saved as PNG.
 */
#include "platform/backend/offscreen_backend.h"

#include "platform/render/draw_list.h"

namespace vn {

// Zero or negative sizes become 1, so the reported target is never empty.
OffscreenBackend::OffscreenBackend(int width, int height, IGlyphProvider* glyphs)
    : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1), rasterizer_(glyphs) {}

void OffscreenBackend::Present(const DrawList& list) {
  rasterizer_.Render(list, frame_);
  ++presented_;
}

bool OffscreenBackend::SaveFrame(const std::string& path, std::string* error) const {
  if (!frame_.IsValid()) {
    if (error) *error = "no frame has been rendered yet";
    return false;
  }
  return frame_.SavePng(path, error);
}

}  // namespace vn
