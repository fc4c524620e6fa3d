#include "platform/physics/physics_2d.h"

#include <algorithm>

#include "platform/core/dispatch.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/debug_draw.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/component_type.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"

namespace vn {

namespace {
bool PairLess(uint64_t aLow, uint64_t aHigh, uint64_t bLow, uint64_t bHigh) {
  return aLow != bLow ? aLow < bLow : aHigh < bHigh;
}
}  // namespace

Physics2D::Physics2D(FrameLoop& loop) : loop_(loop) {
  loop_.scene().physics_ = this;
  hookId_ = loop_.AddHook(FrameLoop::Phase::AfterFixedUpdate, [this] { Step(loop_.time().fixedDeltaTime); });
}

Physics2D::~Physics2D() {
  for (Collider2D* c : colliders_) c->physics_ = nullptr, c->registryIndex_ = -1;
  for (Rigidbody2D* b : bodies_) b->physics_ = nullptr, b->registryIndex_ = -1;
  loop_.RemoveHook(hookId_);
  if (loop_.scene().physics_ == this) loop_.scene().physics_ = nullptr;
}

void Physics2D::Add(Collider2D& c) {
  if (c.physics_) return;
  c.physics_ = this;
  c.registryIndex_ = static_cast<int>(colliders_.size());
  c.serial_ = nextSerial_++;
  colliders_.push_back(&c);
  Proxy& p = proxies_.emplace_back();
  p.collider = &c;
  p.object = c.gameObject();
  p.circle = dynamic_cast<const CircleCollider2D*>(&c);
  p.serial = c.serial_;
  order_.clear();  // sorted afresh
}

void Physics2D::Remove(Collider2D& c) {
  if (c.physics_ != this) return;
  const size_t i = static_cast<size_t>(c.registryIndex_);
  colliders_[i] = colliders_.back();
  colliders_[i]->registryIndex_ = static_cast<int>(i);
  colliders_.pop_back();
  proxies_[i] = proxies_.back();
  proxies_.pop_back();
  c.physics_ = nullptr;
  c.registryIndex_ = -1;
  order_.clear();
}

void Physics2D::Add(Rigidbody2D& b) {
  if (b.physics_) return;
  b.physics_ = this;
  b.registryIndex_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&b);
}

void Physics2D::Remove(Rigidbody2D& b) {
  if (b.physics_ != this) return;
  const size_t i = static_cast<size_t>(b.registryIndex_);
  bodies_[i] = bodies_.back();
  bodies_[i]->registryIndex_ = static_cast<int>(i);
  bodies_.pop_back();
  b.physics_ = nullptr;
  b.registryIndex_ = -1;
}

bool Physics2D::WouldTouch(const Collider2D& a, const Collider2D& b) const {
  if (&a == &b || !a.IsActiveAndEnabled() || !b.IsActiveAndEnabled()) return false;
  const GameObject* ga = a.gameObject();
  const GameObject* gb = b.gameObject();
  if (!ga || !gb || ga == gb) return false;
  if (!a.isTrigger && !b.isTrigger) return false;
  if (!layers_.Touches(ga->layer, gb->layer)) return false;
  return Collision2D::Overlap(a.WorldShape(), b.WorldShape());
}

void Physics2D::Step(float dt) {
  IntegrateBodies(dt);
  if (colliders_.empty() && previous_.empty()) return;  // nothing can touch, nothing was touching
  CollectProxies();
  SortAlongX();
  FindOverlaps();
  FindBegins();
  previous_.swap(current_);
  ReportBegins();
}

// Bodies first, so contacts see where things are after this step. Integrate never enables or disables
// anything, so the registry holds still while we walk it.
void Physics2D::IntegrateBodies(float dt) {
  for (Rigidbody2D* body : bodies_)
    if (body->Moves()) body->Integrate(dt, gravity);
}

// Runs for every collider in every step: its calls are taken into one body.
[[gnu::flatten]] void Physics2D::CollectProxies() {
  // Only what can change between steps is read again: the shape, the layer and whether it is a trigger.
  const size_t n = colliders_.size();
  for (size_t i = 0; i < n; ++i) {
    Proxy& p = proxies_[i];
    const Collider2D* c = p.collider;
    if (p.circle) {
      p.circle->CircleInto(p.shape);  // the common case, without the virtual call or the shape switch
      const Vec2 extent{p.shape.radius, p.shape.radius};
      p.min = p.shape.center - extent;
      p.max = p.shape.center + extent;
    } else {
      c->WorldShapeInto(p.shape);
      p.shape.Bounds(p.min, p.max);
    }
    p.layer = p.object->layer;
    p.trigger = c->isTrigger;
  }
}

// Sorting small keys rather than the proxies keeps the step cheap. Ties are broken by serial, so the sorted
// order is the one order there is, however it is reached: from last step's order (things move little from
// one step to the next) an insertion sort gets there in a few moves; when that takes too many, a full sort.
void Physics2D::SortAlongX() {
  auto less = [this](const SortKey& a, const SortKey& b) {
    return a.minX != b.minX ? a.minX < b.minX : proxies_[a.index].serial < proxies_[b.index].serial;
  };
  bool sorted = false;
  if (order_.size() == proxies_.size()) {
    for (SortKey& key : order_) key.minX = proxies_[key.index].min.x;
    size_t moves = 0;
    const size_t budget = 4 * order_.size() + 16;
    for (size_t i = 1; i < order_.size() && moves <= budget; ++i) {
      if (!less(order_[i], order_[i - 1])) continue;  // already in place: nearly every key, nearly every step
      SortKey key = order_[i];
      size_t j = i;
      for (; j > 0 && less(key, order_[j - 1]) && moves <= budget; --j, ++moves) order_[j] = order_[j - 1];
      order_[j] = key;
    }
    sorted = moves <= budget;
  }
  if (!sorted) {
    order_.clear();
    for (uint32_t i = 0; i < proxies_.size(); ++i) order_.push_back({proxies_[i].min.x, i});
    std::sort(order_.begin(), order_.end(), less);
  }
}

// Sweep along x: only proxies whose x ranges meet go on to the narrow phase.
void Physics2D::FindOverlaps() {
  current_.clear();
  const size_t n = order_.size();
  for (size_t i = 0; i < n; ++i) {
    const Proxy& a = proxies_[order_[i].index];
    for (size_t j = i + 1; j < n && order_[j].minX <= a.max.x; ++j) {
      const Proxy& b = proxies_[order_[j].index];
      if (!Touch(a, b)) continue;
      const Proxy& first = a.serial < b.serial ? a : b;
      const Proxy& second = a.serial < b.serial ? b : a;
      current_.push_back({first.serial, second.serial, first.collider, second.collider});
    }
  }
  std::sort(current_.begin(), current_.end(),
            [](const Pair& x, const Pair& y) { return PairLess(x.low, x.high, y.low, y.high); });
}

// The cheap rejections first: y ranges, then the pairing rules, then the shapes.
bool Physics2D::Touch(const Proxy& a, const Proxy& b) const {
  if (b.min.y > a.max.y || b.max.y < a.min.y) return false;
  if (a.object == b.object || (!a.trigger && !b.trigger)) return false;
  if (!layers_.Touches(a.layer, b.layer)) return false;
  return Collision2D::Overlap(a.shape, b.shape);
}

// In this step's sorted set and not in the last one's. Sorted by serials, they come out in registration
// order.
void Physics2D::FindBegins() {
  begins_.clear();
  size_t k = 0;
  for (const Pair& pair : current_) {
    while (k < previous_.size() && PairLess(previous_[k].low, previous_[k].high, pair.low, pair.high)) ++k;
    bool seen = k < previous_.size() && previous_[k].low == pair.low && previous_[k].high == pair.high;
    if (!seen) begins_.push_back(pair);
  }
}

void Physics2D::ReportBegins() {
  if (begins_.empty()) return;
  // Callbacks may disable, destroy or create colliders: hold everything by handle from here on.
  // The lists are kept between steps (no allocation once grown); taken out while in use, so that a callback
  // that steps again gets lists of its own.
  std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> events;
  events.swap(events_);
  events.clear();
  for (const Pair& pair : begins_) events.emplace_back(pair.first, pair.second);
  for (const auto& [first, second] : events) {
    Deliver(first, second);
    Deliver(second, first);
  }
  events_.swap(events);
}

void Physics2D::Deliver(const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
  Collider2D* mine = self.Get();
  if (!mine || !mine->IsActiveAndEnabled() || !other.Get()) return;
  GameObject* go = mine->gameObject();
  std::vector<Ref<Behaviour>> receivers;
  receivers.swap(receivers_);
  receivers.clear();
  for (const auto& c : go->components())
    if (c->Type().isBehaviour) receivers.emplace_back(static_cast<Behaviour*>(c.get()));
  for (const Ref<Behaviour>& ref : receivers) {
    Behaviour* b = ref.Get();
    Collider2D* them = other.Get();
    if (!them) break;
    if (b && b->IsActiveAndEnabled()) Dispatch(b, "OnTriggerEnter2D", [b, them] { b->OnTriggerEnter2D(them); });
  }
  receivers_.swap(receivers);
}

void Physics2D::DrawDebug(DebugDraw& draw) const {
  for (const Collider2D* c : colliders_) {
    Shape2D s = c->WorldShape();
    Color color = c->isTrigger ? Color{0.3f, 1, 0.3f, 1} : Color{1, 0.6f, 0.2f, 1};
    float z = c->transform().Position().z;
    if (s.kind == Shape2D::Kind::Circle) {
      draw.Circle(Vec3{s.center, z}, s.radius, color);
      continue;
    }
    Vec2 ax = s.axisX * s.halfSize.x, ay = s.AxisY() * s.halfSize.y;
    Vec3 corners[4] = {Vec3{s.center + ax + ay, z}, Vec3{s.center - ax + ay, z}, Vec3{s.center - ax - ay, z},
                       Vec3{s.center + ax - ay, z}};
    for (int i = 0; i < 4; ++i) draw.Line(corners[i], corners[(i + 1) % 4], color);
  }
}

}  // namespace vn
