/*
 * Tries to open a window and falls back to a headless backend when that fails. Either way a host
 * is made, build fills its scene, the frames run and finish is called before the host goes. The
 * returned code comes from the headless callback or from saving the capture, and is otherwise 0.
 */
#include "app/window_runner.h"

#include <cstdio>

#include "platform/backend/game_host.h"
#include "platform/backend/headless_backend.h"
#include "platform/backend/sdl_audio_output.h"
#include "platform/backend/sdl_window_backend.h"
#include "platform/backend/ttf_glyph_provider.h"
#include "platform/core/log.h"

namespace app {

int WindowRunner::Run(const Options& options, const std::function<void(vn::GameHost&)>& build,
                      const std::function<std::string(vn::GameHost&)>& summary,
                      const std::function<void(vn::GameHost&)>& finish) {
  // Outlives the window and both hosts, which use it through a pointer.
  vn::TtfGlyphProvider glyphs;
  std::string why;
  auto window = vn::SdlWindowBackend::Open(vn::SdlWindowBackend::Options{}, &glyphs, &why);
  if (!window) {
    vn::HeadlessBackend headless;
    vn::GameHost host(headless);
    host.systems().SetGlyphs(&glyphs);  // text still measures as it would in the window
    build(host);
    int code = 0;
    if (options.headless) {
      std::printf("Vornelle: %s; running headless instead.\n", why.c_str());
      code = options.headless(host);
    } else {
      std::printf("Vornelle: %s; running headless for %.1f simulated seconds instead.\n", why.c_str(),
                  options.headlessSeconds);
      host.RunSimulated(options.headlessSeconds);
      std::printf("%s\n", summary(host).c_str());
    }
    if (finish) finish(host);
    return code;
  }
  int code = 0;
  {
    // The inner block destroys the host before the window it draws to.
    vn::GameHost host(*window, std::make_unique<vn::SdlAudioOutput>());
    build(host);
    // Has to be on before the frames run, or there would be no picture to read back afterwards.
    window->SetReadBack(!options.capturePath.empty());
    uint64_t frames = host.RunRealTime(options.frames);
    if (!options.capturePath.empty()) {
      std::string error;
      if (window->ReadBackFrame().SavePng(options.capturePath, &error)) {
        std::printf("Vornelle: saved frame %llu to %s\n", static_cast<unsigned long long>(frames),
                    options.capturePath.c_str());
      } else {
        std::fprintf(stderr, "Vornelle: cannot save the frame: %s\n", error.c_str());
        // A capture that cannot be saved fails the run, but finish is still called.
        code = 1;
      }
    }
    if (finish) finish(host);
  }
  return code;
}

}  // namespace app
