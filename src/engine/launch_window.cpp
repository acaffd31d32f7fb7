#include "engine/launch_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>
#if defined(__unix__)
#include <unistd.h>
#endif

namespace eng {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Xlib is already loaded by SDL's X11 driver; the game does not link it.
struct Xlib {
  bool ok = false;
  decltype(&XGetWindowAttributes) GetWindowAttributes = nullptr;
  decltype(&XCreatePixmap) CreatePixmap = nullptr;
  decltype(&XCreateGC) CreateGC = nullptr;
  decltype(&XSetForeground) SetForeground = nullptr;
  decltype(&XFillRectangle) FillRectangle = nullptr;
  decltype(&XSetWindowBackgroundPixmap) SetWindowBackgroundPixmap = nullptr;
  decltype(&XFreeGC) FreeGC = nullptr;
  decltype(&XFreePixmap) FreePixmap = nullptr;
};

const Xlib& X() {
  static const Xlib x = [] {
    Xlib l;
    void* so = SDL_LoadObject("libX11.so.6");
    if (!so) return l;
    auto get = [so](auto& fn, const char* name) { fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(so, name)); };
    get(l.GetWindowAttributes, "XGetWindowAttributes");
    get(l.CreatePixmap, "XCreatePixmap");
    get(l.CreateGC, "XCreateGC");
    get(l.SetForeground, "XSetForeground");
    get(l.FillRectangle, "XFillRectangle");
    get(l.SetWindowBackgroundPixmap, "XSetWindowBackgroundPixmap");
    get(l.FreeGC, "XFreeGC");
    get(l.FreePixmap, "XFreePixmap");
    l.ok = l.GetWindowAttributes && l.CreatePixmap && l.CreateGC && l.SetForeground && l.FillRectangle &&
           l.SetWindowBackgroundPixmap && l.FreeGC && l.FreePixmap;
    return l;
  }();
  return x;
}

bool X11Of(SDL_Window* window, ::Display*& dpy, ::Window& win) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  dpy = info.info.x11.display;
  win = info.info.x11.window;
  return dpy && win && X().ok;
}

}  // namespace

bool CanSetLaunchBackground(SDL_Window* window) {
  ::Display* dpy = nullptr;
  ::Window win = 0;
  if (!X11Of(window, dpy, win)) return false;
  XWindowAttributes a;
  if (!X().GetWindowAttributes(dpy, win, &a) || !a.visual) return false;
  // Pixel values are written as 0xRRGGBB, as the window surface's are (the same colour map
  // turns both into colours, so a direct-colour visual shows them alike).
  return a.depth == 24 && (a.visual->c_class == TrueColor || a.visual->c_class == DirectColor) && a.visual->red_mask == 0xFF0000 &&
         a.visual->green_mask == 0xFF00 && a.visual->blue_mask == 0xFF;
}

bool SetLaunchBackground(SDL_Window* window, const std::vector<uint32_t>& column, int bx, int bw) {
  ::Display* dpy = nullptr;
  ::Window win = 0;
  if (column.empty() || !X11Of(window, dpy, win)) return false;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  if (ww <= 0 || wh <= 0 || size_t(wh) != column.size()) return false;
  const Xlib& x = X();
  // Without bars beside the box a narrow tile repeats across the window; not one pixel wide,
  // which the server paints a pixel at a time.
  const bool barsX = bx > 0 || bx + bw < ww;
  const int tw = barsX ? ww : std::min(ww, 64);
  const Pixmap tile = x.CreatePixmap(dpy, win, unsigned(tw), unsigned(wh), 24);
  if (!tile) return false;
  GC gc = x.CreateGC(dpy, tile, 0, nullptr);
  if (!gc) {
    x.FreePixmap(dpy, tile);
    return false;
  }
  if (barsX) {
    x.SetForeground(dpy, gc, 0);
    x.FillRectangle(dpy, tile, gc, 0, 0, unsigned(tw), unsigned(wh));
  }
  for (int y = 0; y < wh;) {
    // Rows of one colour go as one rectangle.
    int y1 = y + 1;
    while (y1 < wh && column[size_t(y1)] == column[size_t(y)]) ++y1;
    x.SetForeground(dpy, gc, column[size_t(y)] & 0xFFFFFFu);
    x.FillRectangle(dpy, tile, gc, barsX ? bx : 0, y, unsigned(barsX ? bw : tw), unsigned(y1 - y));
    y = y1;
  }
  x.SetWindowBackgroundPixmap(dpy, win, tile);
  // The window keeps its own reference.
  x.FreeGC(dpy, gc);
  x.FreePixmap(dpy, tile);
  return true;
}

void ClearLaunchBackground(SDL_Window* window) {
  ::Display* dpy = nullptr;
  ::Window win = 0;
  if (X11Of(window, dpy, win)) X().SetWindowBackgroundPixmap(dpy, win, None);
}

#else

bool CanSetLaunchBackground(SDL_Window*) { return false; }
bool SetLaunchBackground(SDL_Window*, const std::vector<uint32_t>&, int, int) { return false; }
void ClearLaunchBackground(SDL_Window*) {}

#endif

namespace {
bool composeCacheSet = false;
}

bool detail::PointComposeCacheFor(const std::filesystem::path& dir, bool cacheable) {
  const char* own = std::getenv("XCOMPOSECACHE");
  if (!cacheable || (own && *own) || dir.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir, ec)) return false;
  // libX11 writes the compiled table there on the first start and reads it on later ones.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
  if (setenv("XCOMPOSECACHE", dir.string().c_str(), 1) != 0) return false;
  composeCacheSet = true;
  return true;
}

bool PointComposeCache(const std::filesystem::path& dir) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(__unix__)
  const bool cacheable = getuid() == geteuid() && getgid() == getegid() && geteuid() != 0;
  return detail::PointComposeCacheFor(dir, cacheable);
#else
  (void)dir;
  return false;
#endif
}

void ForgetComposeCache() {
  if (!composeCacheSet) return;
  unsetenv("XCOMPOSECACHE");
  composeCacheSet = false;
}

}  // namespace eng
