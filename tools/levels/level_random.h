#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace levels {

/// A small seeded generator (SplitMix64) whose numbers are the same on every platform and standard library,
/// so a level made from a description and a seed is always the same level.
class LevelRandom {
 public:
  explicit LevelRandom(uint64_t seed) : state_(seed) {}
  /// A seed made of several parts (a base seed, a level number, an attempt), well mixed.
  static uint64_t Mix(uint64_t a, uint64_t b, uint64_t c = 0);

  uint64_t Next();
  /// Uniform in [0, 1).
  double Unit();
  /// Uniform in [lo, hi).
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  /// Uniform integer in [lo, hi] (both included); lo when hi < lo.
  int Int(int lo, int hi);
  bool Chance(double p) { return Unit() < p; }
  /// An index picked with the given weights (all >= 0; the last index when they sum to 0).
  int Weighted(const std::vector<double>& weights);
  template <class T>
  void Shuffle(std::vector<T>& items) {
    for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[static_cast<size_t>(Int(0, static_cast<int>(i) - 1))]);
  }

 private:
  uint64_t state_;
};

}  // namespace levels
