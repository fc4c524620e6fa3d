#pragma once
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/scrollbar.h"
#include "ui/singleton_mono.h"

class GameController;

/// The world pager of the main menu: its children are the world pages, the horizontal scrollbar is the
/// strip's position, and it pages one world at a time.
class swipe : public SingletonMono<swipe> {
  VN_COMPONENT(swipe, SingletonMono<swipe>)

  enum class EDir { LEFT = 0, RIGHT = 1 };
  static constexpr int LAST_WORLD = 19;
  static constexpr float FOCUS_DELAY = 0.5f;  ///< real seconds before the map pages to the current world

  vn::Ref<vn::ui::Scrollbar> scrollbar;
  float scroll_pos = 0;
  std::vector<float> pos;  ///< page positions, one per child
  float begin = 0;
  bool scrolling = false;
  bool runIt = false;
  float time = 0;
  vn::Ref<vn::ui::Button> takeTheBtn;
  int btnNumber = 0;
  vn::Ref<vn::GameObject> trsBtn;  ///< holder of the page marks
  std::vector<vn::Ref<vn::ui::Button>> btnPoints;
  float offset = 0;
  bool first = false;
  vn::Ref<GameController> gameController;

  /// Pages one world from the settled one, within 0..19.
  void MoveTo(EDir dir);
  /// After 0.5 s of real time, pages to the world of the current level and selects its item.
  void MoveToLvel();
  void ResetScroll() { scrolling = false; }
  void WhichBtnClicked(vn::ui::Button* btn);
  void GecisiDuzenle(float distance, const std::vector<float>& positions, vn::ui::Button* btn);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  /// btnPoints from the children of trsBtn, in child order.
  void CollectMarks();
  void ComputePositions();
  float ScrollValue() const;
  void SetScrollValue(float value);
  void FocusCurrentWorld(bool logPosition);
};
