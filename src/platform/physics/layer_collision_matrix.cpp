/*
 * Stores which layers touch as one 32-bit row per layer, and converts that to and from the
 * settings form. Set writes both halves of the table, so Touches can read either row and ToJson
 * needs to visit each pair just once.
 */
#include "platform/physics/layer_collision_matrix.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/outside_json.h"
#include "platform/core/outside_text.h"

namespace vn {

namespace {
bool InRange(int layer) { return layer >= 0 && layer < LayerCollisionMatrix::LAYER_COUNT; }
}  // namespace

LayerCollisionMatrix::LayerCollisionMatrix() { Reset(); }

void LayerCollisionMatrix::Reset() {
  // Bit b of row a says whether a and b touch, so all ones lets everything touch.
  for (uint32_t& row : rows_) row = 0xFFFFFFFFu;
}

bool LayerCollisionMatrix::Touches(int a, int b) const {
  if (!InRange(a) || !InRange(b)) return false;
  return (rows_[a] >> b) & 1u;
}

void LayerCollisionMatrix::Set(int a, int b, bool touch) {
  if (!InRange(a) || !InRange(b)) return;
  if (touch) {
    rows_[a] |= 1u << b;
    rows_[b] |= 1u << a;
  } else {
    // Clearing the pair 0, 5 drops bit 5 of row 0 and bit 0 of row 5; for a layer with itself both
    // lines hit the same bit.
    rows_[a] &= ~(1u << b);
    rows_[b] &= ~(1u << a);
  }
}

bool LayerCollisionMatrix::Load(const nlohmann::json& settings, std::string* error) {
  auto fail = [&](const std::string& text) {
    if (error) *error = "layer collisions: " + text;
    return false;
  };
  if (!settings.is_object()) return fail("expected an object like {\"ignore\": [[8, 8]]}");
  // Built aside from an all-touching start, so an error halfway through changes nothing, and pairs
  // absent from the list touch again after a load.
  LayerCollisionMatrix next;
  if (settings.contains("ignore")) {
    const nlohmann::json& ignore = settings.at("ignore");
    if (!ignore.is_array()) return fail("\"ignore\" must be a list of [layer, layer] pairs");
    for (const nlohmann::json& pair : ignore) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_number_integer())
        return fail("each entry of \"ignore\" is [layer, layer], got " + QuoteForLog(pair.dump()));
      // Checked before narrowing: get<int> would wrap 4294967304 round to layer 8.
      try {
        int a = WholeNumberFromJson<int>(pair[0], "a layer", 0, LAYER_COUNT - 1);
        int b = WholeNumberFromJson<int>(pair[1], "a layer", 0, LAYER_COUNT - 1);
        next.Set(a, b, false);
      } catch (const std::invalid_argument&) {
        return fail("layers run from 0 to 31, got " + QuoteForLog(pair.dump()));
      }
    }
  }
  *this = next;
  return true;
}

nlohmann::json LayerCollisionMatrix::ToJson() const {
  nlohmann::json ignore = nlohmann::json::array();
  for (int a = 0; a < LAYER_COUNT; ++a)
    for (int b = a; b < LAYER_COUNT; ++b)
      if (!Touches(a, b)) ignore.push_back({a, b});
  return {{"ignore", ignore}};
}

}  // namespace vn
