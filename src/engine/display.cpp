#include "engine/display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <memory>

#include "engine/canvas.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/font.h"
#include "engine/frame_scene.h"
#include "engine/input.h"
#include "engine/layout_group.h"
#include "engine/log.h"
#include "engine/render_context.h"
#include "engine/sprite.h"
#include "engine/time.h"
#include "engine/ui_system.h"

namespace eng {
namespace {

constexpr int kW = 1080, kH = 1920;

struct State {
  bool open = false;
  bool headless = true;
  bool renderEveryFrame = false;
  bool videoInit = false;
  bool imageInit = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // headless target
  SDL_Texture* target = nullptr;   // windowed target (null: drawn straight with a logical size)
  bool vsync = false;
  std::unique_ptr<RenderContext> rc;
  Uint64 lastPresent = 0;
  int drawCalls = 0;
  bool textInput = false;
};

State& S() {
  static State* s = new State;  // never destroyed at exit: SDL may already be gone
  return *s;
}

void DestroyAll() {
  State& s = S();
  // Textures go before their renderer.
  Sprite::ClearCache();
  TextCache::Clear();
  RenderContext::SetCurrent(nullptr);
  s.rc.reset();
  if (s.target) SDL_DestroyTexture(s.target);
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.window) SDL_DestroyWindow(s.window);
  if (s.surface) SDL_FreeSurface(s.surface);
  s.target = nullptr;
  s.renderer = nullptr;
  s.window = nullptr;
  s.surface = nullptr;
  s.open = false;
}

// Letterbox: the canvas scaled to fit the window, centred.
SDL_Rect Letterbox(int ww, int wh) {
  float k = std::min(float(ww) / kW, float(wh) / kH);
  int w = int(kW * k + 0.5f), h = int(kH * k + 0.5f);
  return {(ww - w) / 2, (wh - h) / 2, w, h};
}

bool Draw(bool relayout) {
  State& s = S();
  if (!s.open || !s.rc) return false;
  // Outside the frame loop (screenshots), bring canvases and layout up to date first.
  if (relayout && Engine::Instance()) {
    for (Canvas* c : ComponentRegistry<Canvas>::Alive())
      if (c->isActiveAndEnabled()) c->UpdateRootRect();
    LayoutRebuilder::RebuildAll();
  }
  if (s.target) SDL_SetRenderTarget(s.renderer, s.target);
  DrawFrameScene(*s.rc);
  s.drawCalls = s.rc->drawCalls;
  return true;
}

void Present() {
  State& s = S();
  if (s.headless || !s.renderer) return;
  if (s.target) {
    SDL_SetRenderTarget(s.renderer, nullptr);
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderSetClipRect(s.renderer, nullptr);
    SDL_RenderClear(s.renderer);
    int ww = kW, wh = kH;
    SDL_GetRendererOutputSize(s.renderer, &ww, &wh);
    SDL_Rect box = Letterbox(ww, wh);
    SDL_RenderCopy(s.renderer, s.target, nullptr, &box);
  }
  SDL_RenderPresent(s.renderer);
  // Without vsync, hold the frame rate to the target.
  int fps = Time::targetFrameRate();
  if (!s.vsync && fps > 0) {
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 frame = freq / Uint64(fps);
    Uint64 now = SDL_GetPerformanceCounter();
    if (s.lastPresent && now - s.lastPresent < frame) {
      Uint32 ms = Uint32((frame - (now - s.lastPresent)) * 1000 / freq);
      if (ms > 0) SDL_Delay(ms);
    }
    s.lastPresent = SDL_GetPerformanceCounter();
  }
}

KeyCode MapKey(SDL_Keycode k, SDL_Scancode sc) {
  if (sc == SDL_SCANCODE_AC_BACK) return KeyCode::Escape;  // the phone's back key
  switch (k) {
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    default: return KeyCode::None;
  }
}

}  // namespace

bool Display::Init(bool headless) {
  State& s = S();
  detail::EnsureUISystem();
  if (s.open) {
    if (s.headless == headless) return true;
    Shutdown();
  }
  s.headless = headless;
  if (headless) {
    // No display needed: never let SDL look for one.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  if (!s.videoInit) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      if (!headless) {
        Debug::LogError(std::string("[Display] No window can be opened (video: ") + SDL_GetError() +
                        "); run with --headless where there is no display");
        return false;
      }
      // The software renderer below does not need a video driver.
    } else {
      s.videoInit = true;
    }
  }
  if (!s.imageInit) {
    s.imageInit = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  }
  if (headless) {
    s.surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s.surface) {
      Debug::LogError(std::string("[Display] Off-screen surface could not be made: ") + SDL_GetError());
      return false;
    }
    s.renderer = SDL_CreateSoftwareRenderer(s.surface);
    if (!s.renderer) {
      Debug::LogError(std::string("[Display] Software renderer could not start: ") + SDL_GetError());
      DestroyAll();
      return false;
    }
  } else {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    s.window = SDL_CreateWindow("Merge Board", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
      Debug::LogError(std::string("[Display] No window can be opened: ") + SDL_GetError());
      return false;
    }
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, 0);
    if (!s.renderer) {
      Debug::LogError(std::string("[Display] No renderer for the window: ") + SDL_GetError());
      DestroyAll();
      return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(s.renderer, &info) == 0) s.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (SDL_RenderTargetSupported(s.renderer))
      s.target = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
    if (s.target) {
      SDL_SetTextureScaleMode(s.target, SDL_ScaleModeLinear);
    } else {
      SDL_RenderSetLogicalSize(s.renderer, kW, kH);  // letterboxes by itself
    }
  }
  s.rc = std::make_unique<RenderContext>(s.renderer, kW, kH, headless ? s.surface : nullptr);
  RenderContext::SetCurrent(s.rc.get());
  s.open = true;
  return true;
}

void Display::Shutdown() {
  State& s = S();
  if (s.textInput && s.videoInit) SDL_StopTextInput();
  s.textInput = false;
  DestroyAll();
}

bool Display::IsOpen() { return S().open; }
bool Display::IsHeadless() { return S().headless; }
void Display::SetRenderEveryFrame(bool on) { S().renderEveryFrame = on; }
int Display::lastDrawCalls() { return S().drawCalls; }

bool Display::RenderFrame() { return Draw(true); }

bool Display::SavePng(const std::string& path) {
  State& s = S();
  if (!s.open) {
    Debug::LogWarning("[Display] Screenshot '" + path + "' skipped: no display is open");
    return false;
  }
  if (!Draw(true)) return false;
  SDL_Surface* shot = s.surface;
  SDL_Surface* tmp = nullptr;
  if (!s.headless) {
    tmp = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!tmp || SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, tmp->pixels, tmp->pitch) != 0) {
      Debug::LogWarning(std::string("[Display] Screenshot could not read the frame: ") + SDL_GetError());
      if (tmp) SDL_FreeSurface(tmp);
      if (s.target) SDL_SetRenderTarget(s.renderer, nullptr);
      return false;
    }
    shot = tmp;
    Present();
  }
  // PNG without alpha: what the player sees.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGB24, 0);
  bool ok = rgb && IMG_SavePNG(rgb, path.c_str()) == 0;
  if (!ok) Debug::LogWarning("[Display] Screenshot '" + path + "' could not be written: " + SDL_GetError());
  if (rgb) SDL_FreeSurface(rgb);
  if (tmp) SDL_FreeSurface(tmp);
  return ok;
}

Color Display::ReadPixel(int x, int y) {
  State& s = S();
  if (!s.open || x < 0 || y < 0 || x >= kW || y >= kH) return Color::clear();
  Uint32 p = 0;
  if (s.surface) {
    p = static_cast<Uint32*>(s.surface->pixels)[size_t(y) * (s.surface->pitch / 4) + size_t(x)];
  } else {
    if (s.target) SDL_SetRenderTarget(s.renderer, s.target);
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(s.renderer, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
    if (s.target) SDL_SetRenderTarget(s.renderer, nullptr);
  }
  return Color::FromRGBA8(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255);
}

Vector2 Display::WindowToCanvas(Vector2 w) {
  State& s = S();
  if (!s.window || !s.target) return w;  // logical size: SDL maps mouse events itself
  int ww = kW, wh = kH;
  SDL_GetWindowSize(s.window, &ww, &wh);
  SDL_Rect box = Letterbox(ww, wh);
  if (box.w <= 0 || box.h <= 0) return w;
  return {(w.x - box.x) * kW / float(box.w), (w.y - box.y) * kH / float(box.h)};
}

void Display::PumpEvents() {
  State& s = S();
  // Text input follows the focused input field.
  if (s.videoInit && !s.headless && s.textInput != Input::textInputActive()) {
    s.textInput = Input::textInputActive();
    if (s.textInput) SDL_StartTextInput(); else SDL_StopTextInput();
  }
  if (!s.open || s.headless || !s.videoInit) return;
  SDL_Event e;
  Engine* eng = Engine::Instance();
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        if (eng) eng->Quit();
        break;
      case SDL_WINDOWEVENT:
        if (!eng) break;
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) eng->SetApplicationPaused(true);
        else if (e.window.event == SDL_WINDOWEVENT_RESTORED) eng->SetApplicationPaused(false);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) eng->SetApplicationFocus(true);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) eng->SetApplicationFocus(false);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        if (eng) eng->SetApplicationPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        if (eng) eng->SetApplicationPaused(false);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        Input::InjectPointerDown(WindowToCanvas({float(e.button.x), float(e.button.y)}),
                                 e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        Input::InjectPointerUp(WindowToCanvas({float(e.button.x), float(e.button.y)}),
                               e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::InjectPointerMove(WindowToCanvas({float(e.motion.x), float(e.motion.y)}));
        break;
      case SDL_MOUSEWHEEL: {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        Input::InjectScroll(WindowToCanvas({float(mx), float(my)}), {float(e.wheel.x), float(e.wheel.y)});
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        // Touch screens: normalised window coordinates through the letterbox.
        int ww = kW, wh = kH;
        if (s.window) SDL_GetWindowSize(s.window, &ww, &wh);
        Vector2 p = WindowToCanvas({e.tfinger.x * ww, e.tfinger.y * wh});
        if (!s.target) p = {e.tfinger.x * kW, e.tfinger.y * kH};
        if (e.type == SDL_FINGERDOWN) Input::InjectPointerDown(p);
        else if (e.type == SDL_FINGERUP) Input::InjectPointerUp(p);
        else Input::InjectPointerMove(p);
        break;
      }
      case SDL_KEYDOWN:
        if (!e.key.repeat) Input::InjectKeyDown(MapKey(e.key.keysym.sym, e.key.keysym.scancode));
        break;
      case SDL_KEYUP:
        Input::InjectKeyUp(MapKey(e.key.keysym.sym, e.key.keysym.scancode));
        break;
      case SDL_TEXTINPUT:
        Input::InjectText(e.text.text);
        break;
      default:
        break;
    }
  }
}

void Display::OnRenderPhase() {
  State& s = S();
  if (!s.open) return;
  if (s.headless && !s.renderEveryFrame) return;
  if (Draw(false)) Present();
}

}  // namespace eng
