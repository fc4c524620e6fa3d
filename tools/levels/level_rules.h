#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "levels/level_geometry.h"

namespace levels {

class LevelSimulator;

/// What a level must be for a player to read it and play it by eye; the generator builds to these and the
/// level check holds every shipped level to them.
class LevelRules {
 public:
  static constexpr float MIN_LINE_SIZE = 0.8f;      ///< a beat is 0.5 across: smaller lines are a blur under it
  static constexpr int MEETING_FROM_WORLD = 3;      ///< from this world on every line's path meets another's
  static constexpr float TOUCH = 0.1f;              ///< paths this close touch
  static constexpr int MAX_TURNS = 12;              ///< a song's tracks: every turn opens one
  static constexpr double WINDOW_CAP = 0.6;         ///< a window is measured this far each side of its pause

  /// Seconds a turn's release may move either way and still win, levels 1-100 then 101-200.
  static double MinWindow(int32_t level) { return level <= 100 ? 0.30 : 0.20; }

  /// Lines that are too small, and (from MEETING_FROM_WORLD) lines whose path meets no other line's.
  static std::string CheckLines(const LevelGeometry& geometry, int32_t world);
  /// The largest extent of a line's path.
  static float Size(const LevelGeometry::Line& line);
  /// True when the two paths cross or come within TOUCH of each other.
  static bool Meet(const LevelGeometry::Line& a, const LevelGeometry::Line& b);
  /// At most MAX_TURNS turns, each opening a track no earlier turn opened.
  static std::string CheckMusicTurns(const std::vector<std::vector<int32_t>>& turns);

  /// How far tap `turn` can move earlier and later, the later taps moving with it (their pauses kept), while
  /// the game still wins; each side at most WINDOW_CAP, in fixed steps.
  struct Window {
    double early = 0;
    double late = 0;
    double Width() const { return early + late; }
    /// How far the stored tap sits from the window's middle (positive: too early).
    double Offset() const { return (late - early) / 2; }
    bool Centred() const;
  };
  static Window MeasureWindow(const LevelSimulator& sim, const std::vector<double>& taps, size_t turn, double countdown);
  /// Every turn's window: the first problem found, if any, and the narrowest width in `narrowest`.
  static std::string CheckWindows(const std::vector<Window>& windows, int32_t level, double* narrowest);

  /// The difficulty curve over levels 1..n (`bits[i]` and `target[i]` for level i + 1; ten levels a world,
  /// `special[w]` for the special worlds): each problem as a line.
  static std::vector<std::string> CheckCurve(const std::vector<double>& bits, const std::vector<double>& target,
                                             const std::vector<bool>& special);
};

}  // namespace levels
