/*
 * Moves a horizontal strip of pages by writing the scrollbar's value, with page positions spread
 * evenly from 0 to 1. The bar is written by the tween of MoveTo after a swipe, by GecisiDuzenle
 * for a while after a mark is chosen, and by the snap at the end of Update, which pulls towards
 * the page around scroll_pos. While scrolling is set, Update skips input and snapping so that they
 * don't work against the tween. The settled world is held by GameController: MoveTo starts from it
 * and stores the new one when its tween completes.
 */
#include "ui/swipe.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/game_controller.h"
#include "config/m_cache.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/scene/field_table.h"
#include "platform/time/frame_loop.h"
#include "platform/tween/tweens.h"
#include "ui/level_item.h"

namespace {
constexpr float PAGE_SECONDS = 0.1f;
// Counted from the end of the page tween, so a swipe keeps input and snapping off for about 0.1 +
// 0.15 = 0.25 s.
constexpr float RESET_SCROLL_SECONDS = 0.15f;
// Share of the remaining way covered per Update, not per second: from 0 towards a page at 1 the
// bar goes 0.1, 0.19, 0.271.
constexpr float SNAP_FACTOR = 0.1f;
constexpr float MARK_WINDOW_SECONDS = 1.0f;
constexpr const char* CLICKED_MARK = "clicked";
// Far below a pixel of the strip (a pixel of twenty pages is about 5e-5): the float noise of the scroll
// view writing the value back, which must neither page on a tap nor keep the snapping alive forever.
constexpr float STILL = 1e-6f;
}  // namespace

void swipe::Reflect(vn::FieldTable<swipe>& f) {
  f.Field("scrollbar", &swipe::scrollbar).Field("trsBtn", &swipe::trsBtn).Field("offset", &swipe::offset);
}
VN_DEFINE_COMPONENT(swipe)

void swipe::Awake() { gameController = GameController::Instance(); }

void swipe::Start() { CollectMarks(); }

// A child without a Button still gets an entry, a null one, so an index in btnPoints equals the
// child's index.
void swipe::CollectMarks() {
  btnPoints.clear();
  if (vn::GameObject* marks = trsBtn.Get())
    for (const auto& child : marks->children()) btnPoints.emplace_back(child->GetComponent<vn::ui::Button>());
}

// The first enabling only sets the flag; the focus on the current world is scheduled from the
// second one on.
void swipe::OnEnable() {
  if (!first) {
    first = true;
    return;
  }
  vn::Log::Error("swipe last");
  Tweens().DelayedCall(FOCUS_DELAY, [this] { FocusCurrentWorld(false); }, true).SetTag(this);
}

void swipe::MoveToLvel() {
  Tweens().DelayedCall(FOCUS_DELAY, [this] { FocusCurrentWorld(true); }, true).SetTag(this);
}

void swipe::FocusCurrentWorld(bool logPosition) {
  ComputePositions();
  GameController* controller = GameController::Instance();
  if (!controller || pos.empty()) return;
  // The test for an empty pos above keeps the upper bound from being -1. With five pages, a world
  // of 7 becomes 4.
  const int world = std::clamp(GameController::GetIndexWorld(controller->CurrentIDLevel()), 0,
                               static_cast<int>(pos.size()) - 1);
  // The marks are made with the map, after the pager started.
  if (vn::GameObject* marks = trsBtn.Get(); marks && marks->childCount() != btnPoints.size()) CollectMarks();
  if (world < static_cast<int>(btnPoints.size())) WhichBtnClicked(btnPoints[static_cast<size_t>(world)].Get());
  // Setting scroll_pos is enough to move the strip: the snap in Update then pulls the bar to this
  // page.
  scroll_pos = pos[static_cast<size_t>(world)];
  if (logPosition) vn::Log::Info("scroll_pos" + std::to_string(scroll_pos) + "//" + std::to_string(world));
  controller->SetCurrentWorld(world);
  if (MCache* cache = MCache::Instance()) {
    auto item = cache->levelsUI.find(controller->CurrentIDLevel());
    if (item != cache->levelsUI.end() && item->second) item->second->Selected();
  }
}

// Five pages give a distance of 0.25 and positions 0, 0.25, 0.5, 0.75 and 1. One page gets
// position 0, and no children leave pos empty, which is why callers check its size before
// indexing.
void swipe::ComputePositions() {
  const size_t pages = gameObject()->childCount();
  pos.assign(pages, 0.0f);
  if (pages < 2) return;
  const float distance = 1.0f / static_cast<float>(pages - 1);
  for (size_t i = 0; i < pages; ++i) pos[i] = distance * static_cast<float>(i);
}

float swipe::ScrollValue() const {
  vn::ui::Scrollbar* bar = scrollbar.Get();
  return bar ? bar->Value() : 0.0f;
}

void swipe::SetScrollValue(float value) {
  if (vn::ui::Scrollbar* bar = scrollbar.Get()) bar->SetValue(value);
}

// Counts from the controller's world, not from where the bar stands, so a long drag still pages by
// one. At either end the target stays the same and the tween brings the strip back to it.
void swipe::MoveTo(EDir dir) {
  GameController* controller = GameController::Instance();
  if (!controller) return;
  ComputePositions();
  int target = controller->CurrentWorld();
  if (dir == EDir::RIGHT && target < LAST_WORLD) ++target;
  if (dir == EDir::LEFT && target > 0) --target;
  if (pos.empty()) return;
  target = std::clamp(target, 0, static_cast<int>(pos.size()) - 1);
  // Set only after the early returns, because the way to ResetScroll leads through the tween's
  // completion.
  scrolling = true;
  const float goal = pos[static_cast<size_t>(target)];
  Tweens().Value(ScrollValue(), goal, PAGE_SECONDS, [this](float v) { SetScrollValue(v); })
      .SetEase(vn::Ease::OutCubic)
      .SetTag(this)
      .OnComplete([this, goal, target] {
        // Stored only now that the bar has arrived, so the snap holds the new page once scrolling
        // is cleared.
        scroll_pos = goal;
        if (GameController* gc = GameController::Instance()) gc->SetCurrentWorld(target);
        Tweens().DelayedCall(RESET_SCROLL_SECONDS, [this] { ResetScroll(); }).SetTag(this);
      });
}

// Finds the mark's index by name: the mark is renamed to "clicked" and the first sibling with that
// name gives the index. A mark without a parent counts as index 0.
void swipe::WhichBtnClicked(vn::ui::Button* btn) {
  if (!btn) return;
  vn::GameObject* mark = btn->gameObject();
  mark->name = CLICKED_MARK;
  int index = 0;
  if (vn::GameObject* parent = mark->parent()) {
    for (size_t i = 0; i < parent->childCount(); ++i)
      if (parent->GetChild(i)->name == CLICKED_MARK) {
        index = static_cast<int>(i);
        break;
      }
  }
  btnNumber = index;
  takeTheBtn = btn;
  time = 0;
  runIt = true;
  ComputePositions();
  if (index < static_cast<int>(pos.size())) scroll_pos = pos[static_cast<size_t>(index)];
}

// Eases the bar towards page btnNumber while scroll_pos lies within half a page of some position.
// With five pages and scroll_pos 0.5, only the page at 0.5 matches, its range being 0.375 to
// 0.625.
void swipe::GecisiDuzenle(float distance, const std::vector<float>& positions, vn::ui::Button* btn) {
  for (float page : positions) {
    if (scroll_pos < page + distance / 2 && scroll_pos > page - distance / 2 &&
        btnNumber < static_cast<int>(positions.size()))
      SetScrollValue(vn::Lerp(ScrollValue(), positions[static_cast<size_t>(btnNumber)], Time().deltaTime));
  }
  // Takes the "clicked" name away again, or the next search could stop at this old mark.
  if (btn) btn->gameObject()->name = ".";
}

void swipe::Update() {
  ComputePositions();
  // With a single page the division below would be by zero, and there is nowhere to page to.
  if (pos.size() < 2) return;
  const float distance = 1.0f / static_cast<float>(pos.size() - 1);
  if (runIt) {
    GecisiDuzenle(distance, pos, takeTheBtn.Get());
    time += Time().deltaTime;
    if (time > MARK_WINDOW_SECONDS) {
      time = 0;
      runIt = false;
    }
  }
  if (scrolling) return;
  const float value = ScrollValue();
  if (Input().IsButtonDown(0)) begin = value >= 1 ? pos.back() : value;
  if (Input().IsButtonUp(0)) {
    // The size of the drag doesn't matter, only its direction: any change beyond STILL moves one
    // page, and a plain tap moves none.
    if (value - begin > STILL) MoveTo(EDir::RIGHT);
    else if (value - begin < -STILL) MoveTo(EDir::LEFT);
  }
  if (Input().IsButtonHeld(0)) {
    // Following the bar during the drag lets the snap start from the place where it is let go.
    scroll_pos = value;
    return;
  }
  // With five pages and offset 0, a scroll_pos of 0.3 belongs to the page at 0.25, so a bar at 0.3
  // moves to 0.295 in this frame. Within STILL the exact page value is written, which ends the
  // approach.
  for (float page : pos)
    if (scroll_pos < page + distance / 2 - offset && scroll_pos > page - distance / 2 - offset)
      SetScrollValue(std::abs(page - value) < STILL ? page : vn::Lerp(value, page, SNAP_FACTOR));
}
