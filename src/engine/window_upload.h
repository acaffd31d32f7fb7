#pragma once
// Parts of the window's own pixels sent to its X11 window without a round trip: SDL's window
// update waits for the server after every present (XSync), which costs more than the upload of a
// small animated part itself.
#include <chrono>

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

namespace eng {

class WindowUpload {
 public:
  WindowUpload() = default;
  WindowUpload(const WindowUpload&) = delete;
  WindowUpload& operator=(const WindowUpload&) = delete;
  ~WindowUpload();

  // False where the window is not on X11 or its visual is not 24-bit 0xRRGGBB; callers then
  // keep SDL's own update.
  bool Open(SDL_Window* window);
  void Close();
  bool open() const { return gc_ != nullptr; }

  // Copies `r` of `surface` (the window's surface) into the request stream and flushes it; the
  // pixels may be written again as soon as this returns. False when the surface does not fit.
  bool Send(SDL_Surface* surface, const SDL_Rect& r);

  // Sleeps until `due` unless the connection has something to read first: then returns true at
  // once. Events already read into the client's queue count as well.
  bool WaitUntil(std::chrono::steady_clock::time_point due);
  // True when an event is waiting, without blocking.
  bool EventsWaiting();

 private:
  void* dpy_ = nullptr;
  unsigned long win_ = 0;
  void* gc_ = nullptr;
  void* visual_ = nullptr;
  int fd_ = -1;
};

}  // namespace eng
