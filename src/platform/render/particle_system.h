#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/renderer.h"

namespace vn {

/// A small CPU particle effect: particles leave the object's world position in seeded random directions,
/// live `startLifetime` seconds and fade out. Stepped once per frame with the scaled frame time; the same seed
/// and steps give the same particles. A change of startLifetime applies to particles emitted afterwards.
/// It is stepped only in the frame after it was drawn (and on screen), so nothing is done for it while
/// nothing draws it; drawn again, it starts over from the last lifetime's worth of emission, so it looks as
/// if it had gone on all along.
class ParticleSystem : public Renderer {
  VN_COMPONENT(ParticleSystem, Renderer)
 public:
  bool emissionEnabled = true;
  float rateOverTime = 20;   ///< particles per second
  float startLifetime = 0.5f;  ///< seconds
  float startSpeed = 1;      ///< world units per second
  float startSize = 0.1f;    ///< diameter, world units
  Color startColor = Color::White();
  int maxParticles = 100;
  uint32_t seed = 1;

  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    Color color;
  };

  void Play() { emissionEnabled = true; }
  /// Stops emitting; live particles finish their lives.
  void Stop() { emissionEnabled = false; }
  void Clear() { particles_.clear(); }
  /// Emits `count` particles at once (respects maxParticles).
  void Emit(int count);
  /// Ages, moves and emits for `dt` seconds.
  void Simulate(float dt);
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  void OnEnable() override;
  void OnUpdateRequest() override;
  using Renderer::AppendDraw;
  void AppendDraw(DrawList& list, const Affine2& localToWorld) const override;

 private:
  float NextRandom();  // [0, 1)
  /// Replays up to one lifetime of the time it was not stepped.
  void CatchUp();
  void Drawn() const override;
  std::vector<Particle> particles_;
  float unseenTime_ = 0;  // seconds of frames it was not stepped in
  double steppedUntil_ = -1;  // scene time up to which it has been stepped (or counted as unseen)
  float emitDebt_ = 0;
  uint32_t rngState_ = 0;
};

}  // namespace vn
