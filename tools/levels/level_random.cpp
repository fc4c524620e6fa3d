/*
 * Turns one 64-bit state into repeatable numbers: Next() advances it and the other draws are
 * shaped from its result, so the order and number of calls decide the values that follow.
 */
#include "levels/level_random.h"

namespace levels {

uint64_t LevelRandom::Mix(uint64_t a, uint64_t b, uint64_t c) {
  LevelRandom r(a ^ 0x9E3779B97F4A7C15ull);
  uint64_t x = r.Next() ^ (b * 0xBF58476D1CE4E5B9ull);
  LevelRandom s(x);
  uint64_t y = s.Next() ^ (c * 0x94D049BB133111EBull);
  return LevelRandom(y).Next();
}

uint64_t LevelRandom::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, a double's full precision, so the result never rounds up to 1.
double LevelRandom::Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

int LevelRandom::Int(int lo, int hi) {
  // Draws nothing here, so the sequence does not advance.
  if (hi <= lo) return lo;
  const uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
  return lo + static_cast<int>(Next() % span);
}

int LevelRandom::Weighted(const std::vector<double>& weights) {
  double total = 0;
  for (double w : weights) total += w > 0 ? w : 0;
  if (weights.empty()) return 0;
  if (total <= 0) return static_cast<int>(weights.size()) - 1;
  double pick = Unit() * total;
  for (size_t i = 0; i < weights.size(); ++i) {
    double w = weights[i] > 0 ? weights[i] : 0;
    if (pick < w) return static_cast<int>(i);
    pick -= w;
  }
  // Rounding in the subtractions can carry `pick` past the last weight.
  return static_cast<int>(weights.size()) - 1;
}

}  // namespace levels
