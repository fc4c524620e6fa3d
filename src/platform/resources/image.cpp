/*
 * Loads PNG pictures in two stages and writes them back out. FromPngFile reads just the first 24
 * bytes to learn the size and remembers the path; Pixels later opens the file again and decodes it
 * once into a cache, while an image built from raw bytes starts out decoded. SavePng goes through
 * Pixels, so saving can trigger that decode. A failed decode leaves the size in place and the
 * pixel buffer empty, so callers have to check the buffer.
 */
#include "platform/resources/image.h"

#include <png.h>

#include <cstring>
#include <fstream>

#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"

namespace vn {
namespace {

constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Beyond this the picture is not one of ours; refusing it keeps a bad header from asking for gigabytes.
constexpr uint64_t MAX_PIXELS = 1ull << 28;

// PNG stores its integers most significant byte first: 00 00 01 00 reads as 256 whatever the host
// byte order.
uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

}  // namespace

Image::Image(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)), decoded_(true) {
  // The signs are tested before the casts, since a negative int would turn into a huge size_t. A 2
  // x 3 image needs exactly 24 bytes.
  if (width_ < 0 || height_ < 0 ||
      pixels_.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
    Log::Warning("Image: " + std::to_string(pixels_.size()) + " bytes do not fill " + std::to_string(width) +
                 " x " + std::to_string(height) + " RGBA pixels; the image is left empty");
    width_ = height_ = 0;
    pixels_.clear();
  }
}

bool Image::ReadPngSize(const uint8_t* header, size_t size, int& width, int& height) {
  // signature (8) + chunk length (4) + "IHDR" (4) + width (4) + height (4)
  if (size < 24 || std::memcmp(header, PNG_SIGNATURE, 8) != 0) return false;
  if (BigEndian32(header + 8) != 13 || std::memcmp(header + 12, "IHDR", 4) != 0) return false;
  uint32_t w = BigEndian32(header + 16), h = BigEndian32(header + 20);
  // The upper bound keeps both casts to int below from going negative. The outputs are written
  // only after every check has passed.
  if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

std::shared_ptr<Image> Image::FromPngFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  uint8_t header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  int w = 0, h = 0;
  // A file shorter than 24 bytes sets the stream's fail state, so the header is parsed only when
  // it was read in full; the same state picks the warning text.
  if (!in || !ReadPngSize(header, static_cast<size_t>(in.gcount()), w, h)) {
    Log::Warning("Cannot load image " + file + ": " + (in ? "not a PNG file" : "missing or too short"));
    return nullptr;
  }
  auto image = std::make_shared<Image>();
  image->width_ = w;
  image->height_ = h;
  image->file_ = file;
  return image;
}

const std::vector<uint8_t>& Image::Pixels() const {
  if (decoded_) return pixels_;
  // Set before any attempt, so a failed decode is neither retried nor logged again on later calls.
  decoded_ = true;
  if (file_.empty()) return pixels_;
  // Widened to 64 bits because the product of two ints can overflow. The limit of 2^28 pixels
  // equals 1 GiB of RGBA.
  if (static_cast<uint64_t>(width_) * static_cast<uint64_t>(height_) > MAX_PIXELS) {
    Log::Warning("Image " + file_ + " is too large to decode (" + std::to_string(width_) + " x " +
                 std::to_string(height_) + ")");
    return pixels_;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file_.c_str())) {
    Log::Warning("Cannot decode image " + file_ + ": " + png.message);
    return pixels_;
  }
  // Has to be set before PNG_IMAGE_SIZE, which derives the buffer size from the format.
  png.format = PNG_FORMAT_RGBA;
  if (static_cast<int>(png.width) != width_ || static_cast<int>(png.height) != height_) {
    // The file changed since its header was read; callers already rely on the old size.
    Log::Warning("Image " + file_ + " changed size since it was loaded; reload it");
    png_image_free(&png);
    return pixels_;
  }
  // Decoding goes into a local buffer, so an error halfway leaves pixels_ empty instead of partly
  // filled.
  std::vector<uint8_t> buffer(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, buffer.data(), 0, nullptr)) {
    Log::Warning("Cannot decode image " + file_ + ": " + png.message);
    png_image_free(&png);
    return pixels_;
  }
  pixels_ = std::move(buffer);
  return pixels_;
}

bool Image::SavePng(const std::string& file, std::string* error) const {
  const std::vector<uint8_t>& rgba = Pixels();
  if (width_ <= 0 || height_ <= 0 || rgba.empty()) {
    if (error) *error = "cannot save an empty image as " + file;
    return false;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width_);
  png.height = static_cast<png_uint_32>(height_);
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the size needed; the second call does the writing and
  // sets size to the bytes written.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
    if (error) *error = std::string("cannot encode PNG: ") + png.message;
    return false;
  }
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, rgba.data(), 0, nullptr)) {
    if (error) *error = std::string("cannot encode PNG: ") + png.message;
    return false;
  }
  return AtomicFile::WriteAtomic(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), size), error);
}

}  // namespace vn
