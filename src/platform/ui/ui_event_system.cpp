/*
 * Turns the position and held state of a pointer into enter, exit, press, drag, release, click and
 * scroll calls on scene objects. Update reads the input and feeds ProcessPointer, which raycasts
 * the canvases, works out press and release by comparing with the previous call, and runs the
 * enter/exit, press, drag and release steps in that order. The steps share one PointerState per
 * pointer id, which stays in pointers_ until CancelPointer erases it. Objects are remembered there
 * as Ref and tested for null when looked up again, because handlers run in between.
 */
#include "platform/ui/ui_event_system.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/scene/field_table.h"
#include "platform/time/frame_loop.h"
#include "platform/ui/canvas.h"

namespace vn::ui {

void UiEventSystem::Reflect(FieldTable<UiEventSystem>& f) {
  f.Field("dragThreshold", &UiEventSystem::dragThreshold)
      .Field("multiClickInterval", &UiEventSystem::multiClickInterval)
      .Field("readsInput", &UiEventSystem::readsInput);
}
VN_DEFINE_COMPONENT(UiEventSystem)

void UiEventSystem::OnDisable() {
  // The ids are copied first because CancelPointer erases from pointers_, which would invalidate
  // the iterator of a loop over the map itself.
  std::vector<int> ids;
  for (const auto& [id, state] : pointers_) ids.push_back(id);
  for (int id : ids) CancelPointer(id);
}

bool UiEventSystem::TakesEvents(const Component& component) {
  if (auto* b = dynamic_cast<const Behaviour*>(&component)) return b->IsActiveAndEnabled();
  return component.gameObject() && component.gameObject()->activeInHierarchy();
}

GameObject* UiEventSystem::RaycastAll(Vec2 position) {
  if (!scene()) return nullptr;
  // The first canvas that reports a hit wins, so the order of EnabledCanvases decides between
  // overlapping canvases. Each is laid out before its raycast, so the hit test sees current
  // positions.
  for (Canvas* canvas : Canvas::EnabledCanvases(*scene())) {
    canvas->UpdateLayout();
    if (GameObject* hit = canvas->Raycast(position)) return hit;
  }
  return nullptr;
}

bool UiEventSystem::IsPointerOverUi(int pointerId) const {
  const PointerEventData* data = Pointer(pointerId);
  return data && data->pointerCurrentRaycast.Get() != nullptr;
}

const PointerEventData* UiEventSystem::Pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second.data;
}

void UiEventSystem::ProcessPointer(int pointerId, Vec2 position, bool pressed) {
  PointerState& state = pointers_[pointerId];
  PointerEventData& data = state.data;
  data.pointerId = pointerId;
  // The first call for an id has no earlier position to compare with, so its delta is zero and the
  // pointer's appearance does not count as a move.
  data.delta = state.hasPosition ? position - data.position : Vec2{};
  data.position = position;
  state.hasPosition = true;
  GameObject* target = RaycastAll(position);
  data.pointerCurrentRaycast = target;

  bool down = pressed && !state.held;
  bool up = !pressed && state.held;
  state.held = pressed;
  HandleEnterExit(state, target);
  if (down) HandlePress(state, target);
  // Not run in the call that starts a press. At release it runs before HandleRelease, so the last
  // movement still reaches the dragged object ahead of end-drag.
  if ((pressed && !down) || up) HandleDrag(state);
  if (up) HandleRelease(state, target);
}

void UiEventSystem::ProcessScroll(Vec2 position, Vec2 delta) {
  if (delta == Vec2{}) return;
  PointerState& state = pointers_[0];
  state.data.scrollDelta = delta;
  ExecuteHierarchy<IScrollHandler>(RaycastAll(position), state.data, &IScrollHandler::OnScroll, "OnScroll");
  // Cleared so that later events of pointer 0, which share this data, do not carry an old scroll
  // amount.
  state.data.scrollDelta = {};
}

void UiEventSystem::CancelPointer(int pointerId) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  PointerState& state = it->second;
  // A held press is released over no target with the click ruled out: the pressed object still
  // gets up and a running drag still gets its end.
  if (state.held) {
    state.held = false;
    state.data.eligibleForClick = false;
    HandleRelease(state, nullptr);
  }
  HandleEnterExit(state, nullptr);
  // Erased last, since `state` refers into the map entry.
  pointers_.erase(it);
}

// Compares the new target and its ancestors with the objects entered before. Moving from A to B,
// both children of P, sends exit to A and enter to B; P is in both chains and gets neither.
void UiEventSystem::HandleEnterExit(PointerState& state, GameObject* target) {
  PointerEventData& data = state.data;
  if (target && data.pointerEnter.Get() == target) return;
  std::vector<GameObject*> chain;  // the new target and its ancestors
  for (GameObject* go = target; go; go = go->parent()) chain.push_back(go);
  auto inChain = [&](GameObject* go) { return std::find(chain.begin(), chain.end(), go) != chain.end(); };

  // Leave what is no longer under the pointer, deepest first; shared ancestors stay entered.
  std::vector<Ref<GameObject>> stillHovered;
  auto previous = state.hovered;
  for (auto& ref : previous) {
    GameObject* go = ref.Get();
    if (!go) continue;
    if (inChain(go)) {
      stillHovered.push_back(ref);
      continue;
    }
    Execute<IPointerExitHandler>(go, data, &IPointerExitHandler::OnPointerExit, "OnPointerExit");
  }
  // Set between the two loops: exit handlers still see the object being left, enter handlers
  // already see the new one.
  data.pointerEnter = target;
  std::vector<Ref<GameObject>> hovered;
  for (GameObject* go : chain) {
    bool already = std::any_of(stillHovered.begin(), stillHovered.end(), [go](const Ref<GameObject>& r) { return r.Get() == go; });
    if (!already) Execute<IPointerEnterHandler>(go, data, &IPointerEnterHandler::OnPointerEnter, "OnPointerEnter");
    hovered.emplace_back(go);
  }
  state.hovered = std::move(hovered);
}

void UiEventSystem::HandlePress(PointerState& state, GameObject* target) {
  PointerEventData& data = state.data;
  data.eligibleForClick = true;
  data.delta = {};
  data.dragging = false;
  data.useDragThreshold = true;
  data.used = false;
  data.pressPosition = data.position;
  data.pointerPressRaycast = target;

  GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(target, data, &IPointerDownHandler::OnPointerDown, "OnPointerDown");
  // Without a down handler the nearest click handler counts as pressed, so an object that handles
  // clicks alone can still be clicked.
  if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(target);
  double now = Time().unscaledTime;
  // The interval runs from press to press on the same object. With 0.3 seconds, presses at 1.0,
  // 1.2 and 1.6 count 1, 2 and 1, the last being 0.4 after the one before.
  if (pressed && pressed == state.lastPress.Get() && now - data.clickTime < multiClickInterval)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = now;
  data.pointerPress = pressed;
  data.rawPointerPress = target;
  state.lastPress = pressed;

  GameObject* drag = GetEventHandler<IDragHandler>(target);
  data.pointerDrag = drag;
  // Sent at the press, before any threshold test, so a handler can clear useDragThreshold, set to
  // true above, and let the drag begin on the first move.
  Execute<IInitializePotentialDragHandler>(drag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag,
                                           "OnInitializePotentialDrag");
}

void UiEventSystem::HandleDrag(PointerState& state) {
  PointerEventData& data = state.data;
  GameObject* drag = data.pointerDrag.Get();
  if (!drag) return;
  bool moving = data.delta != Vec2{};
  if (!data.dragging && moving) {
    Vec2 fromPress = data.position - data.pressPosition;
    // Compares squared lengths, which avoids a square root. With a threshold of 10, an offset of
    // (6, 8) gives 100 >= 100 and begins the drag, while (6, 7) gives 85 and does not.
    if (!data.useDragThreshold || fromPress.Dot(fromPress) >= dragThreshold * dragThreshold) {
      Execute<IBeginDragHandler>(drag, data, &IBeginDragHandler::OnBeginDrag, "OnBeginDrag");
      data.dragging = true;
    }
  }
  if (data.dragging && moving) {
    // The drag takes the pointer from a pressed control that is not the dragged object.
    if (GameObject* pressed = data.pointerPress.Get(); pressed && pressed != data.pointerDrag.Get()) {
      Execute<IPointerUpHandler>(pressed, data, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
      data.eligibleForClick = false;
      data.pointerPress.Reset();
      data.rawPointerPress.Reset();
    }
    // Looked up again because begin-drag and up handlers may have run since `drag` was read.
    if (GameObject* d = data.pointerDrag.Get()) Execute<IDragHandler>(d, data, &IDragHandler::OnDrag, "OnDrag");
  }
}

void UiEventSystem::HandleRelease(PointerState& state, GameObject* target) {
  PointerEventData& data = state.data;
  GameObject* pressed = data.pointerPress.Get();
  Execute<IPointerUpHandler>(pressed, data, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
  GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(target);
  // The pressed object must itself be the nearest click handler at the release point. pointerPress
  // is read again after the up call, so a press dropped by that handler gives no click.
  if (pressed && pressed == clickHandler && data.eligibleForClick && data.pointerPress.Get() == pressed)
    Execute<IPointerClickHandler>(pressed, data, &IPointerClickHandler::OnPointerClick, "OnPointerClick");
  if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging)
    Execute<IEndDragHandler>(drag, data, &IEndDragHandler::OnEndDrag, "OnEndDrag");
  data.eligibleForClick = false;
  data.pointerPress.Reset();
  data.rawPointerPress.Reset();
  data.pointerDrag.Reset();
  data.dragging = false;
}

void UiEventSystem::Update() {
  if (!readsInput) return;
  const vn::Input& input = Input();
  Vec2 position = input.PointerPosition();
  bool down = input.IsButtonDown(0), held = input.IsButtonHeld(0), up = input.IsButtonUp(0);
  if (down && up && !held) {
    // Pressed and released within one frame: still a click.
    ProcessPointer(0, position, true);
    ProcessPointer(0, position, false);
  } else {
    // A release and a new press within one frame leave the button held, so they are passed as
    // pressed and a press in progress simply goes on.
    ProcessPointer(0, position, held || (down && !up));
  }
  ProcessScroll(position, input.ScrollDelta());
}

}  // namespace vn::ui
