#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vn {

/// A picture. Loaded from a PNG file, its size comes from the header alone; the pixels are decoded on
/// the first call to Pixels(). Main thread only.
class Image {
 public:
  Image() = default;
  /// Pixels are RGBA, 8 bits a channel, rows top to bottom.
  Image(int width, int height, std::vector<uint8_t> rgba);

  /// Null (and a warning) when the file is missing or is not a PNG.
  static std::shared_ptr<Image> FromPngFile(const std::string& file);
  /// Width and height from the PNG signature and IHDR chunk; false when `header` is not a PNG start.
  static bool ReadPngSize(const uint8_t* header, size_t size, int& width, int& height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& File() const { return file_; }
  /// width * height * 4 bytes; empty when decoding failed (logged once).
  const std::vector<uint8_t>& Pixels() const;

  /// Through AtomicFile, as every file the game writes.
  bool SavePng(const std::string& file, std::string* error = nullptr) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::string file_;
  mutable std::vector<uint8_t> pixels_;
  mutable bool decoded_ = false;
};

}  // namespace vn
