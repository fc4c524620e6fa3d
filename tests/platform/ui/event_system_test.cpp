/*
 * Feeds pointer positions and presses to the UI event system and checks which object is hit and
 * which handlers run, in what order. Test components write their events into a log reached through
 * a global pointer; the fixture builds a canvas with a button in a masked scroll view and points
 * the global at its own log. Tests then inject pointer frames, or call a control directly, and
 * compare the log with the expected lines.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log_capture.h"
#include "platform/input/input.h"
#include "platform/scene/field_table.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "canvas_fixture.h"

namespace {

// A global because the components are made by AddComponent and are handed no log. It is null
// outside a test: components may outlive the fixture's log, and their late notes are then dropped.
std::vector<std::string>* gLog = nullptr;
void Note(const std::string& line) {
  if (gLog) gLog->push_back(line);
}

/// Notes every pointer event its object gets.
class UiRecorder : public vn::Behaviour,
                   public vn::ui::IPointerEnterHandler,
                   public vn::ui::IPointerExitHandler,
                   public vn::ui::IPointerDownHandler,
                   public vn::ui::IPointerUpHandler,
                   public vn::ui::IPointerClickHandler {
  VN_COMPONENT(UiRecorder, vn::Behaviour)
  void OnPointerEnter(vn::ui::PointerEventData&) override { Note(name() + ":enter"); }
  void OnPointerExit(vn::ui::PointerEventData&) override { Note(name() + ":exit"); }
  void OnPointerDown(vn::ui::PointerEventData&) override { Note(name() + ":down"); }
  void OnPointerUp(vn::ui::PointerEventData&) override { Note(name() + ":up"); }
  // The count tells a double click from two single ones: the lines end in click1 and click2.
  void OnPointerClick(vn::ui::PointerEventData& d) override { Note(name() + ":click" + std::to_string(d.clickCount)); }
};
// There are no fields to register, but VN_COMPONENT declares this function, so it needs a
// definition.
void UiRecorder::Reflect(vn::FieldTable<UiRecorder>&) {}
VN_DEFINE_COMPONENT(UiRecorder)

/// A scroll view that notes the drag events it gets before handling them.
class RecordingScroll : public vn::ui::ScrollRect {
  VN_COMPONENT(RecordingScroll, vn::ui::ScrollRect)
  void OnInitializePotentialDrag(vn::ui::PointerEventData& d) override {
    Note(name() + ":potentialDrag");
    // The base still has to get the event, or the view would log drags without scrolling.
    ScrollRect::OnInitializePotentialDrag(d);
  }
  void OnBeginDrag(vn::ui::PointerEventData& d) override {
    Note(name() + ":beginDrag");
    ScrollRect::OnBeginDrag(d);
  }
  void OnDrag(vn::ui::PointerEventData& d) override {
    Note(name() + ":drag");
    ScrollRect::OnDrag(d);
  }
  void OnEndDrag(vn::ui::PointerEventData& d) override {
    Note(name() + ":endDrag");
    ScrollRect::OnEndDrag(d);
  }
};
void RecordingScroll::Reflect(vn::FieldTable<RecordingScroll>&) {}
VN_DEFINE_COMPONENT(RecordingScroll)

using Lines = std::vector<std::string>;

/// canvas > tapArea (invisible full-screen button behind everything), list (400 x 400 scroll view, recorder) > viewport (masked) > content > button (600 wide, so it
/// sticks out of the viewport; recorder) > label; and an overlay drawn after the list over its left part.
class UiEventTest : public vntest::CanvasTest {
 protected:
  Lines log;
  vn::GameObject* list = nullptr;
  vn::GameObject* button = nullptr;
  vn::GameObject* label = nullptr;
  vn::GameObject* overlay = nullptr;
  RecordingScroll* scroll = nullptr;

  void SetUp() override {
    // The base makes the canvas that the elements below are parented to, so it comes first. Order
    // matters among siblings too: a later one is drawn over and hit before an earlier one, which
    // puts tapArea at the back and overlay in front.
    CanvasTest::SetUp();
    gLog = &log;
    vn::ui::Image* tap = Panel("tapArea", nullptr, {0, 0}, {0, 0});
    tap->rectTransform()->SetAnchors({0, 0}, {1, 1});
    tap->color = vn::Color::Clear();
    tap->gameObject()->AddComponent<vn::ui::Button>();
    list = Panel("list", nullptr, {0, 0}, {400, 400})->gameObject();
    list->AddComponent<UiRecorder>();
    vn::ui::RectTransform* viewport = Element("viewport", list, {0, 0}, {0, 0});
    viewport->SetAnchors({0, 0}, {1, 1});
    viewport->gameObject()->AddComponent<vn::ui::RectMask>();
    vn::ui::RectTransform* content = Element("content", viewport->gameObject(), {0, 0}, {0, 1000});
    // With anchors and pivot at the top, the 1000-unit content hangs from the viewport's top edge
    // at canvas y = 200 and runs on below the visible part.
    content->SetAnchors({0, 1}, {1, 1});
    content->pivot = {0.5f, 1};
    content->SetAnchoredPosition({0, 0});
    scroll = list->AddComponent<RecordingScroll>();
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->horizontal = false;
    // 100 below that edge puts the button's centre at canvas (0, 100). It spans x -300 to 300, of
    // which the mask leaves -200 to 200; the pointer positions in the tests follow from this.
    button = Panel("button", content->gameObject(), {0, -100}, {600, 100})->gameObject();
    button->GetComponent<vn::ui::RectTransform>()->SetAnchors({0.5f, 1});  // 100 below the content's top
    button->AddComponent<vn::ui::Button>();
    button->AddComponent<UiRecorder>();
    label = Element("label", button, {0, 0}, {200, 50})->gameObject();
    label->AddComponent<vn::ui::Text>()->text = "Play";
    overlay = Panel("overlay", nullptr, {-150, 0}, {100, 400})->gameObject();
    Frame();
  }
  void TearDown() override { gLog = nullptr; }
};

TEST_F(UiEventTest, TheTopmostTargetUnderThePointerIsHit) {
  overlay->AddComponent<vn::ui::CanvasGroup>();
  struct Case {
    vn::Vec2 point;
    const char* hit;
    const char* why;
  };
  // (250, 100) lies within the button's 300 but beyond the viewport's 200. At (100, -100) the
  // content is there too, but it has no graphic to hit, so the list's own panel takes the pointer.
  const Case cases[] = {
      {{0, 100}, "label", "the label is drawn over its button"},
      {{100, 100}, "button", "beside the label"},
      {{-150, 100}, "overlay", "a later sibling covers the button"},
      {{250, 100}, "tapArea", "the part of the button outside the masked viewport is cut off"},
      {{100, -100}, "list", "the list's background below the content's items"},
      {{0, 500}, "tapArea", "outside everything else: the invisible tap area still takes it"},
  };
  canvas->UpdateLayout();
  for (const Case& c : cases) {
    vn::GameObject* hit = events->RaycastAll(Screen(c.point));
    EXPECT_EQ(hit ? hit->name : "nothing", c.hit ? c.hit : "nothing") << c.why;
  }
  label->GetComponent<vn::ui::Text>()->raycastTarget = false;
  overlay->GetComponent<vn::ui::CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(events->RaycastAll(Screen({0, 100}))->name, "button") << "a label that takes no raycasts lets it through";
  EXPECT_EQ(events->RaycastAll(Screen({-150, 100}))->name, "button") << "a group that blocks nothing lets it through";
  button->SetActive(false);
  EXPECT_EQ(events->RaycastAll(Screen({100, 100}))->name, "list") << "an inactive button is not hit";
}

TEST_F(UiEventTest, AnotherGamesCanvasIsNeverHit) {
  // A second game whose canvas is on top of everything and covered by one full-screen panel.
  vn::GameSystems other(nullptr, vn::GameSystems::EParts::SCENE_AND_LOOP);
  vn::GameObject* otherCanvas = other.scene().CreateObject("OtherCanvas");
  otherCanvas->AddComponent<vn::ui::RectTransform>();
  otherCanvas->AddComponent<vn::ui::Canvas>()->sortOrder = 100;
  otherCanvas->GetComponent<vn::ui::Canvas>()->SetScreenSize({1080, 1920});
  vn::GameObject* cover = other.scene().CreateObject("cover", otherCanvas);
  cover->AddComponent<vn::ui::RectTransform>()->SetAnchors({0, 0}, {1, 1});
  cover->AddComponent<vn::ui::Image>();
  auto* otherEvents = other.scene().CreateObject("EventSystem")->AddComponent<vn::ui::UiEventSystem>();
  // Shows first that the cover can be hit at this point through its own scene; otherwise the check
  // below would pass even with a canvas that nothing can hit. Both canvases have the same size, so
  // one Screen mapping serves both.
  ASSERT_EQ(otherEvents->RaycastAll(Screen({0, 500}))->name, "cover");

  vn::GameObject* hit = events->RaycastAll(Screen({0, 500}));
  EXPECT_EQ(hit ? hit->name : "nothing", "tapArea") << "this game's pointer hit the other game's canvas";
}

TEST_F(UiEventTest, AClickOnALabelReachesTheButtonAndItsParentsInOrder) {
  Pointer({0, 100}, false);
  Pointer({0, 100}, true);
  Pointer({0, 100}, false);
  Pointer({0, 100}, true, 0.1);  // second press 0.1 s later: a double click
  Pointer({0, 100}, false);
  Pointer({0, 300}, false);  // off the list
  // The label has no handlers, so the press goes up to the button and stops there: the list's
  // recorder notes no down or click. Enter and exit reach both, the inner object first. The
  // potential drag passes the button and goes to the list. tapArea has no recorder, so it leaves
  // no lines.
  const Lines expected = {"button:enter", "list:enter", "button:down", "list:potentialDrag", "button:up",
                          "button:click1", "button:down", "list:potentialDrag", "button:up", "button:click2",
                          "button:exit", "list:exit"};
  EXPECT_EQ(log, expected);
}

TEST_F(UiEventTest, ADragFromAButtonGoesToTheScrollViewAndCancelsTheClick) {
  // The pointer stays on the button, which the content carries along.
  Pointer({0, 80}, true);
  Pointer({0, 85}, true);  // 5 units: below the drag threshold, still a press
  // 15 units from the press point pass the threshold. In this one frame the list gets beginDrag,
  // the button gets its up early and loses the click, and the list gets its first drag.
  Pointer({0, 95}, true);  // the drag begins
  Pointer({0, 115}, true);
  // The release is still over the button, yet it only ends the drag: up was already sent and is
  // not repeated.
  Pointer({0, 115}, false);
  const Lines expected = {"button:enter", "list:enter",  "button:down",    "list:potentialDrag", "list:beginDrag",
                          "button:up",    "list:drag",   "list:drag",      "list:endDrag"};
  EXPECT_EQ(log, expected);
  EXPECT_GT(scroll->content->AnchoredPosition().y, 0) << "the content followed the finger up";
}

TEST_F(UiEventTest, ThePointerComesFromInputAndATapWithinOneFrameStillClicks) {
  vn::Input& input = systems.input();
  events->readsInput = true;
  input.BeginFrame();
  input.InjectPointerMove(Screen({0, 100}));
  Frame();
  // Drops the enter lines of the hover frame so that only the tap is compared.
  log.clear();
  input.BeginFrame();
  input.InjectPointer(0, true, Screen({0, 100}));
  // Press and release both arrive before the next Frame; looking only at the final, released state
  // would miss the tap.
  input.InjectPointer(0, false, Screen({0, 100}));
  Frame();
  events->readsInput = false;
  EXPECT_EQ(log, (Lines{"button:down", "list:potentialDrag", "button:up", "button:click1"}));
}

TEST_F(UiEventTest, ButtonListenersRunInOrderAndRemoveAllStopsThem) {
  vn::LogCapture capture;
  auto* b = button->GetComponent<vn::ui::Button>();
  b->onClick.AddListener([] { Note("first"); });
  b->onClick.AddListener([] { throw std::runtime_error("listener fault"); });
  b->onClick.AddListener([b] {
    Note("second");
    b->onClick.RemoveAllListeners();  // from inside a click: this click still runs the rest
  });
  b->onClick.AddListener([] { Note("third"); });
  log.clear();
  // Press runs the listeners without a pointer, so the recorder adds nothing to the log.
  b->Press();
  EXPECT_EQ(log, (Lines{"first", "second", "third"}));
  EXPECT_TRUE(capture.Contains("listener fault")) << "a throwing listener is logged and the others still run";

  log.clear();
  Click({100, 100});
  EXPECT_EQ(log, (Lines{"button:enter", "list:enter", "button:down", "list:potentialDrag", "button:up", "button:click1"}))
      << "no listener is left after RemoveAllListeners";

  b->onClick.AddListener([] { Note("fresh"); });
  b->SetInteractable(false);
  log.clear();
  b->Press();
  Click({100, 100});
  // Only fresh is looked for, since the recorder may still note the pointer events of the click.
  EXPECT_TRUE(std::find(log.begin(), log.end(), "fresh") == log.end()) << "a non-interactable button stays silent";
  b->SetInteractable(true);
  log.clear();
  b->Press();
  EXPECT_EQ(log, (Lines{"fresh"}));
}

TEST_F(UiEventTest, ToggleRaisesOnAndOffEventsOnlyForRealChanges) {
  button->SetActive(false);
  vn::ui::Image* box = Panel("switch", nullptr, {0, -600}, {200, 100});
  vn::ui::Image* knob = Panel("knob", box->gameObject(), {50, 0}, {80, 80});
  auto* toggle = box->gameObject()->AddComponent<vn::ui::Toggle>();
  toggle->graphic = knob;
  toggle->onValueChanged.AddListener([](bool on) { Note(on ? "changed:on" : "changed:off"); });
  toggle->onTurnOn.AddListener([] { Note("on"); });
  toggle->onTurnOff.AddListener([] { Note("off"); });
  ASSERT_TRUE(toggle->IsOn());

  Click({0, -600});
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_FALSE(knob->enabled()) << "the on-graphic hides while off";
  Click({0, -600});
  // For each change the general event comes before the specific one. The switch has no recorder,
  // so the log holds nothing else.
  EXPECT_EQ(log, (Lines{"changed:off", "off", "changed:on", "on"}));

  log.clear();
  toggle->SetIsOn(true);  // no change: no event
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(knob->enabled()) << "a silent change still shows";
  toggle->SetInteractable(false);
  Click({0, -600});
  EXPECT_FALSE(toggle->IsOn()) << "a non-interactable switch ignores clicks";
  // Being non-interactable stops clicks only; code can still switch it, with the usual events.
  toggle->SetIsOn(true);
  EXPECT_EQ(log, (Lines{"changed:on", "on"}));
}

}  // namespace
