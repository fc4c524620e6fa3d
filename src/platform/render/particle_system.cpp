/*
 * Simulates particles and draws them as fading circles, stepping them only in answer to having
 * been drawn. The builder's MarkDrawn calls Drawn, which requests an update; OnUpdateRequest then
 * takes the drawn flag, replays missed time through CatchUp and runs Simulate for the current
 * frame. Off screen, the flag is withdrawn and the time only adds up in unseenTime_.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/render/draw_list.h"
#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"
#include "platform/time/frame_loop.h"

namespace vn {

void ParticleSystem::Reflect(FieldTable<ParticleSystem>& f) {
  f.Field("emissionEnabled", &ParticleSystem::emissionEnabled)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("seed", &ParticleSystem::seed);
}

float ParticleSystem::NextRandom() {
  // Zero means not yet seeded, and xorshift could never leave it, so a zero seed is replaced by a
  // constant. A later change of seed has no effect once the state is set.
  if (rngState_ == 0) rngState_ = seed ? seed : 0x9E3779B9u;
  // xorshift32: cheap, and identical on every machine
  rngState_ ^= rngState_ << 13;
  rngState_ ^= rngState_ >> 17;
  rngState_ ^= rngState_ << 5;
  // The upper 24 bits fit a float exactly, so the largest result is 16777215/16777216, still below
  // 1.
  return static_cast<float>(rngState_ >> 8) / 16777216.0f;
}

void ParticleSystem::Emit(int count) {
  // Most frames emit nothing (a few particles a second at many frames a second).
  if (count <= 0 || static_cast<int>(particles_.size()) >= maxParticles) return;
  Vec2 origin = gameObject() ? transform().Position().XY() : Vec2{};
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    float angle = NextRandom() * 2 * kPi;
    Particle p;
    p.position = origin;
    p.velocity = Vec2{std::cos(angle), std::sin(angle)} * startSpeed;
    // The floor keeps age / lifetime in AppendDraw from dividing by zero.
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (!(dt > 0)) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (!emissionEnabled || !(rateOverTime > 0)) {
    emitDebt_ = 0;
    return;
  }
  // The fraction carries over between steps: at 20 per second and dt 0.03, the debt goes 0.6, then
  // 1.2, which emits one and keeps 0.2.
  emitDebt_ += rateOverTime * dt;
  int n = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(n);
  Emit(n);
}

void ParticleSystem::OnEnable() { steppedUntil_ = Time().time; }

void ParticleSystem::Drawn() const {
  const_cast<ParticleSystem*>(this)->RequestUpdate();  // the draw list holds renderers read-only
}

void ParticleSystem::OnUpdateRequest() {
  const TimeState& time = Time();
  const float dt = time.deltaTime;
  // The frames since the last step were not seen.
  const double frameStart = time.time - dt;
  // With steppedUntil_ 2.0, time 5.0 and dt 0.1, 2.9 seconds are added here; the frame's own 0.1
  // is handled below.
  if (steppedUntil_ >= 0 && frameStart > steppedUntil_) unseenTime_ += static_cast<float>(frameStart - steppedUntil_);
  steppedUntil_ = time.time;
  if (!TakeDrawn()) {  // drawn off screen
    if (dt > 0) unseenTime_ += dt;
    return;
  }
  if (unseenTime_ > 0) CatchUp();
  Simulate(dt);
}

void ParticleSystem::CatchUp() {
  // Nothing older than one lifetime is alive: replaying that much gives the picture a full replay would.
  const float lifetime = std::max(startLifetime, 1e-3f);
  float left = std::min(unseenTime_, lifetime);
  if (unseenTime_ >= lifetime) {
    particles_.clear();
    emitDebt_ = 0;
  }
  unseenTime_ = 0;
  constexpr float STEP = 1.0f / 30;
  // Short steps spread the births out, since particles emitted in one Simulate call all start at
  // the origin with age 0. The last step takes exactly what is left, which ends the loop.
  while (left > 0) {
    const float dt = std::min(left, STEP);
    Simulate(dt);
    left -= dt;
  }
}

void ParticleSystem::AppendDraw(DrawList& list, const Affine2&) const {
  // Out of sight is not drawn: the emitter and as far as a particle gets, against the screen.
  const Vec2 origin = gameObject() ? transform().Position().XY() : Vec2{};
  const float reach = std::fabs(startSpeed) * std::max(startLifetime, 0.0f) + startSize;
  // The y axis flips on the way to pixels, so the corners may swap order; hence the min and max
  // below.
  const Vec2 a = list.worldToScreen.Apply(origin - Vec2{reach, reach});
  const Vec2 b = list.worldToScreen.Apply(origin + Vec2{reach, reach});
  if (std::max(a.x, b.x) < 0 || std::min(a.x, b.x) > static_cast<float>(list.width) || std::max(a.y, b.y) < 0 ||
      std::min(a.y, b.y) > static_cast<float>(list.height)) {
    // MarkDrawn set this just before the call; clearing it makes the pending update count the
    // frame as unseen and lets the next MarkDrawn request another.
    drawn_ = false;
    return;
  }
  for (const Particle& p : particles_) {
    Color c = p.color;
    c.a *= 1.0f - Clamp01(p.age / p.lifetime);
    if (c.a > 0 && p.size > 0) list.AddCircle(DrawSpace::World, p.position, p.size * 0.5f, c);
  }
}

VN_DEFINE_COMPONENT(ParticleSystem)

}  // namespace vn
