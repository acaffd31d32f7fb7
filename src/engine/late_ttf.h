#pragma once
// Included instead of <SDL_ttf.h> by the text code (Fonts::Init checks Ttf() before any font opens).
// The usual names, called through a table that engine/late_libs.cpp fills when the library is
// loaded (it is not linked: exec maps no more than the bare window does). Only code reached after
// late::Ttf() returned non-null may call them.
#include <SDL_ttf.h>

// clang-format off
#define MB_LATE_TTF_FUNCTIONS(X) \
  X(TTF_CloseFont) \
  X(TTF_FontAscent) \
  X(TTF_FontHeight) \
  X(TTF_FontLineSkip) \
  X(TTF_GlyphIsProvided32) \
  X(TTF_GlyphMetrics32) \
  X(TTF_Init) \
  X(TTF_OpenFont) \
  X(TTF_Quit) \
  X(TTF_RenderUTF8_Blended) \
  X(TTF_SetFontHinting) \
  X(TTF_SetFontStyle) \
  X(TTF_SizeUTF8)
// clang-format on

namespace eng::late {

struct TtfApi {
#define MB_LATE_FIELD(f) decltype(&::f) f;
  MB_LATE_TTF_FUNCTIONS(MB_LATE_FIELD)
#undef MB_LATE_FIELD
};
extern TtfApi ttfApi;

// Null, with one log line, when the library or one of its functions is missing.
const TtfApi* Ttf();

}  // namespace eng::late

#ifndef MB_LATE_TABLES_ONLY
// clang-format off
#define TTF_CloseFont (::eng::late::ttfApi.TTF_CloseFont)
#define TTF_FontAscent (::eng::late::ttfApi.TTF_FontAscent)
#define TTF_FontHeight (::eng::late::ttfApi.TTF_FontHeight)
#define TTF_FontLineSkip (::eng::late::ttfApi.TTF_FontLineSkip)
#define TTF_GlyphIsProvided32 (::eng::late::ttfApi.TTF_GlyphIsProvided32)
#define TTF_GlyphMetrics32 (::eng::late::ttfApi.TTF_GlyphMetrics32)
#define TTF_Init (::eng::late::ttfApi.TTF_Init)
#define TTF_OpenFont (::eng::late::ttfApi.TTF_OpenFont)
#define TTF_Quit (::eng::late::ttfApi.TTF_Quit)
#define TTF_RenderUTF8_Blended (::eng::late::ttfApi.TTF_RenderUTF8_Blended)
#define TTF_SetFontHinting (::eng::late::ttfApi.TTF_SetFontHinting)
#define TTF_SetFontStyle (::eng::late::ttfApi.TTF_SetFontStyle)
#define TTF_SizeUTF8 (::eng::late::ttfApi.TTF_SizeUTF8)
// clang-format on
#endif
