/*
 * Opens libraries at run time and fills tables of function pointers from them. Each accessor does
 * its work once, on its first call: OpenFirst tries file names in turn, then Bind looks up the
 * functions one by one. The caller gets the table only when every lookup succeeded, and null
 * otherwise; either answer is kept for the rest of the run, so a failed load is not tried again.
 */
#include "engine/late_libs.h"

#include <SDL.h>

#include <initializer_list>
#include <string>

#define MB_LATE_TABLES_ONLY
#include "engine/late_cairo.h"
#include "engine/late_ttf.h"
#include "engine/log.h"

namespace eng::late {
namespace {

// Returns the first name that opens, in list order; names meant for other platforms just fail and
// fall through. Errors are logged only when none opens, joined by "; ".
void* OpenFirst(std::initializer_list<const char*> names, const char* what) {
  std::string errors;
  for (const char* n : names) {
    if (void* h = SDL_LoadObject(n)) return h;
    errors += std::string(errors.empty() ? "" : "; ") + SDL_GetError();
  }
  Debug::LogWarning(std::string("[Libraries] No ") + what + " library could be loaded (" + errors + ")");
  return nullptr;
}

// A miss stores null and clears `ok`, which is not set back, so one miss spoils the table while
// later calls still log their own. The result is that running flag, not this lookup alone.
template <class Fn>
bool Bind(void* lib, Fn& fn, const char* name, bool& ok) {
  fn = reinterpret_cast<Fn>(SDL_LoadFunction(lib, name));
  if (!fn) {
    Debug::LogWarning(std::string("[Libraries] Missing function ") + name + ": " + SDL_GetError());
    ok = false;
  }
  return ok;
}

}  // namespace

const MixerApi* Mixer() {
  static MixerApi api{};
  static const MixerApi* loaded = [] () -> const MixerApi* {
    void* lib = OpenFirst({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so", "libSDL2_mixer-2.0.0.dylib", "SDL2_mixer.dll"},
                          "sound mixer");
    if (!lib) return nullptr;
    bool ok = true;
    Bind(lib, api.OpenAudioDevice, "Mix_OpenAudioDevice", ok);
    Bind(lib, api.AllocateChannels, "Mix_AllocateChannels", ok);
    Bind(lib, api.ReserveChannels, "Mix_ReserveChannels", ok);
    Bind(lib, api.QuerySpec, "Mix_QuerySpec", ok);
    Bind(lib, api.HaltChannel, "Mix_HaltChannel", ok);
    Bind(lib, api.CloseAudio, "Mix_CloseAudio", ok);
    Bind(lib, api.FreeChunk, "Mix_FreeChunk", ok);
    Bind(lib, api.LoadWAV, "Mix_LoadWAV", ok);
    Bind(lib, api.Volume, "Mix_Volume", ok);
    Bind(lib, api.PlayChannel, "Mix_PlayChannel", ok);
    Bind(lib, api.Playing, "Mix_Playing", ok);
    Bind(lib, api.Paused, "Mix_Paused", ok);
    Bind(lib, api.Pause, "Mix_Pause", ok);
    Bind(lib, api.Resume, "Mix_Resume", ok);
    return ok ? &api : nullptr;  // the library stays loaded for the run
  }();
  return loaded;
}

CairoApi cairoApi{};
// Shared with the macros in late_ttf.h, which call through it. A failed load can leave it partly
// filled.
TtfApi ttfApi{};

const CairoApi* Cairo() {
  static const CairoApi* loaded = [] () -> const CairoApi* {
    void* lib = OpenFirst({"libcairo.so.2", "libcairo.so", "libcairo.2.dylib", "libcairo-2.dll"}, "drawing (Cairo)");
    if (!lib) return nullptr;
    bool ok = true;
#define MB_LATE_BIND(f) Bind(lib, cairoApi.f, #f, ok);
    MB_LATE_CAIRO_FUNCTIONS(MB_LATE_BIND)
#undef MB_LATE_BIND
    return ok ? &cairoApi : nullptr;
  }();
  return loaded;
}

const TtfApi* Ttf() {
  static const TtfApi* loaded = [] () -> const TtfApi* {
    void* lib = OpenFirst({"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so", "libSDL2_ttf-2.0.0.dylib", "SDL2_ttf.dll"}, "TrueType");
    if (!lib) return nullptr;
    bool ok = true;
// The bare name serves as both field and symbol; MB_LATE_TABLES_ONLY keeps late_ttf.h from
// replacing it with a table call.
#define MB_LATE_BIND(f) Bind(lib, ttfApi.f, #f, ok);
    MB_LATE_TTF_FUNCTIONS(MB_LATE_BIND)
#undef MB_LATE_BIND
    return ok ? &ttfApi : nullptr;
  }();
  return loaded;
}

const ImageApi* Image() {
  static ImageApi api{};
  static const ImageApi* loaded = [] () -> const ImageApi* {
    void* lib = OpenFirst({"libSDL2_image-2.0.so.0", "libSDL2_image.so", "libSDL2_image-2.0.0.dylib", "SDL2_image.dll"},
                          "image");
    if (!lib) return nullptr;
    bool ok = true;
    Bind(lib, api.Init, "IMG_Init", ok);
    Bind(lib, api.SavePNG, "IMG_SavePNG", ok);
    if (!ok) return nullptr;
    // Runs only after Init is known to be bound. A PNG failure is just logged: the table is still
    // returned.
    if ((api.Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
      Debug::LogWarning(std::string("[Libraries] PNG support did not start: ") + SDL_GetError());
    return &api;
  }();
  return loaded;
}

}  // namespace eng::late
