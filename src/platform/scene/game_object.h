#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace vn {

class Scene;
class Behaviour;

/// A node of the scene tree. A parent owns its children (ordered: "child i" is stable) and its components.
/// An object outside any scene (a loaded template) gets no lifecycle callbacks.
class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  Transform transform{this};

  std::string DebugName() const override { return name; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(const std::string& t) const { return tag == t; }
  /// Marked by Destroy; still readable until the end of the frame.
  bool IsDestroying() const { return destroying_; }

  GameObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  GameObject* GetChild(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  int GetSiblingIndex() const;
  /// Moves this object within its parent's (or the scene's root) list; out-of-range indices clamp.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  /// Moves this object under `newParent` (null: a root of its scene). With `worldPositionStays` the world
  /// position, rotation and scale are kept, otherwise the local values.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  /// Child by path: names separated by '/', "#i" selects child i.
  GameObject* Find(const std::string& path) const;
  /// Creates an empty child (in this object's scene, if any).
  GameObject* CreateChild(std::string childName);
  /// Takes ownership of a detached tree and appends it as the last child.
  GameObject* AdoptChild(std::unique_ptr<GameObject> child);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AttachComponent(std::move(owned));
    return raw;
  }
  /// Adds a component created from its registry entry; null if the type is unknown or abstract.
  Component* AddComponentByName(const std::string& typeName);
  void AttachComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// Depth first, this object included. Inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !IsActiveForSearch()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// Changes whenever a component is attached or removed, so lookups of a sibling can be cached. Never 0,
  /// never shared with another object.
  uint64_t ComponentsStamp() const { return componentsStamp_; }

 private:
  friend class Scene;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !IsActiveForSearch()) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }
  // Templates (outside a scene) are searched by their own active flags.
  bool IsActiveForSearch() const { return scene_ ? activeInHierarchy_ : activeSelf_; }
  void SetSceneRecursive(Scene* scene);
  void SetParentPointer(GameObject* parent) {
    parent_ = parent;
    transform.parent_ = parent ? &parent->transform : nullptr;
    transform.ParentChanged();
  }
  bool ComputeActiveInHierarchy() const;
  void ComponentsChanged();

  std::vector<std::unique_ptr<Component>> components_;
  uint64_t componentsStamp_;
  std::vector<std::unique_ptr<GameObject>> children_;
  GameObject* parent_ = nullptr;  // set through SetParentPointer only, which keeps the transform's in step
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}

}  // namespace vn
