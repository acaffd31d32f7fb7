#include "engine/launch_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "engine/x11_calls.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <system_error>
#if defined(__unix__)
#include <unistd.h>
#endif

namespace eng {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

const x11::Calls& X() { return x11::Get(); }

// The visual CanSetLaunchBackground found for a window, for the image SetLaunchBackground sends.
::Window checkedWindow = 0;
Visual* checkedVisual = nullptr;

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
  checkedWindow = 0;
  checkedVisual = nullptr;
  if (!X11Of(window, dpy, win)) return false;
  XWindowAttributes a;
  if (!X().GetWindowAttributes(dpy, win, &a) || !a.visual) return false;
  // Pixel values are written as 0xRRGGBB, as the window surface's are (the same colour map
  // turns both into colours, so a direct-colour visual shows them alike).
  if (a.depth != 24 || (a.visual->c_class != TrueColor && a.visual->c_class != DirectColor) || a.visual->red_mask != 0xFF0000 ||
      a.visual->green_mask != 0xFF00 || a.visual->blue_mask != 0xFF)
    return false;
  checkedWindow = win;
  checkedVisual = a.visual;
  return true;
}

bool SetLaunchBackground(SDL_Window* window, const std::vector<uint32_t>& column, int bx, int bw) {
  ::Display* dpy = nullptr;
  ::Window win = 0;
  if (column.empty() || !X11Of(window, dpy, win) || win != checkedWindow || !checkedVisual) return false;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  if (ww <= 0 || wh <= 0 || size_t(wh) != column.size()) return false;
  const x11::Calls& x = X();
  // The column goes as one image, widened by copies inside the server: one request per colour
  // was a thousand requests for a gradient. The image says the host's own byte order; Xlib
  // swaps it for a server that differs.
  std::vector<uint32_t> pixels(column.size());
  for (size_t i = 0; i < column.size(); ++i) pixels[i] = column[i] & 0xFFFFFFu;
  XImage* image = x.CreateImage(dpy, checkedVisual, 24, ZPixmap, 0, reinterpret_cast<char*>(pixels.data()), 1, unsigned(wh), 32, 4);
  if (!image) return false;
  const uint32_t probe = 1;
  image->byte_order = *reinterpret_cast<const unsigned char*>(&probe) ? LSBFirst : MSBFirst;
  const bool packed = image->bits_per_pixel == 32;
  // Without bars beside the box a narrow tile repeats across the window; not one pixel wide,
  // which the server paints a pixel at a time.
  const bool barsX = bx > 0 || bx + bw < ww;
  const int tw = barsX ? ww : std::min(ww, 64);
  const int x0 = barsX ? bx : 0, span = barsX ? bw : tw;
  const Pixmap tile = packed && span > 0 ? x.CreatePixmap(dpy, win, unsigned(tw), unsigned(wh), 24) : 0;
  XGCValues values{};
  values.graphics_exposures = False;  // no NoExpose event per copy
  GC gc = tile ? x.CreateGC(dpy, tile, GCGraphicsExposures, &values) : nullptr;
  if (gc) {
    if (barsX) {
      x.SetForeground(dpy, gc, 0);
      x.FillRectangle(dpy, tile, gc, 0, 0, unsigned(tw), unsigned(wh));
    }
    x.PutImage(dpy, tile, gc, image, 0, 0, x0, 0, 1, unsigned(wh));
    for (int done = 1; done < span;) {
      const int n = std::min(done, span - done);
      x.CopyArea(dpy, tile, tile, gc, x0, 0, unsigned(n), unsigned(wh), x0 + done, 0);
      done += n;
    }
    x.SetWindowBackgroundPixmap(dpy, win, tile);
    // The window keeps its own reference.
    x.FreeGC(dpy, gc);
  }
  if (tile) x.FreePixmap(dpy, tile);
  image->data = nullptr;  // the vector's
  XDestroyImage(image);
  return gc != nullptr;
}

void MapLaunchWindow(SDL_Window* window) {
  ::Display* dpy = nullptr;
  ::Window win = 0;
  if (X11Of(window, dpy, win)) X().MapRaised(dpy, win);
}

void ClearLaunchBackground(SDL_Window* window) {
  ::Display* dpy = nullptr;
  ::Window win = 0;
  if (X11Of(window, dpy, win)) X().SetWindowBackgroundPixmap(dpy, win, None);
}

#else

bool CanSetLaunchBackground(SDL_Window*) { return false; }
bool SetLaunchBackground(SDL_Window*, const std::vector<uint32_t>&, int, int) { return false; }
void MapLaunchWindow(SDL_Window*) {}
void ClearLaunchBackground(SDL_Window*) {}

#endif

namespace {
bool composeCacheSet = false;
bool sessionBusSkipped = false;
std::string ownBusAddress;  // the player's, put back after the init
bool hadBusAddress = false;

bool Names(const char* var, const char* what) {
  const char* v = std::getenv(var);
  return v && std::strstr(v, what);
}

// True where libdbus would have to start a bus for the init and nothing wants one started.
[[maybe_unused]] bool NoSessionBusToReach() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return false;
  // Where libdbus looks next, the bus of a desktop session.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    std::error_code ec;
    if (std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", ec)) return false;
  }
  // An input method reached through D-Bus may live on a bus started that way.
  for (const char* var : {"XMODIFIERS", "GTK_IM_MODULE", "QT_IM_MODULE", "SDL_IM_MODULE"})
    if (Names(var, "ibus") || Names(var, "fcitx")) return false;
  return true;
}
}  // namespace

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

bool SkipSessionBusLaunch(bool headless) {
#if defined(__unix__) && !defined(__ANDROID__) && !defined(__APPLE__)
  // A headless run reaches no service at all.
  if (!headless && !NoSessionBusToReach()) return false;
  const char* own = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  hadBusAddress = own != nullptr;
  ownBusAddress = own ? own : "";
  // An address of no known kind: libdbus refuses it at once.
  if (setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1) != 0) return false;
  sessionBusSkipped = true;
  return true;
#else
  (void)headless;
  return false;
#endif
}

void RestoreStartEnvironment() {
  if (composeCacheSet) unsetenv("XCOMPOSECACHE");
  if (sessionBusSkipped) {
    if (hadBusAddress)
      setenv("DBUS_SESSION_BUS_ADDRESS", ownBusAddress.c_str(), 1);
    else
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  composeCacheSet = sessionBusSkipped = false;
}

}  // namespace eng
