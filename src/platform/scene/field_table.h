#pragma once
// Included by the .cpp files that define component field tables; it pulls in the JSON library,
// so keep it out of headers.
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/json_math.h"
#include "platform/core/outside_json.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"
#include "platform/scene/prefab.h"

namespace vn {

/// How one member type is read from and written to a prefab, and remapped after a clone.
/// The primary template covers everything nlohmann::json converts (numbers, bool, strings, enums,
/// vectors, and structs with to_json/from_json).
template <class M, class Enable = void>
struct FieldTraits {
  static constexpr bool kHasRefs = false;
  static void Read(M& member, const nlohmann::json& j, PrefabReader&) { j.get_to(member); }
  static void Write(const M& member, nlohmann::json& j, PrefabWriter&) { j = member; }
  static void Remap(M&, const RefRemap&) {}
};

// Whole numbers go through the checked read: a converting get<int>() is undefined for 1e35.
template <class M>
struct FieldTraits<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
  static constexpr bool kHasRefs = false;
  static void Read(M& member, const nlohmann::json& j, PrefabReader&) { member = WholeNumberFromJson<M>(j, "the value"); }
  static void Write(const M& member, nlohmann::json& j, PrefabWriter&) { j = member; }
  static void Remap(M&, const RefRemap&) {}
};

// Enumerations are named by text (their own from_json); a number must still fit the underlying type.
template <class M>
struct FieldTraits<M, std::enable_if_t<std::is_enum_v<M>>> {
  static constexpr bool kHasRefs = false;
  static void Read(M& member, const nlohmann::json& j, PrefabReader&) {
    // Checked first; the conversion itself stays with the enumeration (a text-named one refuses numbers).
    if (j.is_number()) (void)WholeNumberFromJson<std::underlying_type_t<M>>(j, "the value");
    j.get_to(member);
  }
  static void Write(const M& member, nlohmann::json& j, PrefabWriter&) { j = member; }
  static void Remap(M&, const RefRemap&) {}
};

template <class M>
struct FieldTraits<std::vector<M>, std::enable_if_t<(std::is_integral_v<M> && !std::is_same_v<M, bool>) ||
                                                    std::is_enum_v<M>>> {
  static constexpr bool kHasRefs = false;
  static void Read(std::vector<M>& member, const nlohmann::json& j, PrefabReader& reader) {
    if (!j.is_array()) throw std::invalid_argument("expected a list of numbers");
    std::vector<M> next(j.size());
    for (size_t i = 0; i < j.size(); ++i) FieldTraits<M>::Read(next[i], j[i], reader);
    member = std::move(next);
  }
  static void Write(const std::vector<M>& member, nlohmann::json& j, PrefabWriter&) { j = member; }
  static void Remap(std::vector<M>&, const RefRemap&) {}
};

template <class T>
struct FieldTraits<Ref<T>> {
  static constexpr bool kHasRefs = true;
  static void Read(Ref<T>& member, const nlohmann::json& j, PrefabReader& reader) {
    if (j.is_null()) {
      member.Reset();
      return;
    }
    std::string path = j.get<std::string>();
    Ref<T>* target = &member;
    reader.Defer([target, path](PrefabReader& r) { *target = r.template ResolvePath<T>(path); });
  }
  static void Write(const Ref<T>& member, nlohmann::json& j, PrefabWriter& writer) {
    T* obj = member.Get();
    j = obj ? nlohmann::json(writer.PathOf(obj)) : nlohmann::json(nullptr);
  }
  static void Remap(Ref<T>& member, const RefRemap& map) {
    if (member.Id().IsNull()) return;
    auto it = map.find(RemapKey(member.Id()));
    if (it != map.end()) member = Ref<T>(static_cast<T*>(it->second));
  }
};

template <class T>
struct FieldTraits<std::vector<Ref<T>>> {
  static constexpr bool kHasRefs = true;
  static void Read(std::vector<Ref<T>>& member, const nlohmann::json& j, PrefabReader& reader) {
    member.assign(j.size(), Ref<T>{});
    for (size_t i = 0; i < j.size(); ++i) FieldTraits<Ref<T>>::Read(member[i], j[i], reader);
  }
  static void Write(const std::vector<Ref<T>>& member, nlohmann::json& j, PrefabWriter& writer) {
    j = nlohmann::json::array();
    for (const auto& r : member) {
      nlohmann::json e;
      FieldTraits<Ref<T>>::Write(r, e, writer);
      j.push_back(e);
    }
  }
  static void Remap(std::vector<Ref<T>>& member, const RefRemap& map) {
    for (auto& r : member) FieldTraits<Ref<T>>::Remap(r, map);
  }
};

/// Builder for a component type's field table; used inside T::Reflect.
template <class T>
class FieldTable {
 public:
  explicit FieldTable(std::vector<FieldInfo>& out) : out_(out) {}

  template <class M>
  FieldTable& Field(const char* name, M T::*member) {
    FieldInfo info;
    info.name = name;
    info.read = [member](Component& c, const nlohmann::json& j, PrefabReader& r) {
      FieldTraits<M>::Read(static_cast<T&>(c).*member, j, r);
    };
    info.write = [member](const Component& c, nlohmann::json& j, PrefabWriter& w) {
      FieldTraits<M>::Write(static_cast<const T&>(c).*member, j, w);
    };
    if constexpr (FieldTraits<M>::kHasRefs) {
      info.remap = [member](Component& c, const RefRemap& map) { FieldTraits<M>::Remap(static_cast<T&>(c).*member, map); };
    }
    for (auto& existing : out_)
      if (existing.name == info.name) {
        existing = std::move(info);  // a derived type may redeclare a base field
        return *this;
      }
    out_.push_back(std::move(info));
    return *this;
  }

 private:
  std::vector<FieldInfo>& out_;
};

namespace detail {
// `&T::F` names Behaviour::F unless some class from Behaviour down to T declares F. An override that
// cannot be named from here (not public) counts as an override.
#define VN_INHERITS_CALLBACK(F)                                                            \
  template <class T>                                                                       \
  constexpr bool Inherits##F() {                                                           \
    if constexpr (requires { &T::F; }) return std::is_same_v<decltype(&T::F), void (Behaviour::*)()>; \
    else return false;                                                                     \
  }
VN_INHERITS_CALLBACK(FixedUpdate)
VN_INHERITS_CALLBACK(Update)
VN_INHERITS_CALLBACK(LateUpdate)
#undef VN_INHERITS_CALLBACK
}  // namespace detail

template <class T>
ComponentType ComponentType::Make() {
  ComponentType type;
  type.name = T::kTypeName;
  type.cppType = &typeid(T);
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    type.isBehaviour = true;
    type.frameCallbacks = static_cast<uint8_t>((detail::InheritsFixedUpdate<T>() ? 0 : CALLS_FIXED_UPDATE) |
                                               (detail::InheritsUpdate<T>() ? 0 : CALLS_UPDATE) |
                                               (detail::InheritsLateUpdate<T>() ? 0 : CALLS_LATE_UPDATE));
  }
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    type.create = [] { return std::unique_ptr<Component>(new T()); };
  }
  using B = typename T::Base;
  if constexpr (!std::is_void_v<B> && requires { B::StaticType(); }) {
    const ComponentType& baseType = B::StaticType();
    type.base = &baseType;
    // Base fields act on the base subobject; the static_cast in their lambdas stays valid for T.
    type.fields = baseType.fields;
  }
  FieldTable<T> table(type.fields);
  T::Reflect(table);
  return type;
}

}  // namespace vn

/// Defines the type entry of a component declared with VN_COMPONENT or VN_ABSTRACT_COMPONENT. Use inside the
/// type's namespace, in its .cpp file, and list the type in its library's Register...Components().
#define VN_DEFINE_COMPONENT(TypeName)                                                   \
  const ::vn::ComponentType& TypeName::StaticType() {                                   \
    static const ::vn::ComponentType type = ::vn::ComponentType::Make<TypeName>();      \
    return type;                                                                        \
  }
