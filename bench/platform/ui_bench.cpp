/*
 * Measures the CPU cost of two parts of a UI frame on the same large menu: laying it out and
 * drawing it, and routing a moving pointer through it. MenuCanvas builds the whole object tree in
 * its constructor, so the building stays outside the timed loops. One benchmark then drives the
 * canvas directly and the other drives the event system, and both reuse one tree for the whole
 * run.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/render/draw_list.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event_system.h"

namespace {

// A main-menu-sized canvas: 20 world cards side by side in a masked strip, each a grid of 10 level items
// (background, icon, number text, button): about 1,000 elements, 600 graphics.
struct MenuCanvas {
  vn::Scene scene;
  // Both pointers are borrowed from objects made in scene, so they must not be used after it is
  // gone.
  vn::ui::Canvas* canvas = nullptr;
  vn::ui::UiEventSystem* events = nullptr;

  vn::ui::RectTransform* Element(const std::string& name, vn::GameObject* parent, vn::Vec2 size) {
    auto* rt = scene.CreateObject(name, parent)->AddComponent<vn::ui::RectTransform>();
    rt->sizeDelta = size;
    return rt;
  }
  MenuCanvas() {
    vn::GameObject* root = scene.CreateObject("Canvas");
    root->AddComponent<vn::ui::RectTransform>();
    canvas = root->AddComponent<vn::ui::Canvas>();
    canvas->SetScreenSize({1080, 2340});
    events = scene.CreateObject("EventSystem")->AddComponent<vn::ui::UiEventSystem>();
    // The pointer positions come from the benchmark's own ProcessPointer calls.
    events->readsInput = false;
    vn::ui::RectTransform* strip = Element("Strip", root, {1080, 1450});
    strip->gameObject()->AddComponent<vn::ui::RectMask>();
    vn::ui::RectTransform* content = Element("Content", strip->gameObject(), {1080 * 20, 1450});
    auto* row = content->gameObject()->AddComponent<vn::ui::GridLayoutGroup>();
    row->cellSize = {1080, 1450};
    for (int w = 0; w < 20; ++w) {
      vn::ui::RectTransform* card = Element("World", content->gameObject(), {1080, 1450});
      auto* grid = card->gameObject()->AddComponent<vn::ui::GridLayoutGroup>();
      // Three columns take 3 * 300 + 2 * 40 = 980 of the card's 1080 units; ten items make four
      // rows, 4 * 300 + 3 * 40 = 1320 of its 1450.
      grid->cellSize = {300, 300};
      grid->spacing = {40, 40};
      grid->constraint = vn::ui::GridLayoutGroup::Constraint::FixedColumnCount;
      grid->constraintCount = 3;
      for (int i = 0; i < 10; ++i) {
        vn::ui::RectTransform* item = Element("Level_Item", card->gameObject(), {300, 300});
        item->gameObject()->AddComponent<vn::ui::Image>()->cornerRadius = 30;
        item->gameObject()->AddComponent<vn::ui::Button>();
        vn::ui::RectTransform* icon = Element("Icon", item->gameObject(), {200, 200});
        icon->gameObject()->AddComponent<vn::ui::Image>();
        vn::ui::RectTransform* number = Element("Number", item->gameObject(), {200, 80});
        auto* text = number->gameObject()->AddComponent<vn::ui::Text>();
        // Numbers run from 1 to 200 across the cards: w = 2, i = 4 gives 2 * 10 + 4 + 1 = 25.
        text->text = std::to_string(w * 10 + i + 1);
        text->fontSize = 60;
      }
    }
  }
};

void BM_UiMenuLayoutAndDraw(benchmark::State& state) {
  MenuCanvas menu;
  vn::DrawList list;
  for (auto _ : state) {
    // Emptied each pass, or the list would grow with the iterations and later passes would measure
    // more than one frame.
    list.Clear();
    menu.canvas->UpdateLayout();
    menu.canvas->Draw(list);
    benchmark::DoNotOptimize(list.Size());
  }
}
BENCHMARK(BM_UiMenuLayoutAndDraw)->Unit(benchmark::kMicrosecond);

// One pointer frame over the menu: layout, raycast and enter/exit routing.
void BM_UiMenuPointerFrame(benchmark::State& state) {
  MenuCanvas menu;
  vn::Vec2 point = {200, 900};
  for (auto _ : state) {
    menu.events->ProcessPointer(0, point, false);
    // Walks right from 200 in steps of 37 and goes back to 200 after 829, the first value above
    // 800, so the pointer keeps moving over the menu.
    point.x = point.x > 800 ? 200 : point.x + 37;
  }
}
BENCHMARK(BM_UiMenuPointerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
