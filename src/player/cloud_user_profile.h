#pragma once
#include <string>

#include <nlohmann/json.hpp>

/// The cloud record of one player: the node "up/<player id>" holds one child "data" whose value is the
/// profile's JSON text (a string, not a JSON object).
class cloudUserProfile {
 public:
  std::string data;

  cloudUserProfile() = default;
  explicit cloudUserProfile(std::string text) : data(std::move(text)) {}

  /// {"data": the text}: the node written at "up/<player id>".
  nlohmann::json ToMap() const { return nlohmann::json{{"data", data}}; }
};
