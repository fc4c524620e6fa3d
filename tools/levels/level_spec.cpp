/*
 * Turns a level description into the prefab JSON of a playable level, along with helpers for kind
 * names, music text and a short summary. ToPrefab first asks SingleKind whether the lines share
 * one flaggable kind, and that answer must reach both LineObject and ControllerFields, because it
 * changes the curve, the highlight component and the controller's flag together. LineObject takes
 * its geometry from ShapeOf and adds placement, rotation and mirroring. Nothing here keeps state
 * between calls.
 */
#include "levels/level_spec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace levels {

namespace {

using nlohmann::json;

// Indexed by the numeric value of EShapeKind, so the order must follow the enum; ShapeKindFromName
// also relies on there being eight entries.
const char* const KIND_NAMES[] = {"circle", "ellipse", "square", "triangle", "rhombus", "line", "curve", "loop"};

// Unit shapes sized to the highlight masks, which are drawn a little larger than the line they light.
constexpr float ELLIPSE_RATIO = 1.52f;   // the ellipse mask's own proportions
constexpr float RHOMBUS_WIDTH = 1.5f, RHOMBUS_HEIGHT = 1.06f;
constexpr float TRIANGLE_LIFT = 0.45f;   // the triangle mask sits this far above the line's pivot
constexpr float TRIANGLE_RADIUS = 0.88f;
constexpr float DEG = 3.14159265358979f / 180.0f;

json Vec(float x, float y, float z) { return json::array({x, y, z}); }

// Rounds to four decimals: 1.23456 becomes 1.2346, and the tiny residues that sine and cosine
// leave become 0.
float Round(float v) { return std::round(v * 10000.0f) / 10000.0f; }

json Point(vn::Vec2 p) { return json::array({Round(p.x), Round(p.y)}); }

// Positive angles turn counter-clockwise: (1, 0) by 90 degrees gives (0, 1).
vn::Vec2 Rotate(vn::Vec2 v, float degrees) {
  const float c = std::cos(degrees * DEG), s = std::sin(degrees * DEG);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Without fields the "fields" key is left out altogether rather than written as null.
json Component(const char* type, json fields = nullptr) {
  json c = {{"type", type}};
  if (!fields.is_null()) c["fields"] = std::move(fields);
  return c;
}

// A line's curve in the object's own space, with the object's scale and where its pivot sits.
struct LineShape {
  json curve;
  vn::Vec2 scale;
  vn::Vec2 pivotOffset{0, 0};  // from the shape's centre to the object's pivot, before rotation
};

// The closed kinds other than LOOP are unit shapes that get their size from the object's scale.
// LINE, CURVE and LOOP have the size worked into their points and keep a scale of 1, so applying
// it again would enlarge them twice.
LineShape ShapeOf(const LevelSpec::Line& line, bool flagged) {
  LineShape out;
  json& curve = out.curve;
  vn::Vec2& scale = out.scale;
  scale = {line.size, line.size};
  switch (line.kind) {
    case EShapeKind::CIRCLE:
      curve = {{"shape", "circle"}, {"radius", 1}};
      break;
    case EShapeKind::ELLIPSE:
      if (flagged) {  // an ellipse level lights its lines with the circle mask, which scales with the line
        curve = {{"shape", "circle"}, {"radius", 1}};
        // The stretch goes into the scale here, so the mask follows it: size 2 with aspect 1.5
        // gives a scale of 3 by 2.
        scale.x = line.size * line.aspect;
      } else {
        curve = {{"shape", "ellipse"}, {"radiusX", ELLIPSE_RATIO}, {"radiusY", 1}};
      }
      break;
    case EShapeKind::SQUARE:
      curve = {{"shape", "square"}, {"halfSize", 1}};
      break;
    case EShapeKind::TRIANGLE: {
      json corners = json::array();
      // The corners are 120 degrees apart starting at the top: y is 0.45 + 0.88 = 1.33 for the
      // first and 0.45 - 0.44 = 0.01 for the other two, so the base lies almost on the pivot.
      for (float a : {90.0f, 210.0f, 330.0f})
        corners.push_back(Point({TRIANGLE_RADIUS * std::cos(a * DEG), TRIANGLE_LIFT + TRIANGLE_RADIUS * std::sin(a * DEG)}));
      curve = {{"shape", "custom"}, {"closed", true}, {"smooth", false}, {"points", corners}};
      // Lowers the pivot by as much as the scaled corners are lifted, so that the triangle's
      // middle lands on the line's centre; at size 2 both are 0.9.
      out.pivotOffset = {0, -TRIANGLE_LIFT * line.size};
      break;
    }
    case EShapeKind::RHOMBUS:
      curve = {{"shape", "rhombus"}, {"width", RHOMBUS_WIDTH}, {"height", RHOMBUS_HEIGHT}};
      break;
    case EShapeKind::LINE: {
      vn::Vec2 a{-line.size, 0}, b{line.size, 0};
      // An open line changes direction by swapping its ends; LineObject does not mirror it.
      if (line.clockwise) std::swap(a, b);
      curve = {{"shape", "line"}, {"from", Point(a)}, {"to", Point(b)}};
      scale = {1, 1};
      break;
    }
    case EShapeKind::CURVE:
    case EShapeKind::LOOP: {
      json pts = json::array();
      std::vector<vn::Vec2> ordered = line.points;
      // Reversing the point order turns the travel direction round and leaves the shape where it
      // is.
      if (line.clockwise) std::reverse(ordered.begin(), ordered.end());
      for (vn::Vec2 p : ordered) pts.push_back(Point({p.x * line.size, p.y * line.size}));
      curve = {{"shape", "custom"}, {"closed", line.kind == EShapeKind::LOOP}, {"smooth", true}, {"points", pts}};
      scale = {1, 1};
      break;
    }
  }
  return out;
}

// Line `i` (0-based) as an object: its transform and the parts every line needs.
json LineObject(const LevelSpec::Line& line, size_t i, bool flagged) {
  const float mirror = line.clockwise ? -1.0f : 1.0f;  // a mirrored closed shape runs the other way round
  const LineShape shape = ShapeOf(line, flagged);
  const vn::Vec2 scale = shape.scale;
  // LOOP is left out because ShapeOf has already reversed its points; a mirror on top would flip
  // the drawing and undo the reversal.
  const bool mirrored = IsClosedKind(line.kind) && line.kind != EShapeKind::LOOP;
  // The offset turns with the line, so a triangle is rotated about its middle: at 180 degrees an
  // offset of (0, -0.9) becomes (0, 0.9).
  vn::Vec2 position = line.centre + Rotate(shape.pivotOffset, line.angle);
  json object = {{"name", "Line_" + std::to_string(i + 1)},
                 {"position", Vec(Round(position.x), Round(position.y), 0)}};
  if (line.angle != 0) object["rotation"] = Vec(0, 0, Round(line.angle));
  // The mirror test matters at size 1: a clockwise circle has a scale of 1 by 1, yet must still be
  // written as (-1, 1, 1) to run the other way.
  if (scale.x != 1 || scale.y != 1 || (mirrored && mirror < 0))
    object["scale"] = Vec(Round(mirrored ? mirror * scale.x : scale.x), Round(scale.y), 1);
  json components = json::array({Component("SplineCurve", shape.curve), Component("CurveMath"),
                                 Component("TranslateCursor", {{"distanceRatio", Round(line.start)}}),
                                 Component("LineRenderer", {{"startWidth", 0.07}, {"color", "#FFFFFF"}})});
  // In a single-kind level the controller's shape flag stands in for this per-line type.
  if (!flagged) components.push_back(Component("LineHightLight", {{"lineType", static_cast<int>(LineTypeOfKind(line.kind))}}));
  object["components"] = std::move(components);
  return object;
}

// One release marker per line, at `markers` or else at the line's centre.
json PointObjects(const std::vector<LevelSpec::Line>& lines, const std::vector<vn::Vec2>& markers) {
  json pointObjects = json::array();
  for (size_t i = 0; i < lines.size(); ++i) {
    // A short marker list is fine, as the remaining lines fall back to their centres; surplus
    // markers are ignored.
    vn::Vec2 at = i < markers.size() ? markers[i] : lines[i].centre;
    pointObjects.push_back({{"name", "Point_" + std::to_string(i + 1)},
                            {"position", Vec(Round(at.x), Round(at.y), 0)},
                            {"components", json::array({Component("SpriteRenderer", {{"sprite", "Textures/Markers/marker_point_next"}})})}});
  }
  return pointObjects;
}

// The LevelController's fields: turns, auto beats, spins and the shape flag of a single-kind level.
json ControllerFields(const LevelSpec& spec, bool flagged, EShapeKind single) {
  // The turns decide the length: a turn without a music entry gets an empty beat list, and music
  // beyond the last turn is dropped.
  json turnList = json::array();
  for (size_t k = 0; k < spec.turns.size(); ++k)
    turnList.push_back({{"beatsID", k < spec.music.size() ? json(spec.music[k]) : json::array()}, {"lineNumber", spec.turns[k]}});
  json spinList = json::array();
  for (const LineRotate& spin : spec.spins)
    spinList.push_back({{"lineNumber", spin.lineNumber}, {"rotateTime", Round(spin.rotateTime)}, {"isRight", spin.isRight}});

  // The group names "Points", "Lines" and "MoveLines" must match the names of the child objects
  // that ToPrefab creates.
  json fields = {{"id", spec.id},
                 {"idWorld", spec.world},
                 {"musicID", spec.musicId},
                 {"trsPointGroup", "Points"},
                 {"trsLineGroup", "Lines"},
                 {"trsMoveLine", "MoveLines"},
                 {"moveTime", Round(spec.moveTime)},
                 {"numberStep", 4},
                 {"turns", turnList},
                 {"lineBallsAuto", spec.autoLines},
                 {"lineBallsAutoForHint", json::array()},
                 {"linesRotate", spinList}};
  if (flagged) {
    // Holds just the six kinds that have a flag, in enum order. CURVE and LOOP would index past
    // the end, which SingleKind rules out by returning false for them.
    static const char* const FLAGS[] = {"isAllCircle", "isAllEllipse", "isAllSquareNormal", "isAllTriangleNormal",
                                        "isAllRhombus", "isAllLines"};
    fields[FLAGS[static_cast<int>(single)]] = true;
  }
  return fields;
}

// The background picture (360 x 640 at 100 pixels a unit) is scaled to cover the play view; the level
// resets its direct child's scale, so the picture sits one level down.
json BackgroundObject(int32_t world) {
  // Worlds count from 0 and pictures from 1, so world 0 loads bg_world_01. The scale of 2.2 makes
  // the 3.6 by 6.4 unit picture 7.92 by 14.08 units.
  char background[64];
  std::snprintf(background, sizeof background, "Textures/Backgrounds/bg_world_%02d", world + 1);
  return {{"name", "BG"},
          {"position", Vec(0, 0, 5)},
          {"children", json::array({{{"name", "Picture"},
                                     {"scale", Vec(2.2f, 2.2f, 1)},
                                     {"components", json::array({Component("SpriteRenderer", {{"sprite", background}})})}}})}};
}

}  // namespace

const char* ShapeKindName(EShapeKind kind) { return KIND_NAMES[static_cast<int>(kind)]; }

// The match is exact, including case; on an unknown name `kind` keeps its old value.
bool ShapeKindFromName(const std::string& name, EShapeKind& kind) {
  for (int i = 0; i < 8; ++i)
    if (name == KIND_NAMES[i]) {
      kind = static_cast<EShapeKind>(i);
      return true;
    }
  return false;
}

bool IsClosedKind(EShapeKind kind) { return kind != EShapeKind::LINE && kind != EShapeKind::CURVE; }

ELineType LineTypeOfKind(EShapeKind kind) {
  switch (kind) {
    case EShapeKind::CIRCLE: return ELineType::CIRCLE;
    case EShapeKind::ELLIPSE: return ELineType::ELLIPSE;
    case EShapeKind::SQUARE: return ELineType::SQUARE;
    case EShapeKind::TRIANGLE: return ELineType::TRIANGLE;
    case EShapeKind::RHOMBUS: return ELineType::RHOMBUS;
    case EShapeKind::LINE: return ELineType::LINE;
    // Free-form kinds have no line type of their own and fall through to CUSTOM.
    case EShapeKind::CURVE:
    case EShapeKind::LOOP: break;
  }
  return ELineType::CUSTOM;
}

bool LevelSpec::SingleKind(EShapeKind& kind) const {
  if (lines.empty()) return false;
  // Written before the kinds are compared, so `kind` may have changed even when the result is
  // false; use it only after true.
  kind = lines[0].kind;
  for (const Line& line : lines)
    if (line.kind != kind) return false;
  return kind != EShapeKind::CURVE && kind != EShapeKind::LOOP;
}

// Turns {1, 2} and {3} give "1,2|3"; an empty turn keeps its place, so an empty one followed by
// {4} gives "|4".
std::string LevelSpec::MusicText() const {
  std::string text;
  for (size_t k = 0; k < music.size(); ++k) {
    if (k) text += '|';
    for (size_t i = 0; i < music[k].size(); ++i) {
      if (i) text += ',';
      text += std::to_string(music[k][i]);
    }
  }
  return text;
}

json LevelSpec::ToPrefab(const std::vector<vn::Vec2>& markers) const {
  // The starting value is a placeholder that is read only when `flagged` is true, by which time
  // SingleKind has replaced it.
  EShapeKind single = EShapeKind::CIRCLE;
  const bool flagged = SingleKind(single);
  json lineObjects = json::array();
  for (size_t i = 0; i < lines.size(); ++i) lineObjects.push_back(LineObject(lines[i], i, flagged));
  return {{"name", "Level_" + std::to_string(id)},
          {"components", json::array({Component("LevelController", ControllerFields(*this, flagged, single))})},
          {"children", json::array({{{"name", "Points"}, {"children", PointObjects(lines, markers)}},
                                    BackgroundObject(world),
                                    {{"name", "Lines"}, {"children", lineObjects}},
                                    {{"name", "MoveLines"}}})}};
}

// A summary that cannot be read back into a level: it leaves out curve points and start positions
// and gives the spins as a bare count. Aspect, angle and direction appear where they apply.
json LevelSpec::Describe() const {
  json lineList = json::array();
  for (const Line& l : lines) {
    json d = {{"kind", ShapeKindName(l.kind)}, {"centre", Point(l.centre)}, {"size", Round(l.size)}};
    if (l.kind == EShapeKind::ELLIPSE) d["aspect"] = Round(l.aspect);
    if (l.angle != 0) d["angle"] = Round(l.angle);
    if (l.clockwise) d["clockwise"] = true;
    lineList.push_back(d);
  }
  return {{"id", id}, {"lines", lineList}, {"turns", turns}, {"autos", autoLines}, {"spins", spins.size()},
          {"moveTime", Round(moveTime)}, {"music", MusicText()}};
}

}  // namespace levels
