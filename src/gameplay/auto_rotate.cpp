#include "gameplay/auto_rotate.h"

#include "config/m_cache_data.h"
#include "gameplay/i_level_host.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/field_table.h"
#include "platform/time/frame_loop.h"
#include "platform/ui/image.h"

void AutoRotate::Reflect(vn::FieldTable<AutoRotate>& f) {
  f.Field("x", &AutoRotate::x).Field("speedMove", &AutoRotate::speedMove).Field("isAuto", &AutoRotate::isAuto);
}
VN_DEFINE_COMPONENT(AutoRotate)

void AutoRotate::OnEnable() { UpdateThis(); }

void AutoRotate::UpdateThis() {
  try {
    ILevelHost* game = ILevelHost::Instance();
    const MCacheData* assets = game ? game->Resources() : nullptr;
    vn::GameObject* icon = gameObject()->GetChild(0);
    if (!assets || !icon) return;
    std::shared_ptr<vn::Sprite> picture = assets->GetBallPicture(game->CurrentIdBall());
    if (!picture) return;
    // On a menu canvas the icon is a UI picture; in the world it is a sprite renderer. Either way it shows
    // the sprite at its native size, and the icon at 0.8.
    if (auto* image = icon->GetComponent<vn::ui::Image>()) {
      image->sprite = picture;
      image->SetNativeSize();
    } else if (auto* renderer = icon->GetComponent<vn::SpriteRenderer>()) {
      renderer->sprite = picture;
    } else {
      return;
    }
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
