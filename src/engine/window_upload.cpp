/*
 * Puts pixels into an X11 window by two routes: Send copies part of an SDL surface into the
 * request, while Pixels hands out a shared memory image to draw in and SendShared asks the server
 * to read from it. Open must succeed first; a non-null gc_ marks that state, and the drawing and
 * waiting calls test it. Put requests stay in Xlib's buffer until WaitUntil or EventsWaiting
 * flushes them. In builds without X11 support the drawing calls report failure and waiting is a
 * plain sleep.
 */
#include "engine/window_upload.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "engine/x11_calls.h"

#include <algorithm>
#include <thread>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>
#endif

namespace eng {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

const x11::Calls& X() { return x11::Get(); }

::Display* D(void* p) { return static_cast<::Display*>(p); }

// An Xlib error handler gets no user pointer, so the result travels through this global. Xlib's
// default handler would end the process instead.
bool g_attachFailed = false;
int OnAttachError(::Display*, XErrorEvent*) {
  g_attachFailed = true;
  return 0;
}

}  // namespace

// Holds the size that was asked for, which Pixels compares to decide on reuse; the row stride is
// taken from the image.
struct WindowUpload::Shared {
  XShmSegmentInfo info{};
  XImage* image = nullptr;
  int w = 0, h = 0;
};

// Needs dpy_ still set in order to detach, so Close calls it before clearing the fields. The pixel
// memory belongs to the segment and is released by shmdt, not through the image.
void WindowUpload::DropShared() {
  if (!shared_) return;
  if (dpy_) {
    X().ShmDetach(D(dpy_), &shared_->info);
    X().Sync(D(dpy_), False);  // the server lets go of the memory before it is unmapped
  }
  if (shared_->image) {
    shared_->image->data = nullptr;
    shared_->image->f.destroy_image(shared_->image);
  }
  if (shared_->info.shmaddr) shmdt(shared_->info.shmaddr);
  delete shared_;
  shared_ = nullptr;
}

// Returns the same memory while the size stays the same. `fresh` is true only when a new segment
// was made, which holds none of the earlier pixels, so the caller has to draw all of it. `pitch`
// counts pixels, not bytes: 400 bytes per line give 100. A failed setup sets sharedRefused_, and
// later calls return null at once until Close resets it.
uint32_t* WindowUpload::Pixels(int w, int h, int& pitch, bool& fresh) {
  fresh = false;
  if (!gc_ || sharedRefused_ || !X().shm || w <= 0 || h <= 0) return nullptr;
  if (shared_ && shared_->w == w && shared_->h == h) {
    pitch = shared_->image->bytes_per_line / 4;
    return reinterpret_cast<uint32_t*>(shared_->info.shmaddr);
  }
  DropShared();
  ::Display* dpy = D(dpy_);
  if (!X().ShmQueryExtension(dpy)) {
    sharedRefused_ = true;
    return nullptr;
  }
  auto* sh = new Shared;
  sh->w = w;
  sh->h = h;
  sh->image = X().ShmCreateImage(dpy, static_cast<Visual*>(visual_), 24, ZPixmap, nullptr, &sh->info, unsigned(w), unsigned(h));
  bool ok = sh->image && sh->image->bits_per_pixel == 32;
  if (ok) {
    sh->image->byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
    // Sized by the image's own stride, since rows may be padded beyond w * 4 bytes.
    sh->info.shmid = shmget(IPC_PRIVATE, size_t(sh->image->bytes_per_line) * size_t(h), IPC_CREAT | 0600);
    ok = sh->info.shmid >= 0;
  }
  if (ok) {
    void* at = shmat(sh->info.shmid, nullptr, 0);
    // shmat reports failure as -1, not null. shmaddr is then left null, so the cleanup below skips
    // shmdt.
    ok = at != reinterpret_cast<void*>(-1);
    if (ok) sh->info.shmaddr = sh->image->data = static_cast<char*>(at);
    sh->info.readOnly = False;
    if (ok) {
      // A remote server refuses the segment; that is only known from an error after a round trip.
      g_attachFailed = false;
      auto old = X().SetErrorHandler(OnAttachError);
      ok = X().ShmAttach(dpy, &sh->info);
      // Forces the server's answer to arrive while OnAttachError is installed; without it the
      // error would reach the old handler later.
      X().Sync(dpy, False);
      X().SetErrorHandler(old);
      ok = ok && !g_attachFailed;
    }
    // Marked for removal on success and failure alike, so a crash leaves no segment behind. It has
    // to follow the sync, when the server has already attached.
    shmctl(sh->info.shmid, IPC_RMID, nullptr);  // freed once both sides let go
  }
  if (!ok) {
    if (sh->image) {
      sh->image->data = nullptr;
      sh->image->f.destroy_image(sh->image);
    }
    if (sh->info.shmaddr) shmdt(sh->info.shmaddr);
    delete sh;
    sharedRefused_ = true;
    return nullptr;
  }
  shared_ = sh;
  fresh = true;
  pitch = sh->image->bytes_per_line / 4;
  return reinterpret_cast<uint32_t*>(sh->info.shmaddr);
}

bool WindowUpload::SendShared(const SDL_Rect& r) {
  if (!gc_ || !shared_) return false;
  // Clips to the image: x -5 with width 20 becomes 0 to 15. A rectangle with nothing left counts
  // as sent.
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.w, shared_->w), y1 = std::min(r.y + r.h, shared_->h);
  if (x1 <= x0 || y1 <= y0) return true;
  // The last argument asks for no completion event. The server reads the segment when it handles
  // the request, not during this call.
  X().ShmPutImage(D(dpy_), win_, static_cast<GC>(gc_), shared_->image, x0, y0, x0, y0, unsigned(x1 - x0), unsigned(y1 - y0), False);
  return true;  // flushed by the frame's wait
}

WindowUpload::~WindowUpload() { Close(); }

// Fields are stored only after all checks pass, so a failed Open leaves the object closed, even if
// it was open before.
bool WindowUpload::Open(SDL_Window* window) {
  Close();
  SDL_SysWMinfo info;
  // SDL checks this version to know the struct's layout, so it must be set before the query.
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

// Frees the GC but leaves the display connection alone, as it belongs to SDL. Repeated calls find
// null fields and do nothing.
void WindowUpload::Close() {
  DropShared();
  sharedRefused_ = false;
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
  // Depth 24 does not imply 32 bits per pixel; a server may pack pixels into 3 bytes, which these
  // rows would not match.
  const bool fits = img->bits_per_pixel == 32;
  if (fits) X().PutImage(D(dpy_), win_, static_cast<GC>(gc_), img, r.x, r.y, r.x, r.y, unsigned(r.w), unsigned(r.h));
  img->data = nullptr;  // not ours to free
  img->f.destroy_image(img);
  return fits;  // flushed by the frame's wait
}

// Answers true when closed, so the caller still asks SDL. Xlib's queue is checked before the
// socket because events already read no longer make the descriptor readable.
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
  // Already late: look at the socket once with a zero timeout, without sleeping.
  if (left <= std::chrono::steady_clock::duration::zero()) {
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, 0) != 0;
  }
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  // Splits the wait into seconds and nanoseconds: 1.5 s becomes 1 and 500000000. ppoll keeps the
  // fraction that poll's whole milliseconds would lose, such as 16.67 ms.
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
uint32_t* WindowUpload::Pixels(int, int, int&, bool& fresh) {
  fresh = false;
  return nullptr;
}
bool WindowUpload::SendShared(const SDL_Rect&) { return false; }
void WindowUpload::DropShared() {}
bool WindowUpload::EventsWaiting() { return true; }
// Cannot watch for input here, so it sleeps the full time and returns true to make the caller
// check events.
bool WindowUpload::WaitUntil(std::chrono::steady_clock::time_point due) {
  std::this_thread::sleep_until(due);
  return true;
}

#endif

}  // namespace eng
