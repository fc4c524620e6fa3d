/*
 * Turns a beat's trigger contacts into either a lost level or a cancelled shadow test, depending
 * on the level's state and the tags of both colliders.
 */
#include "gameplay/ball_colistion.h"

#include "gameplay/ball_base.h"
#include "gameplay/e_tag_name.h"
#include "gameplay/i_level_host.h"
#include "gameplay/level_controller.h"
#include "platform/physics/collider_2d.h"
#include "platform/scene/field_table.h"

void BallColistion::Reflect(vn::FieldTable<BallColistion>& f) { f.Field("controller", &BallColistion::controller); }
VN_DEFINE_COMPONENT(BallColistion)

void BallColistion::OnTriggerEnter2D(vn::Collider2D* other) {
  ILevelHost* game = ILevelHost::Instance();
  BallBase* ball = controller.Get();
  LevelController* level = ball ? ball->levelController.Get() : nullptr;
  if (!game || game->CurrentGameStage() != EGameStage::PLAYING) return;
  if (!level || level->isLevelHint) return;
  // Returns whatever the tag, so no contact during a shadow test can lose the level.
  if (level->shadowSkillOn) {
    if (CompareTag(TagText(ETagName::PlayerDraft))) game->ClearAllBallDraft();
    return;
  }
  // Both touching Player beats may report the same hit; ShowEndGame tolerates the repeat.
  if (!other || !CompareTag(TagText(ETagName::Player))) return;
  if (other->CompareTag(TagText(ETagName::Player)) || other->CompareTag(TagText(ETagName::Obstacle)))
    game->ShowEndGame(EEndGameStage::LOSE);
}
