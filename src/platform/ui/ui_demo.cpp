/*
 * Builds a sample screen in code: buttons, switches, a volume slider and a scrolling list with its
 * scrollbar. Builder's helpers create objects and components and hand back pointers, which Build
 * uses to connect the controls. Listeners report to one shared status label, captured as a raw
 * pointer, so that label must live as long as the controls can raise events.
 */
#include "platform/ui/ui_demo.h"

#include <string>

#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/vertical_layout_group.h"

namespace vn::ui {

namespace {

const Color BACKGROUND{0.08f, 0.09f, 0.14f, 1};
const Color PANEL{0.15f, 0.17f, 0.25f, 1};
const Color ACCENT{0.32f, 0.62f, 1.0f, 1};
const Color ON{0.35f, 0.85f, 0.5f, 1};
const Color OFF{0.45f, 0.47f, 0.55f, 1};
const Color INK{0.95f, 0.96f, 1.0f, 1};

struct Builder {
  Scene& scene;

  // Both anchors sit at one point of the parent, so `size` is the element's real size and
  // `position` is its offset from that point.
  RectTransform* Element(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* go = scene.CreateObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchor);
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    return rt;
  }
  RectTransform* Stretch(const std::string& name, GameObject* parent) {
    RectTransform* rt = Element(name, parent, {0, 0}, {0, 0}, {0, 0});
    // Anchors at opposite corners with a zero sizeDelta make the element follow the parent's full
    // rectangle.
    rt->SetAnchors({0, 0}, {1, 1});
    return rt;
  }
  Image* Panel(GameObject* go, Color color, float radius = 0) {
    auto* image = go->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = radius;
    return image;
  }
  Text* Label(GameObject* parent, const std::string& text, int size, TextAnchor alignment = TextAnchor::MiddleCenter) {
    RectTransform* rt = Stretch("Label", parent);
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->color = INK;
    label->alignment = alignment;
    // Lets presses reach the graphic behind the text, such as the button's panel.
    label->raycastTarget = false;
    return label;
  }
  Button* MakeButton(GameObject* parent, const std::string& text, Vec2 size) {
    // The centred position is only a start: the callers here put buttons under layout groups,
    // which place them.
    RectTransform* rt = Element("Button " + text, parent, {0.5f, 0.5f}, {0, 0}, size);
    Panel(rt->gameObject(), ACCENT, 24);
    Label(rt->gameObject(), text, 44);
    return rt->gameObject()->AddComponent<Button>();
  }
  /// A labelled on/off switch: a track with a knob that sits right (lit) when on and left when off.
  Toggle* MakeSwitch(GameObject* parent, const std::string& text, Vec2 position) {
    RectTransform* row = Element("Switch " + text, parent, {0.5f, 0.5f}, position, {420, 100});
    Label(row->gameObject(), text, 44, TextAnchor::MiddleLeft);
    // Anchored to the row's right edge; with a centred pivot, the -90 offset is half the 180
    // width, so the track ends flush with the row.
    RectTransform* track = Element("Track", row->gameObject(), {1, 0.5f}, {-90, 0}, {180, 84});
    Panel(track->gameObject(), PANEL, 42);
    // The offset of 42 is half the track's height of 84, which leaves a margin of 8 around the
    // 68-unit knob at the top, bottom and end.
    RectTransform* on = Element("On", track->gameObject(), {1, 0.5f}, {-42, 0}, {68, 68});
    RectTransform* off = Element("Off", track->gameObject(), {0, 0.5f}, {42, 0}, {68, 68});
    auto* toggle = track->gameObject()->AddComponent<Toggle>();
    // Assigning these fields does not touch the graphics; Toggle::RefreshLook later enables one
    // knob and disables the other.
    toggle->graphic = Panel(on->gameObject(), ON, 34);
    toggle->offGraphic = Panel(off->gameObject(), OFF, 34);
    // Hover and press looks go on the track, not on the knobs.
    toggle->targetGraphic = track->gameObject()->GetComponent<Image>();
    return toggle;
  }
};

}  // namespace

GameObject* UiDemo::Build(Scene& scene) {
  Builder b{scene};
  GameObject* root = scene.CreateObject("UiDemo Canvas");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>();
  // A separate object with no parent, so it is not part of the returned root.
  scene.CreateObject("EventSystem")->AddComponent<UiEventSystem>();
  b.Panel(b.Stretch("Background", root)->gameObject(), BACKGROUND)->raycastTarget = false;

  // Anchored to the top edge, where a negative y moves down; the status line and button row below
  // follow the same scheme.
  RectTransform* title = b.Element("Title", root, {0.5f, 1}, {0, -120}, {1000, 120});
  b.Label(title->gameObject(), "Vornelle controls", 72);
  RectTransform* statusBox = b.Element("Status", root, {0.5f, 1}, {0, -230}, {1000, 80});
  Text* status = b.Label(statusBox->gameObject(), "Tap something", 40);
  status->color = Color{0.7f, 0.75f, 0.9f, 1};

  // A row of buttons laid out by a horizontal group; the last one is locked.
  RectTransform* row = b.Element("Buttons", root, {0.5f, 1}, {0, -380}, {1000, 130});
  auto* rowGroup = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  rowGroup->spacing = 30;
  rowGroup->childAlignment = TextAnchor::MiddleCenter;
  const char* names[] = {"Play", "Shop", "Locked"};
  for (const char* name : names) {
    Button* button = b.MakeButton(row->gameObject(), name, {300, 120});
    // Each button gets its own counter, held by shared pointer so that copies of the listener
    // count together and the const lambda can change it.
    auto clicks = std::make_shared<int>(0);
    std::string label = name;
    button->onClick.AddListener([status, clicks, label] {
      status->text = label + " clicked " + std::to_string(++*clicks) + (*clicks == 1 ? " time" : " times");
    });
    if (label == "Locked") button->SetInteractable(false);
  }

  Toggle* music = b.MakeSwitch(root, "Music", {-250, 420});
  Toggle* sound = b.MakeSwitch(root, "Sound", {250, 420});
  // Toggles start on and nothing raises their events during the build, so the status keeps its
  // opening text until the first flip.
  music->onTurnOn.AddListener([status] { status->text = "Music on"; });
  music->onTurnOff.AddListener([status] { status->text = "Music off"; });
  sound->onTurnOn.AddListener([status] { status->text = "Sound on"; });
  sound->onTurnOff.AddListener([status] { status->text = "Sound off"; });

  // A volume slider: a track, a fill stretched to the value, a knob.
  RectTransform* sliderBox = b.Element("Volume", root, {0.5f, 0.5f}, {0, 280}, {900, 80});
  b.Label(sliderBox->gameObject(), "Volume", 40, TextAnchor::MiddleLeft);
  // 640 wide and flush with the right edge of the 900-wide box, which leaves 260 for the caption
  // on the left.
  RectTransform* track = b.Element("Track", sliderBox->gameObject(), {1, 0.5f}, {-320, 0}, {640, 24});
  b.Panel(track->gameObject(), PANEL, 12);
  // The slider rewrites only the horizontal anchors, so the fill keeps the track's full height
  // from Stretch.
  RectTransform* fill = b.Stretch("Fill", track->gameObject());
  b.Panel(fill->gameObject(), ACCENT, 12)->raycastTarget = false;
  // Must be a direct child of the track, since the slider measures the pointer in the handle's
  // parent. Its x anchor is replaced by the value: 0.6 puts it 384 units along the 640.
  RectTransform* knob = b.Element("Knob", track->gameObject(), {0, 0.5f}, {0, 0}, {60, 60});
  b.Panel(knob->gameObject(), INK, 30);
  auto* slider = track->gameObject()->AddComponent<Slider>();
  slider->fillRect = fill;
  slider->handleRect = knob;
  slider->targetGraphic = track->gameObject()->GetComponent<Image>();
  // Comes after the rectangles are assigned so that they move at once, and raises no event.
  slider->SetValueWithoutNotify(0.6f);
  slider->onValueChanged.AddListener([status](float v) {
    // The cast drops the fraction, so 0.756 shows as 75%.
    status->text = "Volume " + Text::FormatNumber(static_cast<float>(static_cast<int>(v * 100))) + "%";
  });

  // A list of 30 levels in a masked viewport; the content grows with its rows.
  RectTransform* list = b.Element("List", root, {0.5f, 0.5f}, {0, -360}, {900, 1000});
  b.Panel(list->gameObject(), PANEL, 20);
  RectTransform* viewport = b.Element("Viewport", list->gameObject(), {0.5f, 0.5f}, {-20, 0}, {0, 0});
  viewport->SetAnchors({0, 0}, {1, 1});
  // 40 narrower than the list and shifted left by 20, which leaves a strip 40 wide at the right
  // for the scrollbar.
  viewport->sizeDelta = {-40, 0};
  viewport->gameObject()->AddComponent<RectMask>();
  RectTransform* content = b.Element("Content", viewport->gameObject(), {0, 1}, {0, 0}, {0, 0});
  content->SetAnchors({0, 1}, {1, 1});
  // With the pivot and anchors on the top edge, added height extends downwards and the first row
  // stays at the top.
  content->pivot = {0.5f, 1};
  content->SetAnchoredPosition({0, 0});
  auto* column = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  column->padding = {20, 20, 20, 20};
  column->spacing = 14;
  // Gives the group control of the row widths, so the 800 passed to MakeButton below need not be
  // the final width.
  column->childControlWidth = true;
  // Sets the content height from its rows: with rows of 100, that is 30 * 100 + 29 * 14 + 40 of
  // padding = 3446.
  content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 1; i <= 30; ++i) {
    std::string name = "Level " + std::to_string(i);
    Button* rowButton = b.MakeButton(content->gameObject(), name, {800, 100});
    // Every tenth level stands out in orange.
    rowButton->GetComponent<Image>()->color = i % 10 == 0 ? Color{0.85f, 0.55f, 0.25f, 1} : Color{0.24f, 0.27f, 0.38f, 1};
    // Captures the name by value, because the string ends with this pass of the loop.
    rowButton->onClick.AddListener([status, name] { status->text = name + " chosen"; });
  }

  RectTransform* bar = b.Element("Scrollbar", list->gameObject(), {1, 0.5f}, {-22, 0}, {24, 0});
  bar->SetAnchors({1, 0}, {1, 1});
  // With the -22 offset, the bar covers 866 to 890 of the list's 900 width, clear of the viewport
  // that ends at 860; the -40 shortens it by 20 at each end.
  bar->sizeDelta = {24, -40};
  b.Panel(bar->gameObject(), BACKGROUND, 12);
  // The handle's parent defines its range of travel, so the area sits between bar and handle.
  RectTransform* area = b.Stretch("Sliding Area", bar->gameObject());
  // With a zero sizeDelta, the anchors written by the scrollbar alone decide the handle's extent.
  RectTransform* handle = b.Stretch("Handle", area->gameObject());
  b.Panel(handle->gameObject(), ACCENT, 12);
  auto* scrollbar = bar->gameObject()->AddComponent<Scrollbar>();
  scrollbar->handleRect = handle;
  // Value 1 puts the handle at the top.
  scrollbar->direction = SlideDirection::BottomToTop;
  // Without this, the look would fall on the bar's own background image.
  scrollbar->targetGraphic = handle->gameObject()->GetComponent<Image>();

  // Sits on the list, above both viewport and content, and is linked to the scrollbar for vertical
  // movement only.
  auto* scroll = list->gameObject()->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->viewport = viewport;
  scroll->horizontal = false;
  scroll->verticalScrollbar = scrollbar;
  return root;
}

}  // namespace vn::ui
