#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/object.h"

namespace vn {

class Component;
class PrefabReader;
class PrefabWriter;

/// Old id -> new object, built by Instantiate so references inside a copied tree point into the copy.
using RefRemap = std::unordered_map<uint64_t, Object*>;
inline uint64_t RemapKey(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

/// One serialised member of a component type.
struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, PrefabReader&)> read;
  std::function<void(const Component&, nlohmann::json&, PrefabWriter&)> write;
  std::function<void(Component&, const RefRemap&)> remap;  ///< empty unless the field holds references
};

/// Bits of ComponentType::frameCallbacks.
inline constexpr uint8_t CALLS_FIXED_UPDATE = 1;
inline constexpr uint8_t CALLS_UPDATE = 2;
inline constexpr uint8_t CALLS_LATE_UPDATE = 4;
inline constexpr uint8_t CALLS_EVERY_FRAME = CALLS_FIXED_UPDATE | CALLS_UPDATE | CALLS_LATE_UPDATE;

/// Registry entry of a component type: its name, factory and the field table that serves
/// prefab loading, saving and reference remapping after a clone.
class ComponentType {
 public:
  std::string name;
  std::function<std::unique_ptr<Component>()> create;  ///< empty for abstract types
  std::vector<FieldInfo> fields;                       ///< base-class fields first
  const ComponentType* base = nullptr;
  /// The C++ type the entry was made for; a subclass that declares no entry of its own reports its
  /// parent's entry, and is told apart by this.
  const std::type_info* cppType = nullptr;
  /// Which per-frame callbacks of Behaviour the type (or a base between it and Behaviour) overrides, so
  /// the frame passes can skip the rest. All bits when unknown.
  uint8_t frameCallbacks = CALLS_EVERY_FRAME;
  /// The type derives from Behaviour (so do all its subclasses).
  bool isBehaviour = false;

  const FieldInfo* FindField(const std::string& fieldName) const;
  bool IsA(const ComponentType& other) const;

  template <class T>
  static ComponentType Make();
};

/// Name -> type, filled at start-up by the Register...Components() function of each library (and by tests for
/// their own types). Not locked: register before any game runs.
class ComponentRegistry {
 public:
  static void Register(const ComponentType& type);
  /// Each of `T...`; twice is harmless.
  template <class... T>
  static void Register() {
    (Register(T::StaticType()), ...);
  }
  static const ComponentType* Find(const std::string& name);
  static std::vector<std::string> Names();
};

}  // namespace vn
