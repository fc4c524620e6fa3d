/*
 * Turns a JSON description of the worlds into the parameters of single levels. Load reads the file
 * and passes the document to Parse, which keeps it and tries Params on each level, so that bad
 * entries show up at load time. Params works in layers: the world's ranges, the boosts for special
 * worlds and tenth levels, the level's own override, then lower limits. It reads what Parse
 * stored, so a successful load must come first.
 */
#include "levels/level_descriptions.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "config/config_variables.h"

namespace levels {

namespace {

using nlohmann::json;

// A [first, last] pair moved along by the level's place in the world, or a single number.
double Along(const json& world, const char* key, double t, double fallback) {
  // A pair is interpolated linearly: [2, 6] at t = 0.5 gives 2 + 4 * 0.5 = 4. A single number
  // ignores t, and any other form throws, which Parse turns into its error text.
  if (!world.contains(key)) return fallback;
  const json& v = world.at(key);
  if (v.is_number()) return v.get<double>();
  if (v.is_array() && v.size() == 2) return v[0].get<double>() + (v[1].get<double>() - v[0].get<double>()) * t;
  throw std::invalid_argument(std::string("'") + key + "' must be a number or a [first, last] pair");
}

}  // namespace

bool LevelDescriptions::Load(const std::string& file, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    *error = "cannot read " + file;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The last two arguments make bad input give a discarded value instead of an exception, and let
  // the file contain comments.
  json doc = json::parse(text.str(), nullptr, false, true);
  if (doc.is_discarded()) {
    *error = file + " is not valid JSON";
    return false;
  }
  if (!Parse(doc, error)) {
    *error = file + ": " + *error;
    return false;
  }
  return true;
}

bool LevelDescriptions::Parse(const json& doc, std::string* error) {
  try {
    // The members are overwritten while parsing goes on, so after a false return the object may
    // hold a mix of old and new values.
    doc_ = doc;
    worlds_ = doc.at("worlds").get<std::vector<json>>();
    if (worlds_.size() != static_cast<size_t>(ConfigVariables::MAX_WORD))
      throw std::invalid_argument("needs " + std::to_string(ConfigVariables::MAX_WORD) + " worlds, has " +
                                  std::to_string(worlds_.size()));
    seed_ = doc.value("seed", 1ull);
    attempts_ = doc.value("attempts", 6);
    threshold_ = doc.value("threshold", 0.1f);
    if (doc.contains("box")) box_ = {doc["box"][0].get<float>(), doc["box"][1].get<float>()};
    for (const json& w : worlds_) {
      for (const auto& [name, weight] : w.at("shapes").items()) {
        // Params ignores the result of ShapeKindFromName for a world's shapes and relies on this
        // check; an unknown name would leave its `kind` unset.
        EShapeKind kind;
        if (!ShapeKindFromName(name, kind)) throw std::invalid_argument("unknown shape '" + name + "'");
        (void)weight;
      }
      if (!w.contains("layouts")) throw std::invalid_argument("a world needs 'layouts'");
    }
    // A trial run whose results are dropped: Params throws on malformed ranges and on unknown
    // shapes in an override.
    for (int level = 1; level <= ConfigVariables::MAX_LEVEL; ++level) Params(level);
  } catch (const std::exception& e) {
    *error = e.what();
    return false;
  }
  return true;
}

LevelParams LevelDescriptions::Params(int32_t level) const {
  LevelParams p;
  p.attempts = attempts_;
  p.id = level;
  // Level 20 gives world 1 and index 9, the tenth level of the second world.
  p.world = (level - 1) / 10;
  p.index = (level - 1) % 10;
  p.special = ConfigVariables::IsWorldSpecial(p.world);
  p.tenth = p.index == 9;
  const json& w = worlds_.at(static_cast<size_t>(p.world));
  p.worldName = w.value("name", std::string());
  for (const auto& [name, weight] : w.at("shapes").items()) {
    EShapeKind kind;
    ShapeKindFromName(name, kind);
    p.shapes[kind] = weight.get<double>();
  }
  for (const auto& [name, weight] : w.at("layouts").items()) p.layouts[name] = weight.get<double>();
  // The tenth level is the world's test: it takes the values the world ends on, and more.
  const double t = std::min(p.index, 8) / 8.0;
  // Rounds to the nearest whole number, halves away from zero: [2, 5] at index 4 is 3.5 and
  // becomes 4.
  auto count = [&](const json& src, const char* key, double fallback) {
    return static_cast<int>(std::lround(Along(src, key, t, fallback)));
  };
  p.lines = count(w, "lines", 1);
  // Falls back on the line count, so `lines` must be worked out first.
  p.beats = count(w, "beats", p.lines);
  p.turnSize = count(w, "turnSize", 1);
  p.autos = level < ConfigVariables::LEVEL_TUTORIAL_2 ? 0 : count(w, "autos", 0);
  p.spins = count(w, "spins", 0);
  p.moveTime = static_cast<float>(Along(w, "moveTime", t, 4.0));
  p.target = Along(w, "target", t, 0.0);
  // Adds to the counts but multiplies the move time: a scale of 0.9 turns 4 s into 3.6 s. The
  // tenth level of a special world gets both blocks.
  auto boost = [&](const char* block) {
    if (!doc_.contains(block)) return;
    const json& b = doc_.at(block);
    p.lines += b.value("lines", 0);
    p.beats += b.value("beats", 0);
    p.autos += level < ConfigVariables::LEVEL_TUTORIAL_2 ? 0 : b.value("autos", 0);
    p.spins += b.value("spins", 0);
    p.target += b.value("target", 0.0);
    p.moveTime *= b.value("moveTimeScale", 1.0f);
  };
  if (p.special) boost("special");
  if (p.tenth) boost("tenth");
  const std::string key = std::to_string(level);
  if (doc_.contains("levels") && doc_["levels"].contains(key)) {
    const json& o = doc_["levels"][key];
    // Override values replace the computed ones after the boosts, so they are not boosted
    // themselves. A key left out keeps the computed value.
    p.lines = o.value("lines", p.lines);
    p.beats = o.value("beats", p.beats);
    p.turnSize = o.value("turnSize", p.turnSize);
    p.autos = o.value("autos", p.autos);
    p.spins = o.value("spins", p.spins);
    p.moveTime = o.value("moveTime", p.moveTime);
    p.target = o.value("target", p.target);
    p.attempts = o.value("attempts", attempts_);
    if (o.contains("shapes")) {
      // Cleared first, so that the override's weights replace the world's instead of mixing with
      // them.
      p.shapes.clear();
      for (const auto& [name, weight] : o["shapes"].items()) {
        EShapeKind kind;
        if (!ShapeKindFromName(name, kind)) throw std::invalid_argument("level " + key + ": unknown shape '" + name + "'");
        p.shapes[kind] = weight.get<double>();
      }
    }
    if (o.contains("layouts")) {
      p.layouts.clear();
      for (const auto& [name, weight] : o["layouts"].items()) p.layouts[name] = weight.get<double>();
    }
  }
  p.lines = std::max(p.lines, 1);
  p.beats = std::max(p.beats, 1);
  p.turnSize = std::max(p.turnSize, 1);
  p.seed = seed_;
  p.attempts = std::max(p.attempts, 1);
  return p;
}

}  // namespace levels
