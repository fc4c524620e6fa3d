/*
 * Gives one board item its look by switching four nodes on and off; a null node is skipped. Hide
 * and ShowNormal set all four, so they reach the same look from any state, while ShowNext,
 * HideNext and ShowCurrent change some and leave the rest as they were.
 */
#include "gameplay/ball_item_view.h"

#include "platform/scene/field_table.h"

void BallItemView::Reflect(vn::FieldTable<BallItemView>& f) {
  f.Field("imgBeatOff", &BallItemView::imgBeatOff)
      .Field("imgBeatOn", &BallItemView::imgBeatOn)
      .Field("imgBeatOutLine", &BallItemView::imgBeatOutLine)
      .Field("imgBeatSelectNextBall", &BallItemView::imgBeatSelectNextBall);
}
VN_DEFINE_COMPONENT(BallItemView)

namespace {
void Show(const vn::Ref<vn::GameObject>& node, bool on) {
  if (vn::GameObject* go = node.Get()) go->SetActive(on);
}
}  // namespace

void BallItemView::Hide() {
  Show(imgBeatOff, true);
  Show(imgBeatOn, false);
  Show(imgBeatOutLine, false);
  Show(imgBeatSelectNextBall, false);
}

void BallItemView::ShowNext() {
  Show(imgBeatOutLine, true);
  Show(imgBeatSelectNextBall, false);
}

void BallItemView::HideNext() { Show(imgBeatSelectNextBall, false); }

void BallItemView::ShowCurrent(bool /*isFull*/) {
  // imgBeatSelectNextBall keeps its state here, unlike in ShowNormal.
  Show(imgBeatOff, false);
  Show(imgBeatOn, true);
  Show(imgBeatOutLine, false);
}

void BallItemView::ShowNormal() {
  Show(imgBeatOff, false);
  Show(imgBeatOn, true);
  Show(imgBeatOutLine, false);
  Show(imgBeatSelectNextBall, false);
}
