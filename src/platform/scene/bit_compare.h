#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vn {

/// Bit-for-bit comparison of plain float aggregates (Vec3, Quat, ...), for caches that must hand back exactly
/// what a fresh computation would: -0 and 0, or two NaNs, count as different. Word by word, which compilers
/// keep inline (a memcmp call they often do not).
template <class T>
uint64_t BitDifference(const T& a, const T& b) {
  static_assert(sizeof(T) % sizeof(uint32_t) == 0);
  constexpr size_t WHOLE = sizeof(T) / sizeof(uint64_t) * sizeof(uint64_t);
  const auto* pa = reinterpret_cast<const unsigned char*>(&a);
  const auto* pb = reinterpret_cast<const unsigned char*>(&b);
  uint64_t diff = 0;
  for (size_t i = 0; i < WHOLE; i += sizeof(uint64_t)) {
    uint64_t x, y;
    std::memcpy(&x, pa + i, sizeof x);
    std::memcpy(&y, pb + i, sizeof y);
    diff |= x ^ y;
  }
  if constexpr (WHOLE < sizeof(T)) {
    uint32_t x, y;
    std::memcpy(&x, pa + WHOLE, sizeof x);
    std::memcpy(&y, pb + WHOLE, sizeof y);
    diff |= x ^ y;
  }
  return diff;
}

template <class T>
bool SameBits(const T& a, const T& b) {
  return BitDifference(a, b) == 0;
}

/// The bits of a float, for keys compared the same way.
inline uint32_t FloatBits(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

}  // namespace vn
