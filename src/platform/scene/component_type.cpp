/*
 * Looks up component types by name and walks their base chain. The map is created on first use, so
 * registration does not depend on static initialisation order.
 */
#include "platform/scene/component_type.h"

#include <map>

namespace vn {

namespace {
std::map<std::string, const ComponentType*>& Types() {
  static std::map<std::string, const ComponentType*> types;
  return types;
}
}  // namespace

const FieldInfo* ComponentType::FindField(const std::string& fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

bool ComponentType::IsA(const ComponentType& other) const {
  for (const ComponentType* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

// Only the address is kept, so the entry must outlive the map. A second type with the same name
// replaces the first.
void ComponentRegistry::Register(const ComponentType& type) { Types()[type.name] = &type; }

const ComponentType* ComponentRegistry::Find(const std::string& name) {
  auto it = Types().find(name);
  return it == Types().end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> names;
  for (auto& [name, type] : Types()) names.push_back(name);
  return names;
}

}  // namespace vn
