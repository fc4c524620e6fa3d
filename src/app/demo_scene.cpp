/*
 * Fills a scene with moving beats on curves, entirely from code. Build turns each row of a small
 * table into two objects: a line, which holds the curve, its measurements, a cursor and a mover,
 * and a beat, which holds the visuals and a trigger collider. Attaching the beat to the line's
 * cursor joins the two. The beats are returned so that ContactCount can later sum the contacts
 * they have recorded.
 */
#include "app/demo_scene.h"

#include <cmath>
#include <memory>
#include <string>

#include "app/sandbox_beat.h"
#include "app/sandbox_mover.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/scene.h"
#include "platform/spline/curve_math.h"
#include "platform/spline/spline_curve.h"
#include "platform/spline/translate_cursor.h"

namespace app {

namespace {

// A white anti-aliased disc, 0.5 units across at 128 pixels per unit.
std::shared_ptr<vn::Sprite> DiscSprite() {
  // Built on the first call and then shared by all beats; each renderer tints the white disc with
  // its own colour.
  static std::shared_ptr<vn::Sprite> sprite = [] {
    const int size = 64;
    auto tex = std::make_shared<vn::Texture>(size, size, "sandbox_disc");
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // Distance from the pixel's centre to the middle of the texture, hence the half-pixel
        // offsets.
        float d = std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f);
        // With size 64 this is 31.5 - d, clamped: opaque up to 30.5 pixels from the middle, half
        // covered at 31 and clear from 31.5, so the edge fades over one pixel inside the texture.
        float a = vn::Clamp01(size / 2.0f - 1 - d + 0.5f);
        tex->SetPixel(x, y, vn::Color{1, 1, 1, a});
      }
    return vn::Sprite::FromTexture(tex, 128);
  }();
  return sprite;
}

// One row of the table in Build. The shape is a plain function pointer, so its lambdas cannot
// capture anything. The sign of speed gives the direction of travel.
struct LineSpec {
  const char* name;
  vn::Vec3 position;
  void (*shape)(vn::SplineCurve&);
  vn::Color color;
  float speed;
};

}  // namespace

std::vector<SandboxBeat*> DemoScene::Build(vn::Scene& scene) {
  vn::GameObject* camera = scene.CreateObject("Main Camera");
  camera->tag = "MainCamera";
  camera->transform.SetLocalPosition({0, 0, -10});
  auto* cam = camera->AddComponent<vn::Camera>();
  cam->orthographicSize = 6.5f;
  cam->backgroundColor = vn::Color{0.07f, 0.07f, 0.11f, 1};

  // Triangle and Ellipse share one centre, and Circle and Square sit side by side.
  const LineSpec specs[] = {
      {"Circle", {-1.0f, 2.6f, 0}, [](vn::SplineCurve& c) { c.SetCircle(1.5f); }, {0.35f, 0.8f, 1, 1}, 2.2f},
      {"Square", {1.1f, 2.6f, 0}, [](vn::SplineCurve& c) { c.SetSquare(1.3f); }, {1, 0.55f, 0.3f, 1}, 1.7f},
      {"Triangle", {0, -1.2f, 0}, [](vn::SplineCurve& c) { c.SetTriangle(2.0f); }, {0.6f, 1, 0.45f, 1}, 2.5f},
      {"Ellipse", {0, -1.2f, 0}, [](vn::SplineCurve& c) { c.SetEllipse(2.2f, 0.9f); }, {0.95f, 0.45f, 0.95f, 1}, -1.9f},
      {"Line", {0, -4.6f, 0}, [](vn::SplineCurve& c) { c.SetLine({-2.2f, 0, 0}, {2.2f, 0, 0}); }, {1, 0.9f, 0.3f, 1}, 3.0f},
  };
  std::vector<SandboxBeat*> beats;
  int index = 0;
  for (const LineSpec& spec : specs) {
    vn::GameObject* line = scene.CreateObject(spec.name);
    line->transform.SetLocalPosition(spec.position);
    auto* curve = line->AddComponent<vn::SplineCurve>();
    // The curve gets its shape before the code below asks math for its length and samples it.
    spec.shape(*curve);
    auto* math = line->AddComponent<vn::CurveMath>();
    auto* cursor = line->AddComponent<vn::TranslateCursor>();
    auto* mover = line->AddComponent<SandboxMover>();
    // The mover takes size and sign apart: the ellipse's -1.9 becomes speed 1.9 with direction -1.
    mover->speed = std::fabs(spec.speed);
    mover->direction = spec.speed < 0 ? -1 : 1;

    // The line itself, sampled from its curve in local space.
    auto* renderer = line->AddComponent<vn::LineRenderer>();
    renderer->useWorldSpace = false;
    renderer->loop = math->Closed();
    renderer->startWidth = 0.08f;
    renderer->color = vn::Color{spec.color.r * 0.6f, spec.color.g * 0.6f, spec.color.b * 0.6f, 1};
    // A closed curve is cut into 160 equal parts and the renderer's loop joins the last point to
    // the first, so the start is not sampled twice. An open one needs only its two ends, at 0 and
    // at length * 1 / 1.
    const int samples = math->Closed() ? 160 : 2;
    float length = math->Length();
    for (int i = 0; i < samples; ++i) {
      float d = math->Closed() ? length * i / samples : length * i / (samples - 1);
      renderer->positions.push_back(math->LocalPositionAt(d));
    }

    vn::GameObject* beat = scene.CreateObject(std::string("Beat") + spec.name);
    // Index 0 parks at x = 100, index 1 at 200 and so on, which keeps waiting beats apart from
    // each other and from the lines.
    beat->transform.SetLocalPosition({100.0f * (index + 1), 0, -1});  // parked until the cursor takes it
    auto* sprite = beat->AddComponent<vn::SpriteRenderer>();
    sprite->sprite = DiscSprite();
    sprite->color = spec.color;
    // Above the trail and particles, which both use order 1.
    sprite->sortingOrder = 2;
    auto* trail = beat->AddComponent<vn::TrailRenderer>();
    trail->time = 0.35f;
    trail->startWidth = 0.18f;
    trail->color = vn::Color{spec.color.r, spec.color.g, spec.color.b, 0.45f};
    trail->sortingOrder = 1;
    auto* fx = beat->AddComponent<vn::ParticleSystem>();
    fx->rateOverTime = 14;
    fx->startLifetime = 0.45f;
    fx->startSpeed = 0.7f;
    fx->startSize = 0.09f;
    fx->startColor = vn::Color{spec.color.r, spec.color.g, spec.color.b, 0.8f};
    // Seeds 1 to 5 give each beat its own particle sequence, the same on every run.
    fx->seed = static_cast<uint32_t>(index + 1);
    fx->sortingOrder = 1;
    auto* collider = beat->AddComponent<vn::CircleCollider2D>();
    collider->radius = 0.25f;
    collider->isTrigger = true;
    beats.push_back(beat->AddComponent<SandboxBeat>());
    // Attached last, when the beat already has all its components.
    cursor->Attach(beat);
    ++index;
  }
  return beats;
}

int DemoScene::ContactCount(const std::vector<SandboxBeat*>& beats) {
  // Every pointer must still refer to a living beat; an empty list gives 0.
  int n = 0;
  for (const SandboxBeat* b : beats) n += b->contacts;
  return n;
}

}  // namespace app
