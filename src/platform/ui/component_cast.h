#pragma once
// Type tests through the component registry entries (a walk up the base types by pointer) in place of
// dynamic_cast, which the layout pass would otherwise spend most of its time in.
#include "platform/scene/component_type.h"
#include "platform/scene/game_object.h"

namespace vn::ui {

/// `component` as a T (a type declared with VN_COMPONENT or VN_ABSTRACT_COMPONENT), or null.
template <class T>
T* ComponentCast(Component* component) {
  return component && component->Type().IsA(T::StaticType()) ? static_cast<T*>(component) : nullptr;
}

/// The first component of `object` that is a T, or null.
template <class T>
T* FindComponent(const GameObject& object) {
  for (const auto& c : object.components())
    if (T* t = ComponentCast<T>(c.get())) return t;
  return nullptr;
}

}  // namespace vn::ui
