/*
 * Registers a draw callback that lays a pale panel, the title and the contact count over the
 * world.
 */
#include "app/sandbox_overlay.h"

#include <string>

#include "app/demo_scene.h"
#include "platform/backend/game_host.h"

namespace app {

void SandboxOverlay::Install(vn::GameHost& host, std::vector<SandboxBeat*> beats) {
  // Captures its own copy of the pointer list, because the callback runs long after Install has
  // returned; the beats must outlive the drawing.
  host.drawListBuilder().AddOverlay([beats](vn::DrawList& list, const vn::CanvasContext& ctx) {
    float w = static_cast<float>(ctx.width);
    list.AddRect(vn::DrawSpace::Screen, vn::Rect{16, 16, w - 32, 64}, vn::Color{1, 1, 1, 0.08f}, 14);
    list.AddText(vn::DrawSpace::Screen, "Vornelle sandbox", 28, vn::Color::White(), vn::Rect{16, 16, w - 32, 40},
                 vn::TextAlign::Center, vn::TextVAlign::Middle);
    // Halved because both beats of a pair count the same contact.
    list.AddText(vn::DrawSpace::Screen, "contacts: " + std::to_string(DemoScene::ContactCount(beats) / 2), 16,
                 vn::Color{0.8f, 0.8f, 0.85f, 1}, vn::Rect{16, 52, w - 32, 24}, vn::TextAlign::Center,
                 vn::TextVAlign::Top);
  });
}

}  // namespace app
