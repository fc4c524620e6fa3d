/*
 * Tests a level's line shapes, music turns, timing windows and place on the difficulty curve
 * against fixed limits. The line, turn and window checks return text for the first problem, or an
 * empty string for a pass, while the curve check gathers its problems in a list. Timing takes two
 * stages: MeasureWindow replays the taps with one of them shifted step by step until the win is
 * lost, then CheckWindows judges the resulting windows, which must be in turn order because it
 * numbers its messages by index.
 */
#include "levels/level_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "levels/level_simulator.h"
#include "levels/level_solver.h"

namespace levels {

namespace {

std::string Num(double v, const char* format = "%.2f") {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

float Cross(vn::Vec2 o, vn::Vec2 a, vn::Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The segments cross when each one's ends lie on opposite sides of the other. Collinear segments
// give zeros throughout and return false, so Meet also needs its distance test.
bool SegmentsCross(vn::Vec2 a, vn::Vec2 b, vn::Vec2 c, vn::Vec2 d) {
  const float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// A closed line has one more segment, from its last point back to its first. The size test also
// keeps the unsigned subtraction from wrapping on an empty line.
size_t Segments(const LevelGeometry::Line& l) { return l.points.size() < 2 ? 0 : l.closed ? l.points.size() : l.points.size() - 1; }

bool Wins(const RunReport& r) { return r.outcome == ERunOutcome::WIN && r.errors.empty() && r.turnsReleased == r.turnCount; }

}  // namespace

float LevelRules::Size(const LevelGeometry::Line& line) {
  if (line.points.empty()) return 0;
  // Widths between parallel tangents, every 7.5 degrees: a closed line is as big as its narrowest, an open one
  // as its longest.
  float narrowest = 1e9f, widest = 0;
  // Half a turn is enough, since opposite directions give the same width. A closed unit square
  // measures 1 at k = 0 and about 1.41 at k = 6, so its size is 1.
  for (int k = 0; k < 24; ++k) {
    const float a = 3.14159265f * static_cast<float>(k) / 24;
    const float cx = std::cos(a), sy = std::sin(a);
    float lo = 1e9f, hi = -1e9f;
    for (vn::Vec2 p : line.points) {
      const float d = p.x * cx + p.y * sy;
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
    narrowest = std::min(narrowest, hi - lo);
    widest = std::max(widest, hi - lo);
  }
  return line.closed ? narrowest : widest;
}

bool LevelRules::Meet(const LevelGeometry::Line& a, const LevelGeometry::Line& b) {
  for (size_t i = 0; i < Segments(a); ++i)
    for (size_t j = 0; j < Segments(b); ++j)
      if (SegmentsCross(a.points[i], a.points[(i + 1) % a.points.size()], b.points[j], b.points[(j + 1) % b.points.size()]))
        return true;
  return LevelGeometry::Distance(a, b) <= TOUCH;
}

std::string LevelRules::CheckLines(const LevelGeometry& geometry, int32_t world) {
  const auto& lines = geometry.lines;
  for (size_t i = 0; i < lines.size(); ++i)
    if (Size(lines[i]) < MIN_LINE_SIZE)
      return "line " + std::to_string(i + 1) + " is " + Num(Size(lines[i])) + " across, under " + Num(MIN_LINE_SIZE);
  if (world < MEETING_FROM_WORLD || lines.size() < 2) return {};
  for (size_t i = 0; i < lines.size(); ++i) {
    bool met = false;
    for (size_t j = 0; j < lines.size() && !met; ++j) met = j != i && Meet(lines[i], lines[j]);
    if (!met) return "the path of line " + std::to_string(i + 1) + " meets no other line's";
  }
  return {};
}

std::string LevelRules::CheckMusicTurns(const std::vector<std::vector<int32_t>>& turns) {
  if (turns.size() > static_cast<size_t>(MAX_TURNS))
    return std::to_string(turns.size()) + " turns, more than the " + std::to_string(MAX_TURNS) + " a song's tracks allow";
  std::set<int32_t> opened;
  for (size_t k = 0; k < turns.size(); ++k) {
    bool fresh = false;
    // The insert must stay left of the ||, or short-circuiting would leave later ids of the turn
    // unrecorded. After {1, 2}, a turn {2} fails, as does an empty one.
    for (int32_t id : turns[k]) fresh = opened.insert(id).second || fresh;
    if (!fresh) return "turn " + std::to_string(k + 1) + " opens no new track";
  }
  return {};
}

bool LevelRules::Window::Centred() const {
  // With early 0.10 and late 0.30 the offset is 0.10 and a tenth of the width is 0.04, so this
  // passes only if 1.5 fixed steps reach 0.10.
  return std::abs(Offset()) <= std::max(1.5 * LevelSimulator::FixedStep(), 0.1 * Width());
}

// The unshifted taps are not replayed here, so the caller must pass taps that already win. Each
// step tried costs a full replay.
LevelRules::Window LevelRules::MeasureWindow(const LevelSimulator& sim, const std::vector<double>& taps, size_t turn,
                                             double countdown) {
  Window w;
  const double step = LevelSimulator::FixedStep();
  const int most = static_cast<int>(std::floor(WINDOW_CAP / step + 1e-9));
  const double earliest = turn ? taps[turn - 1] + step : step;  // a tap stays after the one before it
  for (int side : {-1, 1}) {
    int k = 1;
    for (; k <= most; ++k) {
      const double delta = side * k * step;
      if (taps[turn] + delta < earliest) break;
      std::vector<double> moved = taps;
      for (size_t j = turn; j < moved.size(); ++j) moved[j] += delta;
      // The search ends at the first loss, so winning times beyond a losing gap don't count. k is
      // then one past the last good step, hence k - 1 below.
      if (!Wins(LevelSolver::Replay(sim, moved, countdown))) break;
    }
    (side < 0 ? w.early : w.late) = (k - 1) * step;
  }
  return w;
}

std::string LevelRules::CheckWindows(const std::vector<Window>& windows, int32_t level, double* narrowest) {
  std::string problem;
  double least = 1e9;
  for (size_t k = 0; k < windows.size(); ++k) {
    const Window& w = windows[k];
    least = std::min(least, w.Width());
    // Later windows still count towards the narrowest width after a problem is found.
    if (!problem.empty()) continue;
    if (w.Width() + 1e-6 < MinWindow(level))
      problem = "turn " + std::to_string(k + 1) + " wins in a window of " + Num(w.Width(), "%.3f") + " s, under " +
                Num(MinWindow(level)) + " s";
    else if (!w.Centred())
      problem = "turn " + std::to_string(k + 1) + "'s stored pause sits " + Num(w.Offset(), "%.3f") +
                " s from the middle of its window (" + Num(-w.early, "%.3f") + ".." + Num(w.late, "%.3f") + " s)";
  }
  if (narrowest) *narrowest = windows.empty() ? 0 : least;
  return problem;
}

// target needs an entry for each one in bits, as it is indexed unchecked; special may be shorter.
std::vector<std::string> LevelRules::CheckCurve(const std::vector<double>& bits, const std::vector<double>& target,
                                                const std::vector<bool>& special) {
  std::vector<std::string> out;
  const size_t n = bits.size();
  for (size_t i = 0; i < n; ++i)
    if (std::abs(bits[i] - target[i]) > 1.0)
      out.push_back("level " + std::to_string(i + 1) + " is " + Num(bits[i]) + " bits, more than 1 bit from its target " + Num(target[i]));
  std::vector<double> means;
  // Only full groups of ten are judged as worlds, numbered from 0.
  for (size_t start = 0; start + 10 <= n; start += 10) {
    const size_t world = start / 10;
    double sum = 0, hardest = 0;
    for (size_t i = start; i < start + 10; ++i) {
      sum += bits[i];
      if (i + 1 < start + 10) hardest = std::max(hardest, bits[i]);
      // Drops are compared inside a world only, so a new world may open easier. After 5.0, 4.6
      // passes and 4.4 is reported.
      if (i > start && bits[i] < bits[i - 1] - 0.5)
        out.push_back("level " + std::to_string(i + 1) + " is " + Num(bits[i - 1] - bits[i]) + " bits below level " + std::to_string(i));
    }
    if (bits[start + 9] <= hardest)
      out.push_back("level " + std::to_string(start + 10) + " is not the hardest of world " + std::to_string(world));
    means.push_back(sum / 10);
    if (world > 0) {
      // A world following a special one may average up to 1 bit lower: after a special 6.0, 5.2
      // passes and 4.9 doesn't.
      const double dip = special.size() > world - 1 && special[world - 1] ? 1.0 : 0.0;
      if (means[world] < means[world - 1] - dip - 1e-9)
        out.push_back("world " + std::to_string(world) + "'s mean " + Num(means[world]) + " is under world " +
                      std::to_string(world - 1) + "'s " + Num(means[world - 1]));
    }
  }
  if (n >= 2) {
    const double top = bits[n - 1];
    const double next = *std::max_element(bits.begin(), bits.end() - 1);
    if (top < next || top - next > 3.0)
      out.push_back("level " + std::to_string(n) + " is " + Num(top) + " bits against the next hardest's " + Num(next) +
                    ": it must be the hardest by at most 3 bits");
  }
  return out;
}

}  // namespace levels
