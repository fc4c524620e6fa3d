/*
 * Shows the game in an SDL window and turns SDL's events into calls on Input. Open brings up the
 * video subsystem, the window and a renderer, and the destructor undoes whatever part of that was
 * reached. PollEvents drains the event queue, converts positions to drawable pixels with the sizes
 * RefreshSize keeps, and reports pauses through SetPaused. Present draws the list on the CPU with
 * the rasterizer, uploads the image to one streaming texture and shows it.
 */
#include "platform/backend/sdl_window_backend.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/draw_list.h"

namespace vn {

namespace {

// Letters, digits and function keys map by offset, which relies on KeyCode listing each of these
// runs consecutively and in order: SDLK_c is SDLK_a + 2, so it gives KeyCode::A + 2. The switch
// covers the keys outside those runs, and the rest, keypad digits among them, become
// KeyCode::None.
KeyCode MapKey(const SDL_Keysym& key) {
  SDL_Keycode k = key.sym;
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // the phone's back key
      return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    default: return KeyCode::None;
  }
}

// SDL numbers the middle button 2 and the right one 3, so the values are mapped by name rather
// than by subtracting one. Extra buttons give -1, which PollEvents passes on as it is.
int MapButton(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

// A variable that is set but empty counts as no display.
bool SdlWindowBackend::DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::Open(const Options& options, IGlyphProvider* glyphs,
                                                         std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (!DisplayAvailable()) return fail("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no display: ") + SDL_GetError());
  // Created only once the video subsystem is up, because the destructor always quits that
  // subsystem. From here on a failed step just returns: `b` goes out of scope and releases what
  // exists so far.
  std::unique_ptr<SdlWindowBackend> b(new SdlWindowBackend(glyphs));
  uint32_t flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
  b->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
  if (!b->window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
  uint32_t rflags = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  b->renderer_ = SDL_CreateRenderer(b->window_, -1, rflags | SDL_RENDERER_ACCELERATED);
  // Without the accelerated flag SDL may choose any renderer it has; the vsync request stays.
  if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, rflags);  // software renderer
  if (!b->renderer_) return fail(std::string("cannot create a renderer: ") + SDL_GetError());
  b->RefreshSize();
  // SDL sends SDL_TEXTINPUT events only while text input is on.
  SDL_StartTextInput();
  return b;
}

// Children go before their owners: texture, renderer, window, then the subsystem. The null checks
// matter when Open gave up halfway.
SdlWindowBackend::~SdlWindowBackend() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// On a high-DPI display the window size, in which SDL reports the mouse, is smaller than the
// drawable size. A 540-wide window with 1080 pixels gives a scale of 2, so a click at x = 100
// lands on pixel 200. Sizes of zero become 1, and a zero window size gives scale 1 instead of a
// division by zero.
void SdlWindowBackend::RefreshSize() {
  int w = 0, h = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_GetWindowSize(window_, &ww, &wh);
  width_ = w > 0 ? w : 1;
  height_ = h > 0 ? h : 1;
  pointerScaleX_ = ww > 0 ? static_cast<float>(width_) / ww : 1;
  pointerScaleY_ = wh > 0 ? static_cast<float>(height_) / wh : 1;
}

bool SdlWindowBackend::PollEvents(Input& input) {
  SDL_Event e;
  auto pointer = [&](int x, int y) { return Vec2{x * pointerScaleX_, y * pointerScaleY_}; };
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_KEYDOWN:
      // SDL repeats SDL_KEYDOWN while a key is held, so several downs may come before the up.
      case SDL_KEYUP: input.InjectKey(MapKey(e.key.keysym), e.type == SDL_KEYDOWN); break;
      case SDL_TEXTINPUT: input.InjectText(e.text.text); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
        input.InjectPointer(MapButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN, pointer(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) input.InjectPointerMove(pointer(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEWHEEL: input.InjectScroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)}); break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                           : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                    : TouchPhase::Moved;
        // Finger positions come as fractions of the window, so they are multiplied by the pixel
        // size directly, without the pointer scale: 0.5 across 1080 pixels is 540.
        input.InjectTouch(static_cast<int>(e.tfinger.fingerId), phase,
                          {e.tfinger.x * static_cast<float>(width_), e.tfinger.y * static_cast<float>(height_)});
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshSize();
        // As on a phone, leaving the game (another window takes the focus, the browser opens for a store
        // page) is a pause, and coming back to it a resume.
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // Releases that happen while another window has the focus are not delivered here, so
          // held keys and buttons would otherwise stay down.
          input.ReleaseAll();
          SetPaused(true);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetPaused(false);
        else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) SetPaused(true);
        else if (e.window.event == SDL_WINDOWEVENT_RESTORED) SetPaused(false);
        break;
      case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
      case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
      default: break;
    }
  }
  return !quit_;
}

// One departure can raise several events, such as minimizing and losing the focus; only a real
// change of state reaches the callback.
void SdlWindowBackend::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (onApplicationPause) onApplicationPause(paused);
}

void SdlWindowBackend::Present(const DrawList& list) {
  rasterizer_.Render(list, frame_);
  // The texture is kept between frames and rebuilt when the frame's size changes. If creation
  // fails it stays null, so the next Present tries again.
  if (!texture_ || textureWidth_ != frame_.width() || textureHeight_ != frame_.height()) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame_.width(),
                                 frame_.height());
    textureWidth_ = frame_.width();
    textureHeight_ = frame_.height();
    if (!texture_) {
      Log::Error(std::string("Window: cannot create the frame texture: ") + SDL_GetError());
      return;
    }
  }
  SDL_UpdateTexture(texture_, nullptr, frame_.pixels().data(), frame_.width() * 4);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  // The pixels must be read before SDL_RenderPresent, after which the back buffer's contents are
  // undefined.
  if (readBack_) {
    if (readBackFrame_.width() != width_ || readBackFrame_.height() != height_) readBackFrame_ = Texture(width_, height_);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, readBackFrame_.pixels().data(), width_ * 4) != 0)
      Log::Warning(std::string("Window: cannot read the frame back: ") + SDL_GetError());
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace vn
