#pragma once
#include <memory>
#include <string>

#include "platform/scene/object.h"

namespace vn {

class GameObject;
class Input;
class Scene;
class Transform;
class ComponentType;
class FrameLoop;
class Tweens;
struct TimeState;
template <class T>
class FieldTable;

/// Something attached to a GameObject. Copies (for Instantiate) start detached.
class Component : public Object {
 public:
  using Base = void;
  Component() = default;
  Component(const Component& other) : Object(other) {}
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;
  std::string DebugName() const override;

  /// Its object's scene, null while detached: the way to its own game's systems.
  Scene* scene() const;
  /// Its game's frame loop, null while detached or when the game has none.
  FrameLoop* Loop() const;
  /// The clock of that loop; a clock standing at zero when there is none.
  const TimeState& Time() const;
  /// Its game's input; one where nothing is pressed when the game has none.
  const vn::Input& Input() const;
  /// Tween factories on its game's engine.
  vn::Tweens Tweens() const;

  virtual const ComponentType& Type() const = 0;
  virtual std::unique_ptr<Component> CloneComponent() const = 0;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

 private:
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
};

}  // namespace vn

/// Declares a concrete component type: its registry entry, clone, and field table.
#define VN_COMPONENT(TypeName, BaseType)                                                      \
 public:                                                                                      \
  using Base = BaseType;                                                                      \
  static constexpr const char* kTypeName = #TypeName;                                         \
  static const ::vn::ComponentType& StaticType();                                             \
  const ::vn::ComponentType& Type() const override { return StaticType(); }                  \
  std::unique_ptr<::vn::Component> CloneComponent() const override {                         \
    return std::make_unique<TypeName>(*this);                                                 \
  }                                                                                           \
  static void Reflect(::vn::FieldTable<TypeName>& fields);                                   \
                                                                                              \
 public:

/// Declares an abstract component type (no clone, no factory); concrete subclasses use VN_COMPONENT.
#define VN_ABSTRACT_COMPONENT(TypeName, BaseType)                                             \
 public:                                                                                      \
  using Base = BaseType;                                                                      \
  static constexpr const char* kTypeName = #TypeName;                                         \
  static const ::vn::ComponentType& StaticType();                                             \
  static void Reflect(::vn::FieldTable<TypeName>& fields);                                   \
                                                                                              \
 public:
