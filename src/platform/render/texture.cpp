/*
 * Holds RGBA pictures that either own their pixels or keep PNG bytes and decode them on demand
 * through libpng. Loading checks only the header and stores the bytes; the first pixel read runs
 * Decode, Evict returns to the bytes, and the first write goes through Own, which gives the bytes
 * up for good. Decode and Evict are const because they change only the mutable cache, so reading a
 * const picture can still allocate and decode.
 */
#include "platform/render/texture.h"

#include <png.h>

#include <cstring>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/outside_text.h"
#include "platform/storage/atomic_file.h"

namespace vn {

namespace {

constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Beyond this the picture is not one of ours; refusing it keeps a bad header from asking for gigabytes.
constexpr int MAX_SIDE = 16384;
// Pictures the game ships are far below; a PNG file larger than this is refused unread.
constexpr uint64_t MAX_PNG_FILE_BYTES = 64ull << 20;

// PNG integers are stored most significant byte first. Widening before the shift keeps a top byte
// of 0x80 or more from overflowing a signed int.
uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Into `out` (width * height * 4 bytes); false and `why` set when the data does not decode to that size.
bool DecodeRgba(const std::vector<uint8_t>& bytes, int width, int height, std::vector<uint8_t>& out,
                std::string& why) {
  png_image image;
  // libpng's simplified API requires a zeroed struct with the version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    why = std::string("not a readable PNG (") + image.message + ")";
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  // `out` is sized from the caller's width and height, so libpng must agree with them before it
  // writes there.
  if (static_cast<int64_t>(image.width) != width || static_cast<int64_t>(image.height) != height) {
    // A read that has begun holds libpng state, which must be released when leaving before the
    // finish call.
    png_image_free(&image);
    why = "its size is not the one its header gave";
    return false;
  }
  out.assign(static_cast<size_t>(width) * height * 4, 0);
  // Row stride 0 means tightly packed rows, matching the width * 4 step that Row uses.
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
    why = std::string("PNG decode failed (") + image.message + ")";
    png_image_free(&image);
    out.clear();
    return false;
  }
  return true;
}

}  // namespace

Texture::Texture(int width, int height, std::string textureName)
    : name(std::move(textureName)),
      width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0) {}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, std::string textureName)
    : name(std::move(textureName)), width_(width), height_(height), pixels_(std::move(rgba)) {
  // The sign tests come first because a negative side cast to size_t would become a huge value.
  if (width_ < 0 || height_ < 0 || pixels_.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
    Log::Warning("Texture: " + std::to_string(pixels_.size()) + " bytes do not fill " + std::to_string(width) + " x " +
                 std::to_string(height) + " RGBA pixels; the picture is left empty");
    width_ = height_ = 0;
    pixels_.clear();
  }
}

Color Texture::GetPixel(int x, int y) const {
  // A PNG that failed to decode keeps its width and height but has no pixels, so the bounds test
  // alone is not enough.
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels().empty()) return Color::Clear();
  const uint8_t* p = Row(y) + x * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
  // The bounds are tested before pixels() is called, so a write outside the image does not make a
  // PNG picture give up its bytes.
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels().empty()) return;
  // ToRGBA8 packs red in the top byte, so shifting by 24, 16, 8 and 0 gives the R, G, B, A memory
  // order whatever the machine's byte order.
  uint32_t v = c.ToRGBA8();
  uint8_t* p = Row(y) + x * 4;
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

void Texture::Fill(Color c) {
  uint32_t v = c.ToRGBA8();
  uint8_t px[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                   static_cast<uint8_t>(v)};
  std::vector<uint8_t>& out = pixels();
  for (size_t i = 0; i < out.size(); i += 4) std::memcpy(&out[i], px, 4);
}

void Texture::Decode() const {
  // Set even when decoding fails, or each read would try again. failed_ outlasts Evict, so later
  // calls return here without another warning.
  decoded_ = true;
  if (failed_) return;
  std::string why;
  if (!DecodeRgba(*png_, width_, height_, pixels_, why)) {
    failed_ = true;  // logged once; the picture draws as nothing from now on
    Log::Warning("Cannot decode picture " + QuoteForLog(name) + ": " + why);
  }
}

// Decodes before releasing the bytes, so a partial edit keeps the rest of the picture. If decoding
// failed, the writer gets a transparent black image of the header's size. Copies sharing the bytes
// keep theirs.
void Texture::Own() {
  if (!decoded_) Decode();
  png_.reset();
  if (pixels_.empty()) pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
}

void Texture::Evict() const {
  // Without PNG bytes the pixels could not be rebuilt, so such pictures are left alone.
  if (!png_ || !decoded_) return;
  decoded_ = false;
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<uint8_t>().swap(pixels_);
}

bool Texture::ReadPngSize(const uint8_t* header, size_t size, int& width, int& height) {
  // signature (8) + chunk length (4) + "IHDR" (4) + width (4) + height (4)
  if (size < 24 || std::memcmp(header, PNG_SIGNATURE, 8) != 0) return false;
  // IHDR must come first and is 13 bytes long; width then sits at offset 16 and height at 20,
  // which is why 24 bytes are enough.
  if (BigEndian32(header + 8) != 13 || std::memcmp(header + 12, "IHDR", 4) != 0) return false;
  const uint32_t w = BigEndian32(header + 16), h = BigEndian32(header + 20);
  if (w == 0 || h == 0 || w > static_cast<uint32_t>(MAX_SIDE) || h > static_cast<uint32_t>(MAX_SIDE)) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

std::shared_ptr<Texture> Texture::FromPng(std::vector<uint8_t> bytes, std::string name, std::string* error) {
  int w = 0, h = 0;
  if (!ReadPngSize(bytes.data(), bytes.size(), w, h)) {
    if (error) *error = "not a PNG file (or its size is out of range)";
    return nullptr;
  }
  auto tex = std::make_shared<Texture>();
  tex->name = std::move(name);
  tex->width_ = w;
  tex->height_ = h;
  // decoded_ stays false, so corrupt image data behind a good header shows up only at the first
  // pixel read, not as an error here.
  tex->png_ = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  return tex;
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path, std::string* error) {
  std::string text;
  std::string why;
  if (!AtomicFile::ReadFile(path, text, &why, MAX_PNG_FILE_BYTES)) {
    if (error) *error = "cannot open '" + path + "': " + why;
    return nullptr;
  }
  // The picture is named after the file without folder or extension: "art/hero.png" becomes
  // "hero".
  auto tex = FromPng(std::vector<uint8_t>(text.begin(), text.end()), std::filesystem::path(path).stem().string(), &why);
  if (!tex && error) *error = "'" + path + "': " + why;
  return tex;
}

std::shared_ptr<Texture> Texture::DecodePng(const std::vector<uint8_t>& bytes, std::string* error) {
  int w = 0, h = 0;
  if (!ReadPngSize(bytes.data(), bytes.size(), w, h)) {
    if (error) *error = "not a readable PNG (or its size is out of range)";
    return nullptr;
  }
  std::vector<uint8_t> rgba;
  std::string why;
  if (!DecodeRgba(bytes, w, h, rgba, why)) {
    if (error) *error = why;
    return nullptr;
  }
  // The result owns its pixels and keeps no PNG bytes, so Evict does nothing to it.
  return std::make_shared<Texture>(w, h, std::move(rgba));
}

std::vector<uint8_t> Texture::EncodePng() const {
  std::vector<uint8_t> out;
  // Calling pixels() here also decodes a PNG picture, which lets the calls below read pixels_
  // directly.
  if (!IsValid() || pixels().empty()) return out;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_);
  image.height = static_cast<png_uint_32>(height_);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // The first pass only measures the output; the second fills the buffer and sets `size` to the
  // bytes written, to which the buffer is then trimmed.
  if (!png_image_write_get_memory_size(image, size, 0, pixels_.data(), 0, nullptr)) return out;
  out.resize(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels_.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

bool Texture::SavePng(const std::string& path, std::string* error) const {
  std::vector<uint8_t> bytes = EncodePng();
  // An encoding failure also arrives as an empty vector, so no file is written in either case.
  if (bytes.empty()) {
    if (error) *error = "nothing to write (empty image) as " + path;
    return false;
  }
  return AtomicFile::WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                 error);
}

}  // namespace vn
