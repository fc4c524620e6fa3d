#pragma once
#include <cstdint>

#include "config/i_cache_template.h"
#include "platform/scene/behaviour.h"
#include "platform/tween/tween.h"

namespace vn {
class TranslateCursor;
}
class LevelController;

/// A beat on its own copy of a line. Movement is expressed only through the cursor's distance.
class BallBase : public vn::Behaviour, public ICacheTemplate {
  VN_ABSTRACT_COMPONENT(BallBase, vn::Behaviour)

  int32_t id = 0;  ///< template id: the skin id of player beats, 10 for the auto beat

  EFiled FileIn(MCacheData& cache, EKind kind) override;
  vn::Ref<LevelController> levelController;
  float dis = 0;          ///< length of the beat's curve
  bool lineClosed = true;
  bool allowColision = true;
  bool autoRotate = false;  ///< the picture turns along closed lines
  bool closedLine = true;   ///< cleared for an autoRotate beat on an open curve: the picture mirrors at each end
  vn::Ref<vn::TranslateCursor> bGTranslate;
  vn::Tween twMainMove;  ///< current step tween of the lock-step mode

  LevelController* MyLevelController() const;
  vn::TranslateCursor* BGTranslate() const;

  virtual void OnCustomStart() = 0;
  virtual void MoveBall() = 0;
};
