/*
 * Finds a component's surroundings by going from its object to the scene, and from there to the
 * loop, input and tweens. While detached, most lookups give null or a shared idle value, but
 * transform() needs an attached object.
 */
#include "platform/scene/component.h"

#include "platform/scene/component_type.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"
#include "platform/tween/tweens.h"

namespace vn {

Transform& Component::transform() const { return gameObject_->transform; }

const std::string& Component::name() const {
  // Static because a reference is returned, which must stay valid after the call.
  static const std::string none;
  return gameObject_ ? gameObject_->name : none;
}

const std::string& Component::tag() const {
  static const std::string none;
  return gameObject_ ? gameObject_->tag : none;
}

Scene* Component::scene() const { return gameObject_ ? gameObject_->scene() : nullptr; }

FrameLoop* Component::Loop() const {
  Scene* s = scene();
  return s ? s->loop() : nullptr;
}

const TimeState& Component::Time() const {
  static const TimeState stopped;
  FrameLoop* loop = Loop();
  return loop ? loop->time() : stopped;
}

const vn::Input& Component::Input() const {
  // The vn:: is needed because plain Input means this method inside the class.
  static const vn::Input idle;
  Scene* s = scene();
  return s && s->input() ? *s->input() : idle;
}

vn::Tweens Component::Tweens() const {
  Scene* s = scene();
  return vn::Tweens(s ? s->tweens() : nullptr);
}

bool Component::CompareTag(const std::string& t) const { return gameObject_ && gameObject_->tag == t; }

std::string Component::DebugName() const { return name() + "." + Type().name; }

}  // namespace vn
