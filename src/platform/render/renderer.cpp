/*
 * Exposes the sorting order as a field and draws a renderer on request, marking it drawn first;
 * without a game object the default transform is used.
 */
#include "platform/render/renderer.h"

#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"

namespace vn {

void Renderer::Reflect(FieldTable<Renderer>& f) { f.Field("sortingOrder", &Renderer::sortingOrder); }

void Renderer::AppendDraw(DrawList& list) const {
  MarkDrawn();
  AppendDraw(list, gameObject() ? Affine2::FromMat4(transform().LocalToWorld()) : Affine2{});
}

VN_DEFINE_COMPONENT(Renderer)

}  // namespace vn
