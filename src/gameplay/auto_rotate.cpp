/*
 * Copies the current skin's sprite onto the first child whenever the component is enabled, then
 * each frame turns its own object and resets the child's rotation.
 */
#include "gameplay/auto_rotate.h"

#include "config/m_cache_data.h"
#include "gameplay/ball_base.h"
#include "gameplay/i_level_host.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/field_table.h"
#include "platform/time/frame_loop.h"

void AutoRotate::Reflect(vn::FieldTable<AutoRotate>& f) {
  f.Field("x", &AutoRotate::x).Field("speedMove", &AutoRotate::speedMove).Field("isAuto", &AutoRotate::isAuto);
}
VN_DEFINE_COMPONENT(AutoRotate)

void AutoRotate::OnEnable() { UpdateThis(); }

void AutoRotate::UpdateThis() {
  try {
    ILevelHost* game = ILevelHost::Instance();
    const MCacheData* assets = game ? game->Resources() : nullptr;
    if (!assets) return;
    BallBase* skin = assets->GetBallTemplate(game->CurrentIdBall());
    auto* source = skin ? skin->GetComponentInChildren<vn::SpriteRenderer>(true) : nullptr;
    vn::GameObject* icon = gameObject()->GetChild(0);
    auto* picture = icon ? icon->GetComponent<vn::SpriteRenderer>() : nullptr;
    // Checked before anything is written, so a missing skin, sprite or child leaves both picture
    // and scale unchanged.
    if (!source || !source->sprite || !picture) return;
    picture->sprite = source->sprite;
    // The sprite renderer draws at the sprite's native size; the icon shows it at 0.8.
    icon->transform.SetLocalScale({0.8f, 0.8f, 1});
  } catch (...) {
    // A preview that cannot be refreshed keeps its old picture.
  }
}

void AutoRotate::UpdateManual(float /*value*/) {}

void AutoRotate::Update() {
  // The angle falls without wrapping: at speedMove 50, a 0.02 s frame takes 0 to -1 degree.
  x -= Time().deltaTime * speedMove;
  transform().SetLocalRotation(vn::Quat::Euler(0, 0, x));
  // Set after the parent's turn, which the child would otherwise inherit; with isAuto false it is
  // held at 45 degrees.
  if (vn::GameObject* icon = gameObject()->GetChild(0))
    icon->transform.SetRotation(vn::Quat::Euler(0, 0, isAuto ? 0.0f : 45.0f));
}
