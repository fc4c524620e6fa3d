#pragma once
#include "platform/scene/behaviour.h"

/// One item of the next-beat board: dim before its turn, outlined while it is the next turn, lit once released.
class BallItemView : public vn::Behaviour {
  VN_COMPONENT(BallItemView, vn::Behaviour)

  vn::Ref<vn::GameObject> imgBeatOff;
  vn::Ref<vn::GameObject> imgBeatOn;
  vn::Ref<vn::GameObject> imgBeatOutLine;
  vn::Ref<vn::GameObject> imgBeatSelectNextBall;

  void Hide();
  void ShowNext();
  void HideNext();
  /// `isFull` does not change the look.
  void ShowCurrent(bool isFull);
  void ShowNormal();
};
