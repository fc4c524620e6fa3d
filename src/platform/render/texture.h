#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace vn {

/// The one picture type: an RGBA8 image, rows top to bottom, 4 bytes per pixel, straight (not premultiplied)
/// alpha. Made in code (a render target, a generated disc) it owns its pixels. Loaded from PNG it keeps the
/// file's bytes, knows its size from the header, decodes on the first read of its pixels and may drop them
/// again (Evict) to be decoded anew when next read. Main thread only.
class Texture {
 public:
  Texture() = default;
  /// Transparent black.
  Texture(int width, int height, std::string name = {});
  /// `rgba` must hold width * height * 4 bytes; otherwise the picture is left empty with a warning.
  Texture(int width, int height, std::vector<uint8_t> rgba, std::string name = {});

  int width() const { return width_; }
  int height() const { return height_; }
  bool IsValid() const { return width_ > 0 && height_ > 0; }
  std::string name;

  /// Writing makes the picture its own: it no longer keeps (or goes back to) its PNG bytes.
  std::vector<uint8_t>& pixels() {
    if (png_) Own();
    return pixels_;
  }
  /// Decoded now when needed. Empty when a PNG's data does not decode (logged once).
  const std::vector<uint8_t>& pixels() const {
    if (png_ && !decoded_) Decode();
    return pixels_;
  }
  uint8_t* Row(int y) { return pixels().data() + static_cast<size_t>(y) * width_ * 4; }
  const uint8_t* Row(int y) const { return pixels().data() + static_cast<size_t>(y) * width_ * 4; }

  /// Pixel (x, y) with y = 0 the top row; transparent black outside the image.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  void Fill(Color c);

  /// True when the pixels can be read without decoding (and are there).
  bool HasPixels() const { return (!png_ || decoded_) && !pixels_.empty(); }
  /// True for a picture held as PNG bytes, which Evict can shrink back to them.
  bool IsCompressed() const { return png_ != nullptr; }
  bool IsDecoded() const { return !png_ || decoded_; }
  /// Drops the decoded pixels of a PNG picture; the next read decodes them again. Nothing for others.
  void Evict() const;

  /// Keeps the file's bytes; the size comes from its header and the pixels are decoded when first read.
  /// Null and `error` set when the file is missing or does not start as a PNG.
  static std::shared_ptr<Texture> LoadPng(const std::string& path, std::string* error = nullptr);
  /// As LoadPng, over bytes already in memory.
  static std::shared_ptr<Texture> FromPng(std::vector<uint8_t> bytes, std::string name, std::string* error = nullptr);
  /// Decodes now (any bit depth or colour type becomes RGBA8). Null and `error` set on failure.
  static std::shared_ptr<Texture> DecodePng(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
  /// Width and height from the PNG signature and IHDR chunk; false when `header` is not a PNG start.
  static bool ReadPngSize(const uint8_t* header, size_t size, int& width, int& height);
  /// Writes the image as PNG through a temporary file renamed into place; false and `error` set on failure.
  bool SavePng(const std::string& path, std::string* error = nullptr) const;
  std::vector<uint8_t> EncodePng() const;

 private:
  void Decode() const;
  void Own();

  int width_ = 0, height_ = 0;
  mutable std::vector<uint8_t> pixels_;
  std::shared_ptr<const std::vector<uint8_t>> png_;  // shared by copies; pixels are not
  mutable bool decoded_ = false;
  mutable bool failed_ = false;
};

}  // namespace vn
