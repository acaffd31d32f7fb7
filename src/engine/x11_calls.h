#pragma once
// The Xlib calls the game makes beside SDL on X11. Xlib is already loaded by SDL's X11 driver;
// the game does not link it, so the calls are looked up in SDL's copy once.
#include <SDL.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace eng::x11 {

struct Calls {
  bool ok = false;   // every Xlib call below was found
  bool shm = false;  // and MIT-SHM's, from libXext (loaded by SDL's driver as well)
  decltype(&XGetWindowAttributes) GetWindowAttributes = nullptr;
  decltype(&XCreatePixmap) CreatePixmap = nullptr;
  decltype(&XCreateGC) CreateGC = nullptr;
  decltype(&XSetForeground) SetForeground = nullptr;
  decltype(&XFillRectangle) FillRectangle = nullptr;
  decltype(&XCreateImage) CreateImage = nullptr;
  decltype(&XPutImage) PutImage = nullptr;
  decltype(&XCopyArea) CopyArea = nullptr;
  decltype(&XSetWindowBackgroundPixmap) SetWindowBackgroundPixmap = nullptr;
  decltype(&XMapRaised) MapRaised = nullptr;
  decltype(&XFreeGC) FreeGC = nullptr;
  decltype(&XFreePixmap) FreePixmap = nullptr;
  decltype(&XFlush) Flush = nullptr;
  decltype(&XEventsQueued) EventsQueued = nullptr;
  decltype(&XConnectionNumber) ConnectionNumberOf = nullptr;
  decltype(&XSync) Sync = nullptr;
  decltype(&XSetErrorHandler) SetErrorHandler = nullptr;
  decltype(&XShmQueryExtension) ShmQueryExtension = nullptr;
  decltype(&XShmAttach) ShmAttach = nullptr;
  decltype(&XShmDetach) ShmDetach = nullptr;
  decltype(&XShmCreateImage) ShmCreateImage = nullptr;
  decltype(&XShmPutImage) ShmPutImage = nullptr;
};

const Calls& Get();

}  // namespace eng::x11
#endif
