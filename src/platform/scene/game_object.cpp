/*
 * Builds and edits the object tree: each node owns its children and components through unique_ptr,
 * and a root is owned by its scene or, while detached, by whoever holds it. Edits first put the
 * node in its new list, with its parent and scene pointers set, and then call
 * Scene::RefreshActive, which may run behaviour callbacks on the finished tree. A detached tree
 * skips that step, so it can be assembled without callbacks. Moves go through the owning list,
 * parent's or scene's, which is why most methods begin by choosing it.
 */
#include "platform/scene/game_object.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/component_type.h"
#include "platform/scene/scene.h"

namespace vn {

namespace {
thread_local uint64_t nextComponentsStamp = 0;  // per thread, like the objects it stamps
// Increments before returning, so the first stamp on a thread is 1 and 0 stays free to mean
// "nothing cached yet".
uint64_t NextComponentsStamp() { return ++nextComponentsStamp; }
}  // namespace

GameObject::GameObject(std::string n) : name(std::move(n)), componentsStamp_(NextComponentsStamp()) {}

void GameObject::ComponentsChanged() {
  componentsStamp_ = NextComponentsStamp();
  transform.TellWatchers();
}

GameObject::~GameObject() {
  // Children before components, newest first, so that nothing outlives what it was attached to.
  while (!children_.empty()) children_.pop_back();
  while (!components_.empty()) components_.pop_back();
}

// Sets this object's own flag; whether it is active in the hierarchy also depends on its parents
// and is worked out by the scene. Without a scene the flag is just stored and takes effect when
// the tree is adopted.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (scene_) scene_->RefreshActive(*this);
}

// Reads the parent's cached result instead of walking to the root, so a parent must be refreshed
// before its children. RefreshActive goes top-down for that reason.
bool GameObject::ComputeActiveInHierarchy() const {
  if (!activeSelf_ || !scene_) return false;
  return parent_ ? parent_->activeInHierarchy_ : true;
}

int GameObject::GetSiblingIndex() const {
  // A detached root has no list that holds it; it searches its own children, finds no match and
  // reports 0.
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return;
  auto it = std::find_if(list->begin(), list->end(), [this](auto& p) { return p.get() == this; });
  if (it == list->end()) return;
  // Take ownership out before the erase: erasing a slot that still owned this object would delete
  // it in the middle of its own method.
  std::unique_ptr<GameObject> self = std::move(*it);
  list->erase(it);
  // Clamped against the list without this object. In [A, B, C], moving A to 2 leaves [B, C] with
  // size 2, so A goes in at the end: [B, C, A]. Index 9 gives the same result, -1 gives the front.
  size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), list->size());
  list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
}

void GameObject::SetAsLastSibling() {
  auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  // The full size is one past the last valid index; SetSiblingIndex clamps it to the end.
  if (list) SetSiblingIndex(static_cast<int>(list->size()));
}

// Hands the scene pointer down the whole subtree, including each behaviour's own copy. It runs no
// callbacks; callers follow it with RefreshActive.
void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->scene_ = scene;
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // The walk starts at the new parent itself, so making an object its own parent is refused too.
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) {
      Log::Error(name + ": cannot become a child of its own descendant");
      return;
    }
  Scene* targetScene = newParent ? newParent->scene_ : scene_;
  if (scene_ && targetScene != scene_) {
    Log::Error(name + ": cannot move an object between scenes");
    return;
  }
  // World values depend on the parent chain, so they are read before the parent pointer changes.
  Vec3 worldPos = transform.Position();
  Quat worldRot = transform.Rotation();
  Vec3 worldScale = transform.LossyScale();

  std::vector<std::unique_ptr<GameObject>>* from = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  std::unique_ptr<GameObject> self;
  if (from) {
    auto it = std::find_if(from->begin(), from->end(), [this](auto& p) { return p.get() == this; });
    if (it == from->end()) return;
    self = std::move(*it);
    from->erase(it);
  } else {
    Log::Error(name + ": a detached root is owned by its holder; use AdoptChild to move it");
    return;
  }
  SetParentPointer(newParent);
  if (newParent) {
    newParent->children_.push_back(std::move(self));
  } else {
    scene_->roots_.push_back(std::move(self));
  }
  if (worldPositionStays) {
    transform.SetPosition(worldPos);
    transform.SetRotation(worldRot);
    // Local scale is world scale over the new parent's: world 2 under a parent scaled 4 becomes
    // 0.5. On an axis where the parent's scale is practically zero, the world value is used as the
    // local one, avoiding a division by zero.
    Vec3 ps = newParent ? newParent->transform.LossyScale() : Vec3::One();
    auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
    transform.SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  }
  // The new parent may differ in activity from the old one. This comes last so that callbacks see
  // the final place and transform.
  if (scene_) scene_->RefreshActive(*this);
}

GameObject* GameObject::Find(const std::string& path) const {
  const GameObject* current = this;
  size_t pos = 0;
  // Empty parts and "." stay on the current object, so "a//b" equals "a/b" and an empty path
  // returns this object. Allowing pos to equal the size lets a trailing slash end as one more
  // empty part.
  while (current && pos <= path.size()) {
    size_t slash = path.find('/', pos);
    std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    if (!part.empty() && part != ".") {
      const GameObject* next = nullptr;
      if (part[0] == '#') {
        char* end = nullptr;
        long index = std::strtol(part.c_str() + 1, &end, 10);
        // The whole part after '#' must be a number: "#1" takes the second child, "#1x" finds
        // nothing. An index past the end gives null from GetChild, which ends the loop.
        if (end && *end == '\0' && index >= 0) next = current->GetChild(static_cast<size_t>(index));
      } else {
        for (const auto& child : current->children_)
          if (child->name == part) {
            next = child.get();
            break;
          }
      }
      current = next;
    }
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
  return const_cast<GameObject*>(current);
}

GameObject* GameObject::CreateChild(std::string childName) {
  return AdoptChild(std::make_unique<GameObject>(std::move(childName)));
}

GameObject* GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
  GameObject* raw = child.get();
  if (raw->scene_ && raw->scene_ != scene_) {
    Log::Error(raw->name + ": cannot adopt an object of another scene");
    return nullptr;
  }
  raw->SetParentPointer(this);
  children_.push_back(std::move(child));
  // The scene must be set before the refresh, as an object without one counts as inactive.
  if (scene_ && !raw->scene_) raw->SetSceneRecursive(scene_);
  if (scene_) scene_->RefreshActive(*raw);
  return raw;
}

Component* GameObject::AddComponentByName(const std::string& typeName) {
  const ComponentType* type = ComponentRegistry::Find(typeName);
  if (!type || !type->create) return nullptr;
  auto c = type->create();
  Component* raw = c.get();
  AttachComponent(std::move(c));
  return raw;
}

// The owner, scene pointer and list entry are in place before ComponentAdded, because that may run
// Awake and OnEnable at once, and those may look up sibling components.
void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  if (auto* b = dynamic_cast<Behaviour*>(raw)) b->scene_ = scene_;
  components_.push_back(std::move(component));
  ComponentsChanged();
  if (scene_) scene_->ComponentAdded(*this, *raw);
}

}  // namespace vn
