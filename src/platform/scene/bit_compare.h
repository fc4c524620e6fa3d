#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vn {

/// Bit-for-bit equality of plain float aggregates (Vec3, Quat, ...), for caches that must hand back exactly
/// what a fresh computation would: -0 and 0, or two NaNs, count as different. Word by word, which compilers
/// keep inline (a memcmp call they often do not).
template <class T>
bool SameBits(const T& a, const T& b) {
  static_assert(sizeof(T) % sizeof(uint32_t) == 0);
  constexpr size_t WORDS = sizeof(T) / sizeof(uint32_t);
  uint32_t x[WORDS], y[WORDS];
  std::memcpy(x, &a, sizeof(T));
  std::memcpy(y, &b, sizeof(T));
  uint32_t diff = 0;
  for (size_t i = 0; i < WORDS; ++i) diff |= x[i] ^ y[i];
  return diff == 0;
}

/// The bits of a float, for keys compared the same way.
inline uint32_t FloatBits(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

}  // namespace vn
