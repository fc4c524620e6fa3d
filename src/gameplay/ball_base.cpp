/*
 * Files beat templates in the cache's playerBalls map under their id and exposes the beat's scene
 * fields and references.
 */
#include "gameplay/ball_base.h"

#include "config/m_cache_data.h"
#include "gameplay/level_controller.h"
#include "platform/scene/field_table.h"
#include "platform/spline/translate_cursor.h"

ICacheTemplate::EFiled BallBase::FileIn(MCacheData& cache, EKind kind) {
  if (kind != EKind::BEAT) return EFiled::NOT_THIS_KIND;
  // emplace never overwrites: if two templates carry id 3, the first stays in the map and the
  // second gets TAKEN.
  return cache.playerBalls.emplace(id, this).second ? EFiled::FILED : EFiled::TAKEN;
}

void BallBase::Reflect(vn::FieldTable<BallBase>& f) {
  f.Field("id", &BallBase::id)
      .Field("dis", &BallBase::dis)
      .Field("lineClosed", &BallBase::lineClosed)
      .Field("allowColision", &BallBase::allowColision)
      .Field("autoRotate", &BallBase::autoRotate)
      .Field("closedLine", &BallBase::closedLine);
}
VN_DEFINE_COMPONENT(BallBase)

LevelController* BallBase::MyLevelController() const { return levelController.Get(); }
vn::TranslateCursor* BallBase::BGTranslate() const { return bGTranslate.Get(); }
