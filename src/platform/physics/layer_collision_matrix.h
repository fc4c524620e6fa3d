#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vn {

/// Which of the 32 object layers touch each other; all of them do until told otherwise. Symmetric.
class LayerCollisionMatrix {
 public:
  static constexpr int LAYER_COUNT = 32;

  LayerCollisionMatrix();
  /// Layers outside 0..31 touch nothing.
  bool Touches(int a, int b) const;
  /// Out-of-range layers are ignored.
  void Set(int a, int b, bool touch);
  void Reset();

  /// Settings form: {"ignore": [[8, 8], [0, 5]]} lists the pairs that do not touch; every other pair does.
  /// On bad input returns false with `error` set and leaves the matrix as it was.
  bool Load(const nlohmann::json& settings, std::string* error = nullptr);
  nlohmann::json ToJson() const;

 private:
  uint32_t rows_[LAYER_COUNT];
};

}  // namespace vn
