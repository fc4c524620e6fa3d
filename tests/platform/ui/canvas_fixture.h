#pragma once
#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event_system.h"
#include "support/engine_fixture.h"

namespace vntest {

/// A 1080 x 1920 canvas (one pixel per unit) with an event system; pointer frames are injected directly.
class CanvasTest : public EngineTest {
 protected:
  vn::GameObject* canvasObject = nullptr;
  vn::ui::Canvas* canvas = nullptr;
  vn::ui::UiEventSystem* events = nullptr;

  void SetUp() override {
    canvasObject = scene.CreateObject("Canvas");
    canvasObject->AddComponent<vn::ui::RectTransform>();
    canvas = canvasObject->AddComponent<vn::ui::Canvas>();
    canvas->SetScreenSize({1080, 1920});
    events = scene.CreateObject("EventSystem")->AddComponent<vn::ui::UiEventSystem>();
    events->readsInput = false;  // fed by hand
  }

  /// An element of `size` whose centre sits at `position` from its parent's centre (canvas units, y up).
  vn::ui::RectTransform* Element(const std::string& name, vn::GameObject* parent, vn::Vec2 position, vn::Vec2 size) {
    vn::GameObject* go = scene.CreateObject(name, parent ? parent : canvasObject);
    auto* rt = go->AddComponent<vn::ui::RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    return rt;
  }
  vn::ui::Image* Panel(const std::string& name, vn::GameObject* parent, vn::Vec2 position, vn::Vec2 size) {
    return Element(name, parent, position, size)->gameObject()->AddComponent<vn::ui::Image>();
  }
  /// Canvas point (origin at the centre, y up) -> window pixels.
  vn::Vec2 Screen(vn::Vec2 canvasPoint) const { return canvas->CanvasToScreen().Apply(canvasPoint); }
  vn::Vec2 ScreenCentre(vn::GameObject* go) const {
    return go->GetComponent<vn::ui::RectTransform>()->ScreenBounds().Center();
  }

  /// One pointer frame: the frame loop advances, then the pointer is processed at `canvasPoint`.
  void Pointer(vn::Vec2 canvasPoint, bool pressed, double seconds = 1.0 / 60.0) {
    Frame(seconds);
    events->ProcessPointer(0, Screen(canvasPoint), pressed);
  }
  void Click(vn::Vec2 canvasPoint) {
    Pointer(canvasPoint, true);
    Pointer(canvasPoint, false);
  }
};

}  // namespace vntest
