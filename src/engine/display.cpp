#include "engine/display.h"

#include <SDL.h>
#include "engine/late_libs.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/canvas.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/font.h"
#include "engine/frame_scene.h"
#include "engine/input.h"
#include "engine/launch_image.h"
#include "engine/launch_window.h"
#include "engine/layout_group.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/render_context.h"
#include "engine/software_raster.h"
#include "engine/sprite.h"
#include "engine/time.h"
#include "engine/ui_system.h"
#include "engine/window_upload.h"

namespace eng {
namespace {

constexpr int kW = 1080, kH = 1920;

// Whether a frame lets SDL read the window system: the connection had something to read, text
// entry is on, something arrived lately (SDL finishes focus changes a while after they come), or
// the last full read is too long ago (quit requests by signal and whatever else SDL checks then).
constexpr double kPumpAfterActivity = 0.5, kPumpAtLeastEvery = 0.1;  // s
bool PumpDue(bool waiting, bool textInput, double sinceActivity, double sincePump) {
  return waiting || textInput || sinceActivity < kPumpAfterActivity || sincePump >= kPumpAtLeastEvery;
}

struct State {
  bool open = false;
  bool headless = true;
  bool renderEveryFrame = false;
  bool videoInit = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // headless target, or the software window's canvas
  // Windowed without a GPU: the canvas is composited in software (as headless) and only the
  // parts that changed are scaled into the window's own surface.
  bool soft = false;
  SDL_Texture* target = nullptr;   // windowed target (null: drawn straight with a logical size)
  bool vsync = false;
  // The renderer's vsync flag is a request: on displays without a GPU presenting may return at
  // once. Measured present intervals decide whether it waits; if not, a timer paces the frames.
  bool vsyncBlocks = false;
  int vsyncSamples = 0, vsyncFast = 0;
  bool presentedLastFrame = false;
  std::chrono::steady_clock::time_point lastPresentEnd{}, lastFrameEnd{};
  double refreshPeriod = 1.0 / 60;
  // The frame on screen, by the hash of its drawing: a frame that draws the same is not redrawn.
  uint64_t shownHash = 0;
  bool shownValid = false;
  bool mustRedraw = true;  // the window was exposed, resized or restored
  uint64_t framesDrawn = 0, framesKept = 0;
  std::unique_ptr<RenderContext> rc;
  int drawCalls = 0;
  bool textInput = false;
  Bitmap launch;
  bool launchBackground = false;  // the X11 window paints the launch image as its background
  // Software window on X11: parts sent without a round trip, and SDL asked to read the window
  // system only when the connection had something (or now and then, see PumpDue).
  WindowUpload upload;
  bool eventsWaiting = true;
  std::chrono::steady_clock::time_point lastPump{}, lastActivity{};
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
  s.upload.Close();
  if (s.target) SDL_DestroyTexture(s.target);
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.window) SDL_DestroyWindow(s.window);
  if (s.surface) SDL_FreeSurface(s.surface);
  s.target = nullptr;
  s.renderer = nullptr;
  s.window = nullptr;
  s.surface = nullptr;
  s.launchBackground = false;
  s.open = false;
}

// Letterbox: the canvas scaled to fit the window, centred.
SDL_Rect Letterbox(int ww, int wh) {
  float k = std::min(float(ww) / kW, float(wh) / kH);
  int w = int(kW * k + 0.5f), h = int(kH * k + 0.5f);
  return {(ww - w) / 2, (wh - h) / 2, w, h};
}

// 64 rows of the 1080-wide canvas are 270 KB: a band and the textures it reads stay in L2.
constexpr int kBandRows = 32;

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
  if (s.rc->software()) {
    // A software frame is recorded and drawn in bands of rows that stay in the cache.
    s.rc->BeginRecording();
    DrawFrameScene(*s.rc);
    s.rc->EndRecording();
    s.rc->ReplayInBands(kBandRows);
  } else {
    DrawFrameScene(*s.rc);
  }
  s.drawCalls = s.rc->drawCalls;
  s.rc->ForgetShown();
  s.shownValid = false;
  return true;
}

void ShowSoft(const PixelRect& part, bool whole);
void ForgetLaunchBackground();
void HandleEvent(const SDL_Event& e);

void Present() {
  State& s = S();
  if (s.headless || !s.renderer) return;
  ForgetLaunchBackground();
  if (s.soft) {
    ShowSoft({}, true);
    return;
  }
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
}

// Called once per windowed frame, after it was presented or kept.
void Pace(bool presented) {
  using Clock = std::chrono::steady_clock;
  State& s = S();
  Clock::time_point now = Clock::now();
  if (presented && s.vsync && s.presentedLastFrame) {
    // A present that waits for the display returns about a refresh after the one before.
    const double interval = std::chrono::duration<double>(now - s.lastPresentEnd).count();
    ++s.vsyncSamples;
    if (interval < s.refreshPeriod * 0.6) ++s.vsyncFast;
    if (s.vsyncSamples == 30) {
      const bool blocks = s.vsyncFast < 20;
      if (s.vsyncBlocks && !blocks)
        Debug::Log("[Display] Presenting does not wait for the display; frames are paced by a timer");
      s.vsyncBlocks = blocks;
      s.vsyncSamples = s.vsyncFast = 0;
    }
  }
  if (presented) s.lastPresentEnd = now;
  s.presentedLastFrame = presented;
  const bool waited = presented && s.vsync && s.vsyncBlocks;
  const int fps = Time::targetFrameRate();
  if (!waited && fps > 0) {
    // Sleep (never spin) to the frame rate; a late frame starts the next one at once.
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    const Clock::time_point due = s.lastFrameEnd + period;
    if (due > now) {
      if (s.upload.open()) {
        if (s.upload.WaitUntil(due)) {
          s.eventsWaiting = true;
          std::this_thread::sleep_until(due);
        }
      } else {
        std::this_thread::sleep_until(due);
      }
      now = due;
    } else if (s.upload.open()) {
      s.eventsWaiting = s.upload.EventsWaiting();
    }
  } else if (s.upload.open()) {
    s.eventsWaiting = s.upload.EventsWaiting();
  }
  s.lastFrameEnd = now;
}

// Without a GPU an accelerated renderer is a software GL stack: slower to start, heavier, and it
// redraws the whole canvas on many threads. Phones and desktops with a driver keep it.
bool HasGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
#else
  return true;
#endif
}

// Scales the canvas rectangle `part` into the window (all of it when `whole`) and shows it.
void ShowSoft(const PixelRect& part, bool whole) {
  State& s = S();
  ForgetLaunchBackground();
  SDL_Surface* win = SDL_GetWindowSurface(s.window);
  if (!win || win->format->BytesPerPixel != 4) return;
  SDL_Rect box = Letterbox(win->w, win->h);
  const raster::Target src{static_cast<uint32_t*>(s.surface->pixels), kW, kH, s.surface->pitch / 4};
  if (SDL_MUSTLOCK(win)) SDL_LockSurface(win);
  const raster::Target dst{static_cast<uint32_t*>(win->pixels), win->w, win->h, win->pitch / 4};
  SDL_Rect r;
  if (whole) {
    SDL_FillRect(win, nullptr, SDL_MapRGB(win->format, 0, 0, 0));
    r = {0, 0, win->w, win->h};
    raster::ScaleFrame(dst, box.x, box.y, box.w, box.h, src, box.x, box.y, box.x + box.w, box.y + box.h);
  } else {
    const float kx = float(box.w) / kW, ky = float(box.h) / kH;
    const int x0 = box.x + int(std::floor(part.x * kx)) - 1, y0 = box.y + int(std::floor(part.y * ky)) - 1;
    const int x1 = box.x + int(std::ceil((part.x + part.w) * kx)) + 1, y1 = box.y + int(std::ceil((part.y + part.h) * ky)) + 1;
    raster::ScaleFrame(dst, box.x, box.y, box.w, box.h, src, x0, y0, x1, y1);
    r = {std::max(x0, 0), std::max(y0, 0), std::min(x1, win->w) - std::max(x0, 0), std::min(y1, win->h) - std::max(y0, 0)};
  }
  if (SDL_MUSTLOCK(win)) SDL_UnlockSurface(win);
  if (r.w > 0 && r.h > 0 && !s.upload.Send(win, r)) SDL_UpdateWindowSurfaceRects(s.window, &r, 1);
}

// Where the window cannot paint it itself: the launch image straight into the window's own
// pixels, before the canvas or a renderer exists.
void ShowLaunchSoft() {
  State& s = S();
  SDL_Surface* win = SDL_GetWindowSurface(s.window);
  if (!win || win->format->BytesPerPixel != 4) return;
  const SDL_Rect box = Letterbox(win->w, win->h);
  if (SDL_MUSTLOCK(win)) SDL_LockSurface(win);
  const bool drawn = DrawLaunchFrame({static_cast<uint32_t*>(win->pixels), win->w, win->h, win->pitch / 4}, box.x, box.y,
                                     box.w, box.h, s.launch, kW, kH);
  if (SDL_MUSTLOCK(win)) SDL_UnlockSurface(win);
  if (drawn) SDL_UpdateWindowSurface(s.window);
}

// The launch image as the hidden window's own background, painted by the server at the map.
bool SetLaunchBackdrop() {
  State& s = S();
  if (!CanSetLaunchBackground(s.window)) return false;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(s.window, &ww, &wh);
  const SDL_Rect box = Letterbox(ww, wh);
  return SetLaunchBackground(s.window, LaunchColumn(s.launch, kW, kH, wh, box.y, box.h), box.x, box.w);
}

// The program draws the window from now on.
void ForgetLaunchBackground() {
  State& s = S();
  if (!s.launchBackground) return;
  s.launchBackground = false;
  ClearLaunchBackground(s.window);
}

// With a renderer: the canvas column as a one-pixel-wide texture stretched over the letterbox.
void ShowLaunchRendered() {
  State& s = S();
  if (!IsLaunchStrip(s.launch)) return;
  const std::vector<uint32_t> column = StretchedColumn(s.launch, kW, kH);
  SDL_Texture* t = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, kH);
  if (!t) return;
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  SDL_UpdateTexture(t, nullptr, column.data(), 4);
  int ww = kW, wh = kH;
  SDL_GetRendererOutputSize(s.renderer, &ww, &wh);
  const SDL_Rect box = Letterbox(ww, wh);
  SDL_SetRenderTarget(s.renderer, nullptr);
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
  SDL_RenderCopy(s.renderer, t, nullptr, &box);
  SDL_RenderPresent(s.renderer);
  SDL_DestroyTexture(t);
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
    if (!headless) PointComposeCache(Paths::DataDir() / "compose-cache");
    SkipSessionBusLaunch(headless);
    const int videoErr = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    RestoreStartEnvironment();
    if (videoErr != 0) {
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
    // With a launch image the window is shown only once it can paint it by itself.
    const bool launch = IsLaunchStrip(s.launch);
    s.window = SDL_CreateWindow("Merge Board", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (launch ? SDL_WINDOW_HIDDEN : 0));
    if (!s.window) {
      Debug::LogError(std::string("[Display] No window can be opened: ") + SDL_GetError());
      return false;
    }
    s.launchBackground = launch && SetLaunchBackdrop();
    if (s.launchBackground) MapLaunchWindow(s.window);
    if (launch) SDL_ShowWindow(s.window);
    s.soft = !HasGpu();
    if (s.soft) {
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the window's own pixels, no GL
      if (launch && !s.launchBackground) ShowLaunchSoft();
      s.surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
      s.renderer = s.surface ? SDL_CreateSoftwareRenderer(s.surface) : nullptr;
      if (s.renderer) {
        Debug::Log("[Display] No GPU: the window is drawn in software, where it changed");
        s.upload.Open(s.window);
      } else {
        if (s.surface) SDL_FreeSurface(s.surface);
        s.surface = nullptr;
        s.soft = false;
      }
    }
    if (!s.renderer)
      s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, 0);
    if (!s.renderer) {
      Debug::LogError(std::string("[Display] No renderer for the window: ") + SDL_GetError());
      DestroyAll();
      return false;
    }
    if (!s.soft && launch) ShowLaunchRendered();
    s.launch = {};
    SDL_RendererInfo info;
    s.vsync = false;
    if (!s.soft && SDL_GetRendererInfo(s.renderer, &info) == 0) s.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    s.vsyncBlocks = s.vsync;
    s.vsyncSamples = s.vsyncFast = 0;
    s.presentedLastFrame = false;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(s.window);
    s.refreshPeriod = 1.0 / 60;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
      s.refreshPeriod = 1.0 / mode.refresh_rate;
    if (!s.soft && SDL_RenderTargetSupported(s.renderer))
      s.target = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
    if (s.soft) {
      // drawn at canvas size; the letterbox is applied when shown
    } else if (s.target) {
      SDL_SetTextureScaleMode(s.target, SDL_ScaleModeLinear);
    } else {
      SDL_RenderSetLogicalSize(s.renderer, kW, kH);  // letterboxes by itself
    }
  }
  s.rc = std::make_unique<RenderContext>(s.renderer, kW, kH, headless || s.soft ? s.surface : nullptr);
  RenderContext::SetCurrent(s.rc.get());
  s.shownValid = false;
  s.mustRedraw = true;
  s.open = true;
  return true;
}

void Display::Shutdown() {
  State& s = S();
  if (s.textInput && s.videoInit) SDL_StopTextInput();
  s.textInput = false;
  DestroyAll();
}

void Display::SetLaunchImage(const Bitmap& strip) { S().launch = strip; }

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
  if (s.soft) {
    Present();
  } else if (!s.headless) {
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
  const late::ImageApi* img = late::Image();
  bool ok = img && rgb && img->SavePNG(rgb, path.c_str()) == 0;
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
  if (!s.window || (!s.target && !s.soft)) return w;  // logical size: SDL maps mouse events itself
  int ww = kW, wh = kH;
  SDL_GetWindowSize(s.window, &ww, &wh);
  if (s.soft)
    if (SDL_Surface* win = SDL_GetWindowSurface(s.window)) ww = win->w, wh = win->h;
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
  if (s.upload.open()) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    const auto since = [now](Clock::time_point t) { return std::chrono::duration<double>(now - t).count(); };
    if (!PumpDue(s.eventsWaiting, s.textInput, since(s.lastActivity), since(s.lastPump))) {
      // Events pushed by SDL itself or other threads are in its queue already.
      while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) HandleEvent(e);
      return;
    }
    s.eventsWaiting = false;
    s.lastPump = now;
    bool any = false;
    while (SDL_PollEvent(&e)) {
      any = true;
      HandleEvent(e);
    }
    if (any) s.lastActivity = now;
    return;
  }
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

namespace {

void HandleEvent(const SDL_Event& e) {
  State& s = S();
  Engine* eng = Engine::Instance();
  switch (e.type) {
    case SDL_QUIT:
      if (eng) eng->Quit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
        s.mustRedraw = true;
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
      s.mustRedraw = true;
      if (eng) eng->SetApplicationPaused(false);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      s.mustRedraw = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      Input::InjectPointerDown(Display::WindowToCanvas({float(e.button.x), float(e.button.y)}),
                               e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      Input::InjectPointerUp(Display::WindowToCanvas({float(e.button.x), float(e.button.y)}),
                             e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      Input::InjectPointerMove(Display::WindowToCanvas({float(e.motion.x), float(e.motion.y)}));
      break;
    case SDL_MOUSEWHEEL: {
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      Input::InjectScroll(Display::WindowToCanvas({float(mx), float(my)}), {float(e.wheel.x), float(e.wheel.y)});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Touch screens: normalised window coordinates through the letterbox.
      int ww = kW, wh = kH;
      if (s.window) SDL_GetWindowSize(s.window, &ww, &wh);
      Vector2 p = Display::WindowToCanvas({e.tfinger.x * ww, e.tfinger.y * wh});
      if (!s.target && !s.soft) p = {e.tfinger.x * kW, e.tfinger.y * kH};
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

}  // namespace

void Display::OnRenderPhase() {
  State& s = S();
  if (!s.open) return;
  if (s.headless) {
    if (s.renderEveryFrame) Draw(false);
    return;
  }
  // The frame is recorded first; it is drawn only when it differs from the one on screen.
  s.rc->BeginRecording();
  DrawFrameScene(*s.rc);
  const uint64_t hash = s.rc->EndRecording();
  const bool changed = !s.shownValid || hash != s.shownHash;
  bool presented = false;
  if (s.soft) {
    if (changed) {
      const PixelRect part = s.rc->Damage();
      s.rc->Replay(&part);
      s.drawCalls = s.rc->drawCalls;
      s.shownHash = hash;
      s.shownValid = true;
      ++s.framesDrawn;
      if (!s.mustRedraw && !part.Empty()) ShowSoft(part, false);
    } else {
      ++s.framesKept;
    }
    if (s.mustRedraw) ShowSoft({}, true);
    s.mustRedraw = false;
    Pace(changed);
    return;
  }
  if (changed || (s.mustRedraw && !s.target)) {
    if (s.target) SDL_SetRenderTarget(s.renderer, s.target);
    s.rc->Replay();
    s.drawCalls = s.rc->drawCalls;
    s.shownHash = hash;
    s.shownValid = true;
    ++s.framesDrawn;
    Present();
    presented = true;
  } else if (s.mustRedraw) {
    Present();  // the kept frame, shown again in the window
    presented = true;
  } else {
    ++s.framesKept;
  }
  s.mustRedraw = false;
  Pace(presented);
}

uint64_t Display::framesDrawn() { return S().framesDrawn; }
uint64_t Display::framesKept() { return S().framesKept; }

}  // namespace eng
