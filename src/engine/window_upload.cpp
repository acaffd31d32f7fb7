#include "engine/window_upload.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <thread>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <poll.h>
#include <time.h>
#endif

namespace eng {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Xlib is already loaded by SDL's X11 driver; the game does not link it.
struct Xlib {
  bool ok = false;
  decltype(&XGetWindowAttributes) GetWindowAttributes = nullptr;
  decltype(&XCreateGC) CreateGC = nullptr;
  decltype(&XFreeGC) FreeGC = nullptr;
  decltype(&XCreateImage) CreateImage = nullptr;
  decltype(&XPutImage) PutImage = nullptr;
  decltype(&XFlush) Flush = nullptr;
  decltype(&XEventsQueued) EventsQueued = nullptr;
  decltype(&XConnectionNumber) ConnectionNumberOf = nullptr;
};

const Xlib& X() {
  static const Xlib x = [] {
    Xlib l;
    void* so = SDL_LoadObject("libX11.so.6");
    if (!so) return l;
    auto get = [so](auto& fn, const char* name) { fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(so, name)); };
    get(l.GetWindowAttributes, "XGetWindowAttributes");
    get(l.CreateGC, "XCreateGC");
    get(l.FreeGC, "XFreeGC");
    get(l.CreateImage, "XCreateImage");
    get(l.PutImage, "XPutImage");
    get(l.Flush, "XFlush");
    get(l.EventsQueued, "XEventsQueued");
    get(l.ConnectionNumberOf, "XConnectionNumber");
    l.ok = l.GetWindowAttributes && l.CreateGC && l.FreeGC && l.CreateImage && l.PutImage && l.Flush && l.EventsQueued &&
           l.ConnectionNumberOf;
    return l;
  }();
  return x;
}

::Display* D(void* p) { return static_cast<::Display*>(p); }

}  // namespace

WindowUpload::~WindowUpload() { Close(); }

bool WindowUpload::Open(SDL_Window* window) {
  Close();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !X().ok) return false;
  ::Display* dpy = info.info.x11.display;
  const ::Window win = info.info.x11.window;
  if (!dpy || !win) return false;
  XWindowAttributes a;
  if (!X().GetWindowAttributes(dpy, win, &a) || !a.visual) return false;
  // The window surface holds 0xRRGGBB words; any other visual keeps SDL's converting path.
  if (a.depth != 24 || (a.visual->c_class != TrueColor && a.visual->c_class != DirectColor) || a.visual->red_mask != 0xFF0000 ||
      a.visual->green_mask != 0xFF00 || a.visual->blue_mask != 0xFF)
    return false;
  GC gc = X().CreateGC(dpy, win, 0, nullptr);
  if (!gc) return false;
  dpy_ = dpy;
  win_ = win;
  gc_ = gc;
  visual_ = a.visual;
  fd_ = X().ConnectionNumberOf(dpy);
  return true;
}

void WindowUpload::Close() {
  if (gc_) X().FreeGC(D(dpy_), static_cast<GC>(gc_));
  gc_ = nullptr;
  dpy_ = nullptr;
  visual_ = nullptr;
  win_ = 0;
  fd_ = -1;
}

bool WindowUpload::Send(SDL_Surface* surface, const SDL_Rect& r) {
  if (!gc_ || !surface || surface->format->BytesPerPixel != 4 || surface->format->Rmask != 0xFF0000 ||
      surface->format->Gmask != 0xFF00 || surface->format->Bmask != 0xFF)
    return false;
  if (r.w <= 0 || r.h <= 0) return true;
  // The image only describes the surface's memory; XPutImage copies the rows into the request.
  XImage* img = X().CreateImage(D(dpy_), static_cast<Visual*>(visual_), 24, ZPixmap, 0, static_cast<char*>(surface->pixels),
                                unsigned(surface->w), unsigned(surface->h), 32, surface->pitch);
  if (!img) return false;
  img->byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;  // host words; Xlib swaps if the server differs
  const bool fits = img->bits_per_pixel == 32;
  if (fits) X().PutImage(D(dpy_), win_, static_cast<GC>(gc_), img, r.x, r.y, r.x, r.y, unsigned(r.w), unsigned(r.h));
  img->data = nullptr;  // not ours to free
  img->f.destroy_image(img);
  X().Flush(D(dpy_));
  return fits;
}

bool WindowUpload::EventsWaiting() {
  if (!gc_) return true;
  X().Flush(D(dpy_));
  if (X().EventsQueued(D(dpy_), QueuedAlready) > 0) return true;
  pollfd p{fd_, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

bool WindowUpload::WaitUntil(std::chrono::steady_clock::time_point due) {
  if (!gc_) {
    std::this_thread::sleep_until(due);
    return true;
  }
  X().Flush(D(dpy_));
  if (X().EventsQueued(D(dpy_), QueuedAlready) > 0) return true;
  // One wait serves both the pacing sleep and the check for input.
  const auto left = due - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) {
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, 0) != 0;
  }
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  const timespec ts{time_t(ns / 1000000000), long(ns % 1000000000)};
  pollfd p{fd_, POLLIN, 0};
  const int n = ppoll(&p, 1, &ts, nullptr);
  // Readable, hung up or interrupted (a signal may be a quit request): let SDL look.
  return n != 0;
}

#else

WindowUpload::~WindowUpload() = default;
bool WindowUpload::Open(SDL_Window*) { return false; }
void WindowUpload::Close() {}
bool WindowUpload::Send(SDL_Surface*, const SDL_Rect&) { return false; }
bool WindowUpload::EventsWaiting() { return true; }
bool WindowUpload::WaitUntil(std::chrono::steady_clock::time_point due) {
  std::this_thread::sleep_until(due);
  return true;
}

#endif

}  // namespace eng
