/*
 * Builds a shape mask under a line and switches the line between two looks. OnCustomStart has to
 * run first, since it creates the mask object that ShowMask and HideMask toggle. Materials and
 * mask sprites come from the current level host's resources at the moment of each call.
 */
#include "gameplay/line_hight_light.h"

#include "config/config_variables.h"
#include "config/m_cache_data.h"
#include "gameplay/i_level_host.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/field_table.h"

void LineHightLight::Reflect(vn::FieldTable<LineHightLight>& f) {
  f.Field("lineType", &LineHightLight::lineType)
      .Field("mask", &LineHightLight::mask)
      .Field("child", &LineHightLight::child)
      .Field("trsContent", &LineHightLight::trsContent);
}
VN_DEFINE_COMPONENT(LineHightLight)

void LineHightLight::OnCustomStart() {
  vn::GameObject* maskObject = gameObject()->CreateChild("Mask");
  maskObject->transform.SetLocalPosition(vn::Vec3::Zero());
  mask = maskObject;
  // Masks of the other shapes stay active after creation; a LINE mask goes off here and stays off,
  // because ShowMask and HideMask return early for that type.
  if (lineType != ELineType::LINE) maskObject->SetActive(false);
  auto* picture = maskObject->AddComponent<vn::SpriteRenderer>();
  ILevelHost* game = ILevelHost::Instance();
  const MCacheData* assets = game ? game->Resources() : nullptr;
  // Without a level host or its resources the sprite is null, but scale and rotation are still
  // applied. Circle and ellipse leave the child's rotation alone; the other shapes placed here
  // reset it to identity.
  auto place = [&](const char* sprite, vn::Vec3 scale, bool resetRotation) {
    picture->sprite = assets ? assets->GetMask(sprite) : nullptr;
    maskObject->transform.SetLocalScale(scale);
    if (resetRotation) maskObject->transform.SetLocalRotation(vn::Quat::Identity());
  };
  switch (lineType) {
    case ELineType::CIRCLE:
      place(ConfigVariables::shape_circle_mask, ConfigVariables::SCALE_CIRCLE, false);
      break;
    case ELineType::ELLIPSE:
      place(ConfigVariables::shape_ellipse_mask, ConfigVariables::SCALE_ELLIPSE, false);
      break;
    case ELineType::SQUARE:
      place(ConfigVariables::shape_square_mask, ConfigVariables::SCALE_SQUARE, true);
      break;
    case ELineType::TRIANGLE:
      place(ConfigVariables::shape_triangle_mask, ConfigVariables::SCALE_TRIANGLE, true);
      // Overrides the zero position set above, so this has to come after it.
      maskObject->transform.SetLocalPosition({0, 0.45f, 0});
      break;
    case ELineType::RHOMBUS:
      place(ConfigVariables::shape_rhombus_mask, ConfigVariables::SCALE_RHOMBUS, true);
      break;
    case ELineType::LINE:
      maskObject->SetActive(false);
      break;
    case ELineType::CUSTOM:
      break;  // an empty picture
  }
}

void LineHightLight::ShowMask() {
  if (lineType == ELineType::LINE) return;
  if (vn::GameObject* m = mask.Get()) m->SetActive(true);
}

void LineHightLight::HideMask() {
  if (lineType == ELineType::LINE) return;
  if (vn::GameObject* m = mask.Get()) m->SetActive(false);
}

// The material is assigned even when the lookup gives null, which happens when there is no level
// host or no resources.
void LineHightLight::SetMaterial(const char* name) {
  ILevelHost* game = ILevelHost::Instance();
  const MCacheData* assets = game ? game->Resources() : nullptr;
  std::shared_ptr<vn::Material> material = assets ? assets->GetMaterial(name) : nullptr;
  if (auto* own = GetComponent<vn::LineRenderer>()) own->material = material;
  // The mask is a child too: a line with no child of its own is restyled on its own renderer only.
  if (gameObject()->childCount() >= 2)
    for (const auto& c : gameObject()->children())
      if (auto* renderer = c->GetComponent<vn::LineRenderer>()) renderer->material = material;
}

// Changes only the mask and materials; it does not activate the line object itself.
void LineHightLight::OnHighlight() {
  ShowMask();
  SetMaterial(ConfigVariables::LINE_SHOW);
}

void LineHightLight::OffHighlight() {
  HideMask();
  SetMaterial(ConfigVariables::LINE_HIDE);
}

// The object is activated because it may be switched off at this point. Its materials stay as the
// last highlight call left them.
void LineHightLight::OnHighlightNoMask() {
  gameObject()->SetActive(true);
  HideMask();
}
