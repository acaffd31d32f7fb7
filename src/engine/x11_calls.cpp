/*
 * Looks the Xlib and MIT-SHM functions up by name at run time and shares one table of them. The
 * first call to Get fills the table and later calls return the same one. A caller tests ok before
 * using an Xlib pointer, and shm before a shared-memory one.
 */
#include "engine/x11_calls.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <type_traits>

namespace eng::x11 {

const Calls& Get() {
  static const Calls calls = [] {
    Calls c;
    void* so = SDL_LoadObject("libX11.so.6");
    if (!so) return c;
    auto in = [](void* lib) {
      return [lib](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(lib, name));
        return fn != nullptr;
      };
    };
    auto get = in(so);
    // A single & runs every lookup even after one has failed, where && would stop there.
    c.ok = get(c.GetWindowAttributes, "XGetWindowAttributes") & get(c.CreatePixmap, "XCreatePixmap") &
           get(c.CreateGC, "XCreateGC") & get(c.SetForeground, "XSetForeground") &
           get(c.FillRectangle, "XFillRectangle") & get(c.CreateImage, "XCreateImage") & get(c.PutImage, "XPutImage") &
           get(c.CopyArea, "XCopyArea") & get(c.SetWindowBackgroundPixmap, "XSetWindowBackgroundPixmap") &
           get(c.MapRaised, "XMapRaised") & get(c.FreeGC, "XFreeGC") & get(c.FreePixmap, "XFreePixmap") &
           get(c.Flush, "XFlush") & get(c.EventsQueued, "XEventsQueued") &
           get(c.ConnectionNumberOf, "XConnectionNumber") & get(c.Sync, "XSync") &
           get(c.SetErrorHandler, "XSetErrorHandler");
    if (void* ext = SDL_LoadObject("libXext.so.6")) {
      auto getx = in(ext);
      c.shm = getx(c.ShmQueryExtension, "XShmQueryExtension") & getx(c.ShmAttach, "XShmAttach") &
              getx(c.ShmDetach, "XShmDetach") & getx(c.ShmCreateImage, "XShmCreateImage") &
              getx(c.ShmPutImage, "XShmPutImage");
    }
    // Shared memory counts only with the base calls present, so shm implies ok.
    c.shm = c.shm && c.ok;
    return c;
  }();
  return calls;
}

}  // namespace eng::x11
#endif
