#pragma once
#include <functional>
#include <string>

#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

/// Null-safe steps on the optional elements of a screen's layout: a missing element is skipped, as the
/// layout may leave any of them out.
class UIElements {
 public:
  static void SetShown(const vn::Ref<vn::GameObject>& object, bool on) {
    if (vn::GameObject* go = object.Get()) go->SetActive(on);
  }
  template <class C>
  static void SetShown(const vn::Ref<C>& component, bool on) {
    if (C* c = component.Get()) c->gameObject()->SetActive(on);
  }
  template <class C>
  static bool IsShown(const vn::Ref<C>& component) {
    C* c = component.Get();
    return c && c->gameObject()->activeSelf();
  }
  static void SetText(const vn::Ref<vn::ui::Text>& label, const std::string& text) {
    if (vn::ui::Text* t = label.Get()) t->text = text;
  }
  /// Adds `handler` to the button's clicks.
  static void Bind(const vn::Ref<vn::ui::Button>& button, std::function<void()> handler) {
    if (vn::ui::Button* b = button.Get()) b->onClick.AddListener(std::move(handler));
  }
  /// Replaces every listener of the button's clicks by `handler`.
  static void Rebind(const vn::Ref<vn::ui::Button>& button, std::function<void()> handler) {
    if (vn::ui::Button* b = button.Get()) {
      b->onClick.RemoveAllListeners();
      b->onClick.AddListener(std::move(handler));
    }
  }
  static void SetInteractable(const vn::Ref<vn::ui::Button>& button, bool on) {
    if (vn::ui::Button* b = button.Get()) b->SetInteractable(on);
  }
};
