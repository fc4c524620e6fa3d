#include "platform/render/renderer.h"

#include "platform/scene/field_table.h"

namespace vn {

void Renderer::Reflect(FieldTable<Renderer>& f) { f.Field("sortingOrder", &Renderer::sortingOrder); }

VN_DEFINE_COMPONENT(Renderer)

}  // namespace vn
