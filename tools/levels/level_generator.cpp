/*
 * Builds random but repeatable boards. For each try, Make has Layout pick, place and scale the
 * lines and Decorate add spins and auto beats; it then loads the result as a real template, whose
 * measured geometry CheckLayout accepts or turns down. All draws of one attempt come from a single
 * sequence seeded by seed, level and attempt, so adding, dropping or reordering a draw changes the
 * boards that a seed gives. MusicTurns stands apart and spreads a song's tracks over the turns.
 */
#include "levels/level_generator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include <nlohmann/json.hpp>

#include "gameplay/level_controller.h"
#include "levels/level_geometry.h"
#include "levels/level_rules.h"
#include "platform/scene/prefab.h"

namespace levels {

namespace {

using Line = LevelSpec::Line;
constexpr float PI = 3.14159265358979f;
constexpr float REACH = 0.55f;      // lines closer than this let two beats (radius 0.25) touch
constexpr float MARKER_GAP = 0.65f; // markers are 0.64 wide

// The radius about the line's centre that the shape is taken to fill, whatever its angle. Each
// case is proportional to size, which SetBound relies on. The ellipse takes its aspect to be at
// least 1, as Shape sets it; 1.4142 is the ratio of a square's half diagonal to its half side.
float Bound(const Line& l) {
  switch (l.kind) {
    case EShapeKind::CIRCLE: return l.size;
    case EShapeKind::ELLIPSE: return l.size * l.aspect;
    case EShapeKind::SQUARE: return l.size * 1.4142f;
    case EShapeKind::TRIANGLE: return l.size * 0.88f;
    case EShapeKind::RHOMBUS: return l.size * 0.75f;
    case EShapeKind::LINE: return l.size;
    case EShapeKind::CURVE:
    case EShapeKind::LOOP: {
      float r = 0;
      for (vn::Vec2 p : l.points) r = std::max(r, std::hypot(p.x, p.y));
      return r * l.size;
    }
  }
  return l.size;
}

// Sets the size that gives the wanted bounding radius.
void SetBound(Line& l, float bound) {
  // As Bound grows in proportion to size, one ratio is enough: a bound of 2 with 1 wanted halves
  // the size. A bound of 0 leaves the size alone and avoids the division.
  const float now = Bound(l);
  if (now > 0) l.size *= bound / now;
}

// The points are in units of the line's size and lie around the origin, roughly within -1..1; size
// is applied separately.
std::vector<vn::Vec2> CurvePoints(LevelRandom& rng) {
  switch (rng.Int(0, 3)) {
    case 0: {  // an arc
      const float span = static_cast<float>(rng.Range(1.9, 3.8));
      // Up to a span of 3 the ends lie at x = -1 and 1, since radius * sin(span / 2) is 1. Beyond
      // that the cap holds the radius at about 1.003 and the ends curl inwards.
      const float radius = 1.0f / std::sin(std::min(span, 3.0f) / 2);
      // Halfway between the height of the arc's top and that of its ends; subtracting it centres
      // the arc on y = 0.
      const float lift = radius * (1 + std::cos(span / 2)) / 2;
      std::vector<vn::Vec2> pts;
      for (int i = 0; i < 6; ++i) {
        float a = -span / 2 + span * i / 5;
        pts.push_back({radius * std::sin(a), radius * std::cos(a) - lift});
      }
      return pts;
    }
    case 1: {  // an S
      const float a = static_cast<float>(rng.Range(0.35, 0.7));
      return {{-1, 0}, {-0.5f, a}, {0, 0}, {0.5f, -a}, {1, 0}};
    }
    case 2: {  // a wave
      const float a = static_cast<float>(rng.Range(0.2, 0.4));
      // Over x from -1 to 1 this makes one and a half or two full waves. With 1.5 the ends sit on
      // a crest and a trough, with 2 on the axis.
      const float k = rng.Chance(0.5) ? 1.5f : 2.0f;
      std::vector<vn::Vec2> pts;
      for (int i = 0; i < 9; ++i) {
        float x = -1 + 2.0f * i / 8;
        pts.push_back({x, a * std::sin(PI * k * x)});
      }
      return pts;
    }
    default:  // a hook
      return {{-0.9f, -0.7f}, {-0.8f, 0.2f}, {-0.2f, 0.7f}, {0.5f, 0.5f}, {0.9f, -0.1f}};
  }
}

// The points go once round, and the first is not repeated at the end.
std::vector<vn::Vec2> LoopPoints(LevelRandom& rng) {
  std::vector<vn::Vec2> pts;
  switch (rng.Int(0, 3)) {
    case 0: {  // a blob
      const int n = rng.Int(5, 7);
      for (int i = 0; i < n; ++i) {
        // Even with 7 points the spacing is about 0.9 rad, so a jitter of 0.2 either way cannot
        // swap two neighbours.
        float a = 2 * PI * i / n + static_cast<float>(rng.Range(-0.2, 0.2));
        float r = static_cast<float>(rng.Range(0.8, 1.15));
        pts.push_back({r * std::cos(a), r * std::sin(a)});
      }
      break;
    }
    case 1:  // a peanut: two lobes and a waist
      for (int i = 0; i < 10; ++i) {
        float a = 2 * PI * i / 10;
        // The radius runs from 1.02 at the sides to 0.42 at top and bottom, which makes the waist.
        float r = 0.72f + 0.3f * std::cos(2 * a);
        pts.push_back({1.15f * r * std::cos(a), r * std::sin(a)});
      }
      break;
    case 2:  // a figure of eight, crossing itself in the middle
      for (int i = 0; i < 12; ++i) {
        // i = 3 and i = 9 both fall on the origin, so the crossing is itself a point of the path.
        float t = 2 * PI * i / 12;
        pts.push_back({std::cos(t), 0.75f * std::sin(2 * t)});
      }
      break;
    default:  // an egg
      for (int i = 0; i < 8; ++i) {
        float a = 2 * PI * i / 8;
        // The radius is 1.08 on the right and 0.72 on the left, hence one blunt and one narrow
        // end.
        float r = 0.9f + 0.18f * std::cos(a);
        pts.push_back({r * std::cos(a), 0.85f * r * std::sin(a)});
      }
      break;
  }
  return pts;
}

// Takes radians, while a line's angle is kept in degrees.
vn::Vec2 Polar(float radius, float angle) { return {radius * std::cos(angle), radius * std::sin(angle)}; }

bool SpinsWell(EShapeKind kind) {
  // A circle spinning about its centre looks still; a triangle's pivot is off its centre.
  return kind != EShapeKind::CIRCLE && kind != EShapeKind::TRIANGLE;
}

}  // namespace

std::vector<std::vector<int32_t>> LevelGenerator::MusicTurns(int turns, int tracks) {
  std::vector<std::vector<int32_t>> out;
  if (turns <= 0 || tracks <= 0) return out;
  // Tracks 1..n spread over turns 0..m-1 in order, each turn at least one (re-opening the last one opened).
  auto spread = [&out](int m, int n) {
    // Integer division shares out the ids without gaps: 5 tracks over 3 turns give {1}, {2, 3},
    // {4, 5}.
    for (int k = 0; k < m; ++k) {
      std::vector<int32_t> ids;
      for (int id = k * n / m + 1; id <= (k + 1) * n / m; ++id) ids.push_back(id);
      // Reached when there are fewer tracks than turns. The division rounds up, so the turn takes
      // the track its share falls in: 2 tracks over 4 turns give {1}, {1}, {2}, {2}.
      if (ids.empty()) ids.push_back(std::max(1, ((k + 1) * n + m - 1) / m));
      out.push_back(std::move(ids));
    }
  };
  if (turns <= tracks || tracks == 1) {
    spread(turns, tracks);
  } else {  // more turns than tracks: the last track waits for the last turn, which completes the song
    // For 5 turns and 3 tracks this yields {1}, {1}, {2}, {2}, and the line below adds {3}.
    spread(turns - 1, tracks - 1);
    out.push_back({tracks});
  }
  return out;
}

Line LevelGenerator::Shape(EShapeKind kind, LevelRandom& rng, float sizeScale, bool flagged) const {
  Line l;
  l.kind = kind;
  const double s = sizeScale;
  switch (kind) {
    case EShapeKind::CIRCLE: l.size = static_cast<float>(rng.Range(0.8, 2.0) * s); break;
    case EShapeKind::ELLIPSE:
      l.size = static_cast<float>(rng.Range(0.65, 1.3) * s);
      // Only the flagged case takes a draw here, so `flagged` also shifts each later draw of the
      // sequence.
      l.aspect = flagged ? static_cast<float>(rng.Range(1.3, 1.8)) : 1.52f;
      break;
    case EShapeKind::SQUARE: l.size = static_cast<float>(rng.Range(0.7, 1.5) * s); break;
    case EShapeKind::TRIANGLE: l.size = static_cast<float>(rng.Range(1.2, 2.4) * s); break;
    case EShapeKind::RHOMBUS: l.size = static_cast<float>(rng.Range(1.3, 2.8) * s); break;
    case EShapeKind::LINE: l.size = static_cast<float>(rng.Range(1.4, 2.9) * s); break;
    case EShapeKind::CURVE:
      l.size = static_cast<float>(rng.Range(1.4, 2.6) * s);
      l.points = CurvePoints(rng);
      break;
    case EShapeKind::LOOP:
      l.size = static_cast<float>(rng.Range(0.9, 1.7) * s);
      l.points = LoopPoints(rng);
      break;
  }
  return l;
}

std::vector<Line> LevelGenerator::Layout(const std::string& layout, int count, const LevelParams& params,
                                         LevelRandom& rng, bool& flagged) const {
  // Shapes first: a level of one flagged shape is drawn with that shape's own highlight.
  std::vector<EShapeKind> kinds;
  // Kept parallel to `weights`, because Weighted returns an index. The map's sorted order makes
  // that index mean the same shape on each run.
  std::vector<EShapeKind> pool;
  std::vector<double> weights;
  for (const auto& [kind, weight] : params.shapes) {
    pool.push_back(kind);
    weights.push_back(weight);
  }
  for (int i = 0; i < count; ++i) kinds.push_back(pool[static_cast<size_t>(rng.Weighted(weights))]);
  // Reads kinds[0], so count must be at least 1. Params sees to that with its lower limit, and
  // Make lowers the count only when it is above 2.
  flagged = std::all_of(kinds.begin(), kinds.end(), [&](EShapeKind k) { return k == kinds[0]; }) &&
            kinds[0] != EShapeKind::CURVE && kinds[0] != EShapeKind::LOOP;

  std::vector<Line> closed, open;
  // The more lines there are, the smaller each one starts; the fit to the play area further down
  // scales them all together.
  const float sizeScale = count <= 2 ? 1.0f : count <= 4 ? 0.85f : 0.72f;
  for (EShapeKind k : kinds) (IsClosedKind(k) ? closed : open).push_back(Shape(k, rng, sizeScale, flagged));
  const vn::Vec2 c{static_cast<float>(rng.Range(-0.3, 0.3)), static_cast<float>(rng.Range(-0.5, 0.5))};

  std::string how = layout;
  // The ring layouts need two closed lines; orbit, for one, divides by their number less one. With
  // one ring the layout becomes "single", with none "cross". "cross" and "lattice" stay, as they
  // also say how the open lines lie.
  if (closed.size() <= 1 && how != "cross" && how != "lattice") how = closed.empty() ? "cross" : "single";
  if (how == "single") {
    for (Line& l : closed) l.centre = c;
  } else if (how == "chain") {
    const bool vertical = rng.Chance(0.7);
    float along = 0;
    for (size_t i = 0; i < closed.size(); ++i) {
      // The step is 0.5 to 0.85 of the two bounds together, so neighbours' bounding circles
      // overlap: bounds of 1 and 1 give a step of 1.0 to 1.7.
      if (i) along += (Bound(closed[i - 1]) + Bound(closed[i])) * static_cast<float>(rng.Range(0.5, 0.85));
      const float side = static_cast<float>(rng.Range(0.0, 1.0)) * (i % 2 ? 1.0f : -1.0f);
      closed[i].centre = vertical ? vn::Vec2{side, along} : vn::Vec2{along, side};
    }
    // Moves the chain's middle to the origin along its length. This layout does not use the offset
    // c.
    const float mid = along / 2;
    for (Line& l : closed) (vertical ? l.centre.y : l.centre.x) -= mid;
  } else if (how == "concentric") {
    // From the world where every path must meet another, each ring is pushed off its inner neighbour's
    // centre far enough to cross it.
    const bool meet = params.world >= LevelRules::MEETING_FROM_WORLD;
    float bound = static_cast<float>(rng.Range(0.6, 1.0));
    vn::Vec2 inner = c;
    for (Line& l : closed) {
      SetBound(l, bound);
      const float gap = static_cast<float>(rng.Range(0.55, 0.9));
      l.centre = c + vn::Vec2{static_cast<float>(rng.Range(-0.15, 0.15)), static_cast<float>(rng.Range(-0.15, 0.15))};
      if (meet && &l != &closed.front())
        l.centre = inner + Polar(gap * static_cast<float>(rng.Range(1.15, 1.5)), static_cast<float>(rng.Range(0, 2 * PI)));
      inner = l.centre;
      bound += gap;
    }
  } else if (how == "flower") {
    const float d = static_cast<float>(rng.Range(0.8, 1.4));
    const float phase = static_cast<float>(rng.Range(0, 2 * PI));
    for (size_t i = 0; i < closed.size(); ++i) {
      // Each bound is near the distance d from the middle, so the petals reach about as far as c
      // and overlap there.
      SetBound(closed[i], d * static_cast<float>(rng.Range(0.85, 1.25)));
      vn::Vec2 offset = Polar(d, phase + 2 * PI * i / closed.size());
      closed[i].centre = c + vn::Vec2{offset.x, offset.y * 1.2f};
    }
  } else if (how == "grid") {
    // With four or more rings the draw is skipped, as || stops at the first true operand.
    const int cols = closed.size() >= 4 || rng.Chance(0.3) ? 2 : 1;
    const float bound = static_cast<float>(rng.Range(0.8, 1.3));
    // 1.2 to 1.7 times the bound, less than the two bounds together, so that neighbouring rings
    // overlap.
    const float step = 2 * bound * static_cast<float>(rng.Range(0.6, 0.85));
    // Division rounded up: 5 rings in 2 columns need (5 + 1) / 2 = 3 rows.
    const int rows = (static_cast<int>(closed.size()) + cols - 1) / cols;
    for (size_t i = 0; i < closed.size(); ++i) {
      SetBound(closed[i], bound * static_cast<float>(rng.Range(0.85, 1.1)));
      const int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
      closed[i].centre = c + vn::Vec2{(col - (cols - 1) / 2.0f) * step, (row - (rows - 1) / 2.0f) * step};
    }
  } else if (how == "orbit") {
    SetBound(closed[0], static_cast<float>(rng.Range(1.4, 2.1)));
    closed[0].centre = c;
    // The small rings are centred at 0.92 of the big one's bound, so that they sit across its path
    // and not inside it.
    const float r0 = Bound(closed[0]) * 0.92f;
    const float phase = static_cast<float>(rng.Range(0, 2 * PI));
    for (size_t i = 1; i < closed.size(); ++i) {
      SetBound(closed[i], static_cast<float>(rng.Range(0.5, 0.9)));
      closed[i].centre = c + Polar(r0, phase + 2 * PI * (i - 1) / (closed.size() - 1));
    }
  } else {  // scatter, and the rings of a crossing layout
    for (size_t i = 0; i < closed.size(); ++i) {
      if (how == "cross") {
        SetBound(closed[i], static_cast<float>(rng.Range(0.8, 1.6)));
        closed[i].centre = c + vn::Vec2{static_cast<float>(rng.Range(-0.8, 0.8)), static_cast<float>(rng.Range(-1.2, 1.2))};
      } else {
        // Also takes in any layout name not known above, and the rings of a "lattice".
        closed[i].centre = {static_cast<float>(rng.Range(-box_.x, box_.x) * 0.6),
                            static_cast<float>(rng.Range(-box_.y, box_.y) * 0.65)};
      }
    }
  }
  if (how == "lattice") {
    // Open lines in two families, like a loose grid of rails, so they cross all over and not in one spot.
    const float base = static_cast<float>(rng.Range(-30, 30));
    // The lines alternate between the families, the first taking the odd one: 5 lines give 3 and
    // 2.
    const size_t across = (open.size() + 1) / 2, down = open.size() / 2;
    for (size_t i = 0; i < open.size(); ++i) {
      const int family = static_cast<int>(i % 2);
      const size_t index = i / 2, count = family ? down : across;
      const float angle = base + (family ? 90.0f + static_cast<float>(rng.Range(-20, 20)) : 0.0f) + static_cast<float>(rng.Range(-8, 8));
      const float span = family ? box_.x * 0.75f : box_.y * 0.75f;
      // Spaces a family evenly from -span to span: three lines stand at -span, 0 and span. A lone
      // line stays at 0, which also avoids dividing by zero.
      const float offset = count > 1 ? -span + 2 * span * index / (count - 1) : 0.0f;
      const float a = angle * PI / 180, shift = static_cast<float>(rng.Range(-0.5, 0.5));
      // `normal` sets the lines of a family apart, `along` slides a line in its own direction so
      // that the ends do not align.
      const vn::Vec2 normal{-std::sin(a), std::cos(a)}, along{std::cos(a), std::sin(a)};
      open[i].centre = c + normal * offset + along * shift;
      open[i].angle = angle;
      open[i].size = std::max(open[i].size, static_cast<float>(rng.Range(1.8, 2.8)));
    }
  } else {
    // Open lines cross the middle of what is there.
    const float spread = static_cast<float>(std::max(0.6, 2.4 - 0.2 * open.size()));
    for (size_t i = 0; i < open.size(); ++i) {
      open[i].centre = c + vn::Vec2{static_cast<float>(rng.Range(-0.6, 0.6)), static_cast<float>(rng.Range(-spread, spread))};
      // Each line draws from its own slice of the half circle, so directions stay spread: 3 lines
      // get 0 to 60, 60 to 120 and 120 to 180 degrees.
      open[i].angle = static_cast<float>(180.0 * i / open.size() + rng.Range(0, 180.0 / open.size()));
    }
  }

  std::vector<Line> lines = closed;
  lines.insert(lines.end(), open.begin(), open.end());
  // Shrink everything about the middle to fit the play area.
  float maxX = 0, maxY = 0;
  for (const Line& l : lines) {
    // The bound does not depend on the angle, so the angles given to the closed lines below do not
    // upset the fit.
    const float b = Bound(l);
    maxX = std::max(maxX, std::abs(l.centre.x) + b);
    maxY = std::max(maxY, std::abs(l.centre.y) + b);
  }
  // Boards fill most of the play area: shrink what does not fit, grow what sits small in the middle.
  const float room = std::min((box_.x - 0.05f) / std::max(maxX, 1e-3f), (box_.y - 0.05f) / std::max(maxY, 1e-3f));
  // With room below 1 the board shrinks by exactly that much. Otherwise it grows to 0.8 to 0.96 of
  // the room, but by no less than 1 and no more than 1.7: room 1.1 gives 1 to 1.056, room 2 gives
  // 1.6 to 1.7.
  const float fit = std::min(room, std::max(1.0f, std::min(1.7f, room * static_cast<float>(rng.Range(0.8, 0.96)))));
  for (Line& l : lines) {
    l.centre = {l.centre.x * fit, l.centre.y * fit};
    l.size *= fit;
  }
  for (Line& l : lines) {
    // Open lines are left out because their angle was part of placing them.
    if (IsClosedKind(l.kind) && l.kind != EShapeKind::CIRCLE) l.angle = 15.0f * rng.Int(0, 23);
    l.clockwise = rng.Chance(IsClosedKind(l.kind) ? 0.4 : 0.5);
    l.start = static_cast<float>(IsClosedKind(l.kind) ? rng.Unit() : rng.Range(0.0, 0.85));
  }
  // Mixes closed and open lines, so the line numbers do not tell them apart. It must come before
  // Decorate, which refers to lines by their place in this list.
  rng.Shuffle(lines);
  return lines;
}

// Appends to spec.spins and spec.autoLines, so it expects a new spec whose lines are in their
// final order.
void LevelGenerator::Decorate(LevelSpec& spec, const LevelParams& params, LevelRandom& rng) const {
  const int count = static_cast<int>(spec.lines.size());
  auto kindOf = [&](int line) { return spec.lines[static_cast<size_t>(line - 1)].kind; };
  std::vector<int> spinnable;
  for (int n = 1; n <= count; ++n)
    if (SpinsWell(kindOf(n))) spinnable.push_back(n);
  rng.Shuffle(spinnable);
  static const float SPIN_LAPS[] = {1.0f, 2.0f, 0.5f};  // spins stay in step with the beats' laps
  // A board with too few suitable lines gets fewer spins than asked, without an error. The same
  // goes for the auto beats below.
  for (int i = 0; i < params.spins && i < static_cast<int>(spinnable.size()); ++i) {
    LineRotate spin;
    spin.lineNumber = spinnable[static_cast<size_t>(i)];
    // For a move time of 4 s a full turn is set to 4, 8 or 2 s.
    spin.rotateTime = spec.moveTime * SPIN_LAPS[rng.Int(0, 2)];
    spin.isRight = rng.Chance(0.5);
    spec.spins.push_back(spin);
  }
  // Auto beats ride closed lines that do not spin (a beat's copy of its line never spins).
  std::vector<int> candidates;
  // Must follow the spins, since it leaves out the lines they took. LevelChecker reports an auto
  // beat on a spinning line as a fault.
  for (int n = 1; n <= count; ++n) {
    const bool spinning = std::any_of(spec.spins.begin(), spec.spins.end(), [&](const LineRotate& r) { return r.lineNumber == n; });
    if (IsClosedKind(kindOf(n)) && !spinning) candidates.push_back(n);
  }
  rng.Shuffle(candidates);
  for (int i = 0; i < params.autos && i < static_cast<int>(candidates.size()); ++i)
    spec.autoLines.push_back(candidates[static_cast<size_t>(i)]);
}

// Returns the first reason to turn the board down, or an empty string when it passes.
std::string LevelGenerator::CheckLayout(const LevelSpec& spec, const LevelGeometry& geometry) const {
  const auto& lines = geometry.lines;
  auto spins = [&](size_t i) {
    return std::any_of(spec.spins.begin(), spec.spins.end(),
                       [&](const LineRotate& s) { return s.lineNumber == static_cast<int>(i) + 1; });
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto& l = lines[i];
    if (spins(i)) {
      // A spinning line covers a disc of radius reach around its pivot, so the whole disc must
      // fit. A still line is judged by its points alone.
      if (std::abs(l.pivot.x) + l.reach > box_.x || std::abs(l.pivot.y) + l.reach > box_.y)
        return "spinning line " + std::to_string(i + 1) + " sweeps out of the play area";
    } else {
      for (vn::Vec2 p : l.points)
        if (std::abs(p.x) > box_.x || std::abs(p.y) > box_.y) return "line " + std::to_string(i + 1) + " leaves the play area";
    }
  }
  const size_t n = lines.size();
  // Each line starts as a group of its own, and lines within reach of each other are merged. One
  // group at the end means that every line links to the others, directly or through lines between
  // them.
  std::vector<int> group(n);
  std::iota(group.begin(), group.end(), 0);
  // Follows the parents to the group's head and shortens the path on the way back. It is a
  // std::function because it calls itself.
  std::function<int(int)> root = [&](int x) { return group[static_cast<size_t>(x)] == x ? x : group[static_cast<size_t>(x)] = root(group[static_cast<size_t>(x)]); };
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      // Lines this close cannot be told apart, nor which one a beat rides.
      if (LevelGeometry::MeanDistance(lines[i], lines[j]) < 0.45f || LevelGeometry::MeanDistance(lines[j], lines[i]) < 0.45f)
        return "lines " + std::to_string(i + 1) + " and " + std::to_string(j + 1) + " run along each other";
      float d = LevelGeometry::Distance(lines[i], lines[j]);
      // Measures from the edge of the swept disc: a pivot 2.0 away with a reach of 1.6 leaves 0.4,
      // which is under REACH and joins the lines. A negative result means that the other line
      // enters the disc, and joins them too.
      if (spins(i)) d = std::min(d, LevelGeometry::DistanceTo(lines[j], lines[i].pivot) - lines[i].reach);
      if (spins(j)) d = std::min(d, LevelGeometry::DistanceTo(lines[i], lines[j].pivot) - lines[j].reach);
      if (d < REACH) group[static_cast<size_t>(root(static_cast<int>(i)))] = root(static_cast<int>(j));
    }
  // Comparing with the first line is enough, since lines of one group share the same root.
  for (size_t i = 1; i < n; ++i)
    if (root(static_cast<int>(i)) != root(0)) return "line " + std::to_string(i + 1) + " is out of reach of the others";
  if (std::string rules = LevelRules::CheckLines(geometry, spec.world); !rules.empty()) return rules;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      const vn::Vec2 a = lines[i].start, b = lines[j].start;
      if (std::hypot(a.x - b.x, a.y - b.y) < MARKER_GAP)
        return "the markers of lines " + std::to_string(i + 1) + " and " + std::to_string(j + 1) + " overlap";
    }
  return {};
}

bool LevelGenerator::Make(const LevelParams& params, int attempt, int32_t musicId, LevelSpec& spec,
                          std::vector<vn::Vec2>& markers, std::string* why) const {
  // The same seed, level and attempt repeat the same board, while a new attempt number starts
  // another sequence.
  LevelRandom rng(LevelRandom::Mix(params.seed, static_cast<uint64_t>(params.id), static_cast<uint64_t>(attempt)));
  std::vector<std::string> names;
  std::vector<double> weights;
  for (const auto& [name, weight] : params.layouts) {
    names.push_back(name);
    weights.push_back(weight);
  }
  std::string last = "no layout tried";
  // The tries go on drawing from the same sequence, so each one gets a different board.
  for (int tries = 0; tries < 80; ++tries) {
    // Starts afresh, because Decorate would otherwise add to the spins and auto lines of the
    // rejected try.
    spec = LevelSpec();
    spec.id = params.id;
    spec.world = params.world;
    spec.musicId = musicId;
    // Varies by up to 5 % and rounds to steps of 0.05 s: 4 * 1.03 = 4.12, times 20 is 82.4,
    // rounded 82, which gives 4.1.
    spec.moveTime = static_cast<float>(std::round(params.moveTime * static_cast<float>(rng.Range(0.95, 1.05)) * 20) / 20);
    int count = params.lines;
    // Changes the count by one in about 30 % of the tries. The guard keeps a reduced board at two
    // lines or more.
    if (count > 2 && rng.Chance(0.3)) count += rng.Chance(0.5) ? 1 : -1;
    const std::string layout = names.empty() ? "scatter" : names[static_cast<size_t>(rng.Weighted(weights))];
    bool flagged = false;
    spec.lines = Layout(layout, count, params, rng, flagged);
    Decorate(spec, params, rng);

    const nlohmann::json prefab = spec.ToPrefab({});
    std::string error;
    // root owns the loaded objects, and `level` points into them, so the geometry has to be taken
    // within this pass.
    std::unique_ptr<vn::GameObject> root = vn::Prefab::FromJson(prefab, nullptr, "generated level", &error);
    LevelController* level = root ? root->GetComponent<LevelController>() : nullptr;
    if (!level) {
      last = "the template does not load: " + error;
      continue;
    }
    LevelGeometry geometry = LevelGeometry::Of(*level);
    // `last` serves as verdict and as reason: empty accepts the board, other text is kept for the
    // message if no later try passes.
    last = CheckLayout(spec, geometry);
    if (!last.empty()) continue;
    // Filled only for the accepted board, in line order, so marker i belongs to line i + 1.
    markers.clear();
    for (const auto& l : geometry.lines) markers.push_back(l.start);
    return true;
  }
  *why = "level " + std::to_string(params.id) + ": no layout passed (" + last + ")";
  return false;
}

}  // namespace levels
