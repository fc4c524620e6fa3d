#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/layer_collision_matrix.h"
#include "platform/physics/shape_2d.h"
#include "platform/scene/object.h"

namespace vn {

class Behaviour;
class CircleCollider2D;
class Collider2D;
class Rigidbody2D;
class DebugDraw;
class FrameLoop;
class GameObject;

/// The 2D physics of one scene, stepped by its frame loop right after FixedUpdate. Each step moves the
/// bodies, finds the overlapping pairs of taking-part colliders whose layers touch, and for each pair
/// that did not overlap in the previous step calls OnTriggerEnter2D(other) on every live behaviour of both
/// objects, through the dispatch point: once per overlap begin, in the order the colliders registered.
/// Colliders on the same object never pair.
class Physics2D {
 public:
  explicit Physics2D(FrameLoop& loop);
  ~Physics2D();
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  Vec2 gravity{0, -9.81f};

  LayerCollisionMatrix& layerCollisions() { return layers_; }
  const LayerCollisionMatrix& layerCollisions() const { return layers_; }
  void SetLayerCollision(int layerA, int layerB, bool collide) { layers_.Set(layerA, layerB, collide); }
  bool GetLayerCollision(int layerA, int layerB) const { return layers_.Touches(layerA, layerB); }

  /// One fixed step of `dt` seconds (the frame loop calls it; tools may call it directly).
  void Step(float dt);
  /// Pairs overlapping after the last step.
  size_t OverlapCount() const { return previous_.size(); }
  /// Whether two colliders would pair now: both taking part, different objects, layers touching, one a
  /// trigger, shapes overlapping.
  bool WouldTouch(const Collider2D& a, const Collider2D& b) const;

  void DrawDebug(DebugDraw& draw) const;

  /// Colliders and bodies join while enabled on an active object of this world's scene (they call these).
  void Add(Collider2D& collider);
  void Remove(Collider2D& collider);
  void Add(Rigidbody2D& body);
  void Remove(Rigidbody2D& body);
  size_t ColliderCount() const { return colliders_.size(); }

 private:
  struct Proxy {
    Shape2D shape;
    Vec2 min, max;
    Collider2D* collider;
    const CircleCollider2D* circle;  // the collider when it is a circle
    const GameObject* object;
    uint64_t serial;
    int layer;
    bool trigger;
  };
  // A pair is known by the registration serials of its colliders: a collider that left and came back
  // (disabled, deactivated) is a new participant, and a destroyed one never returns.
  struct Pair {
    uint64_t low, high;  // serials, low < high
    Collider2D* first;   // the collider of `low`
    Collider2D* second;
  };
  struct SortKey {
    float minX;
    uint32_t index;
  };
  // The stages of a step, in order; each reads what the one before it left.
  void IntegrateBodies(float dt);  // moves this scene's bodies
  void CollectProxies();           // proxies_: the world shape and bounds of each collider now
  void SortAlongX();               // order_: proxies by min x, ties by serial
  void FindOverlaps();             // current_: the overlapping pairs, sorted by serials
  bool Touch(const Proxy& a, const Proxy& b) const;  // the narrow phase of one candidate pair
  void FindBegins();               // begins_: pairs of current_ not in previous_
  void ReportBegins();             // OnTriggerEnter2D both ways for each of begins_
  void Deliver(const Ref<Collider2D>& self, const Ref<Collider2D>& other);

  FrameLoop& loop_;
  int hookId_ = 0;
  LayerCollisionMatrix layers_;
  std::vector<Collider2D*> colliders_;  // taking part; swap-removed (the sort by position and serial hides the order)
  std::vector<Rigidbody2D*> bodies_;
  uint64_t nextSerial_ = 1;
  std::vector<Proxy> proxies_;  // one per collider, at the same index, kept between steps
  std::vector<SortKey> order_;
  std::vector<Pair> current_;
  std::vector<Pair> previous_;  // sorted by (low, high); only the serials are read
  std::vector<Pair> begins_;
  std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> events_;  // Step's, kept for its capacity
  std::vector<Ref<Behaviour>> receivers_;                           // Deliver's, likewise
};

}  // namespace vn
