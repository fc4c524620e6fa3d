#pragma once
#include <map>
#include <vector>

#include "platform/core/dispatch.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/pointer_event_data.h"

namespace vn::ui {

/// Routes pointers to the user interface. Each frame it takes the pointer (from vn::Input in Update, or
/// from a test through ProcessPointer), finds the topmost raycast target of the enabled canvases and sends:
///   enter / exit to every object from the target up to the root that the pointer came onto / left;
///   down to the nearest handler from the target up, then initialise-potential-drag to the nearest drag
///   handler;
///   begin-drag once the pointer has moved `dragThreshold` pixels from the press, then drag on each move
///   (a press on another object than the dragged one is then cancelled: it gets up, and no click);
///   at release: up to the pressed object, click when the release is over the same click handler and no
///   drag happened, end-drag to the dragged object.
/// Every handler call goes through the dispatch point.
class UiEventSystem : public Behaviour {
  VN_COMPONENT(UiEventSystem, Behaviour)

 public:
  float dragThreshold = 10;          ///< pixels from the press before a drag begins
  float multiClickInterval = 0.3f;   ///< seconds between presses that count up the click count
  bool readsInput = true;            ///< false: pointers arrive only through ProcessPointer (tools, tests)

  /// One frame of one pointer: its position in window pixels and whether it is held now.
  void ProcessPointer(int pointerId, Vec2 position, bool pressed);
  /// A mouse wheel movement (x right, y up, in notches) over a window point.
  void ProcessScroll(Vec2 position, Vec2 delta);
  /// The pointer is gone (a touch lifted off the screen, the mouse left the window): a press ends without a
  /// click and the pointer leaves everything it was over.
  void CancelPointer(int pointerId);

  /// Topmost raycast target over all enabled canvases (laid out first); null over no user interface.
  GameObject* RaycastAll(Vec2 position);
  /// Whether the pointer was over a raycast target at its last processing.
  bool IsPointerOverUi(int pointerId = 0) const;
  /// State of a pointer seen before; null for an unknown id.
  const PointerEventData* Pointer(int pointerId) const;

  /// `start` or the nearest ancestor with a component that takes events of kind H; null when none.
  template <class H>
  static GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* go = start; go; go = go->parent())
      for (const auto& c : go->components())
        if (dynamic_cast<H*>(c.get()) && TakesEvents(*c)) return go;
    return nullptr;
  }
  /// Calls `method` on every component of `target` that takes events of kind H. False when none did.
  template <class H>
  static bool Execute(GameObject* target, PointerEventData& data, void (H::*method)(PointerEventData&),
                      const char* name) {
    if (!target) return false;
    std::vector<Ref<Component>> handlers;  // a handler may add or remove components
    for (const auto& c : target->components())
      if (dynamic_cast<H*>(c.get()) && TakesEvents(*c)) handlers.emplace_back(c.get());
    for (auto& ref : handlers)
      if (Component* c = ref.Get())
        if (auto* h = dynamic_cast<H*>(c)) Dispatch(c, name, [&] { (h->*method)(data); });
    return !handlers.empty();
  }
  /// Execute on GetEventHandler<H>(start); returns the object that took it.
  template <class H>
  static GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& data,
                                      void (H::*method)(PointerEventData&), const char* name) {
    GameObject* handler = GetEventHandler<H>(start);
    Execute<H>(handler, data, method, name);
    return handler;
  }
  /// A behaviour takes events while active and enabled; another component while its object is active.
  static bool TakesEvents(const Component& component);

 protected:
  void OnDisable() override;
  void Update() override;

 private:
  struct PointerState {
    PointerEventData data;
    std::vector<Ref<GameObject>> hovered;  // objects that got enter, target first
    Ref<GameObject> lastPress;
    bool held = false;
    bool hasPosition = false;
  };
  void HandleEnterExit(PointerState& state, GameObject* target);
  void HandlePress(PointerState& state, GameObject* target);
  void HandleDrag(PointerState& state);
  void HandleRelease(PointerState& state, GameObject* target);

  std::map<int, PointerState> pointers_;
};

}  // namespace vn::ui
