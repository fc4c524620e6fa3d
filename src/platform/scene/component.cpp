#include "platform/scene/component.h"

#include "platform/scene/component_type.h"
#include "platform/scene/game_object.h"

namespace vn {

Transform& Component::transform() const { return gameObject_->transform; }

const std::string& Component::name() const {
  static const std::string none;
  return gameObject_ ? gameObject_->name : none;
}

const std::string& Component::tag() const {
  static const std::string none;
  return gameObject_ ? gameObject_->tag : none;
}

bool Component::CompareTag(const std::string& t) const { return gameObject_ && gameObject_->tag == t; }

std::string Component::DebugName() const { return name() + "." + Type().name; }

}  // namespace vn
