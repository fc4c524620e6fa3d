/*
 * Stores one shared glyph provider pointer, null until set; nothing here deletes it.
 */
#include "platform/render/glyph_provider.h"

namespace vn {

namespace {
IGlyphProvider* currentProvider = nullptr;
}

IGlyphProvider* IGlyphProvider::Current() { return currentProvider; }
void IGlyphProvider::SetCurrent(IGlyphProvider* provider) { currentProvider = provider; }

}  // namespace vn
