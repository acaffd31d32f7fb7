#pragma once
// Included instead of <cairo.h> by the code that paints with Cairo (SpriteArt::Draw checks Cairo()
// before any painter runs).
// The usual names, called through a table that engine/late_libs.cpp fills when the library is
// loaded (it is not linked: exec maps no more than the bare window does). Only code reached after
// late::Cairo() returned non-null may call them.
#include <cairo.h>

// clang-format off
#define MB_LATE_CAIRO_FUNCTIONS(X) \
  X(cairo_arc) \
  X(cairo_clip) \
  X(cairo_close_path) \
  X(cairo_create) \
  X(cairo_curve_to) \
  X(cairo_destroy) \
  X(cairo_fill) \
  X(cairo_fill_preserve) \
  X(cairo_image_surface_create) \
  X(cairo_image_surface_get_data) \
  X(cairo_image_surface_get_stride) \
  X(cairo_line_to) \
  X(cairo_move_to) \
  X(cairo_new_path) \
  X(cairo_new_sub_path) \
  X(cairo_pattern_add_color_stop_rgb) \
  X(cairo_pattern_add_color_stop_rgba) \
  X(cairo_pattern_create_linear) \
  X(cairo_pattern_create_radial) \
  X(cairo_pattern_destroy) \
  X(cairo_rectangle) \
  X(cairo_restore) \
  X(cairo_rotate) \
  X(cairo_save) \
  X(cairo_scale) \
  X(cairo_set_antialias) \
  X(cairo_set_fill_rule) \
  X(cairo_set_line_cap) \
  X(cairo_set_line_join) \
  X(cairo_set_line_width) \
  X(cairo_set_operator) \
  X(cairo_set_source) \
  X(cairo_set_source_rgba) \
  X(cairo_stroke) \
  X(cairo_stroke_preserve) \
  X(cairo_surface_destroy) \
  X(cairo_surface_flush) \
  X(cairo_surface_status) \
  X(cairo_translate)
// clang-format on

namespace eng::late {

struct CairoApi {
#define MB_LATE_FIELD(f) decltype(&::f) f;
  MB_LATE_CAIRO_FUNCTIONS(MB_LATE_FIELD)
#undef MB_LATE_FIELD
};
extern CairoApi cairoApi;

// Null, with one log line, when the library or one of its functions is missing.
const CairoApi* Cairo();

}  // namespace eng::late

#ifndef MB_LATE_TABLES_ONLY
// clang-format off
#define cairo_arc (::eng::late::cairoApi.cairo_arc)
#define cairo_clip (::eng::late::cairoApi.cairo_clip)
#define cairo_close_path (::eng::late::cairoApi.cairo_close_path)
#define cairo_create (::eng::late::cairoApi.cairo_create)
#define cairo_curve_to (::eng::late::cairoApi.cairo_curve_to)
#define cairo_destroy (::eng::late::cairoApi.cairo_destroy)
#define cairo_fill (::eng::late::cairoApi.cairo_fill)
#define cairo_fill_preserve (::eng::late::cairoApi.cairo_fill_preserve)
#define cairo_image_surface_create (::eng::late::cairoApi.cairo_image_surface_create)
#define cairo_image_surface_get_data (::eng::late::cairoApi.cairo_image_surface_get_data)
#define cairo_image_surface_get_stride (::eng::late::cairoApi.cairo_image_surface_get_stride)
#define cairo_line_to (::eng::late::cairoApi.cairo_line_to)
#define cairo_move_to (::eng::late::cairoApi.cairo_move_to)
#define cairo_new_path (::eng::late::cairoApi.cairo_new_path)
#define cairo_new_sub_path (::eng::late::cairoApi.cairo_new_sub_path)
#define cairo_pattern_add_color_stop_rgb (::eng::late::cairoApi.cairo_pattern_add_color_stop_rgb)
#define cairo_pattern_add_color_stop_rgba (::eng::late::cairoApi.cairo_pattern_add_color_stop_rgba)
#define cairo_pattern_create_linear (::eng::late::cairoApi.cairo_pattern_create_linear)
#define cairo_pattern_create_radial (::eng::late::cairoApi.cairo_pattern_create_radial)
#define cairo_pattern_destroy (::eng::late::cairoApi.cairo_pattern_destroy)
#define cairo_rectangle (::eng::late::cairoApi.cairo_rectangle)
#define cairo_restore (::eng::late::cairoApi.cairo_restore)
#define cairo_rotate (::eng::late::cairoApi.cairo_rotate)
#define cairo_save (::eng::late::cairoApi.cairo_save)
#define cairo_scale (::eng::late::cairoApi.cairo_scale)
#define cairo_set_antialias (::eng::late::cairoApi.cairo_set_antialias)
#define cairo_set_fill_rule (::eng::late::cairoApi.cairo_set_fill_rule)
#define cairo_set_line_cap (::eng::late::cairoApi.cairo_set_line_cap)
#define cairo_set_line_join (::eng::late::cairoApi.cairo_set_line_join)
#define cairo_set_line_width (::eng::late::cairoApi.cairo_set_line_width)
#define cairo_set_operator (::eng::late::cairoApi.cairo_set_operator)
#define cairo_set_source (::eng::late::cairoApi.cairo_set_source)
#define cairo_set_source_rgba (::eng::late::cairoApi.cairo_set_source_rgba)
#define cairo_stroke (::eng::late::cairoApi.cairo_stroke)
#define cairo_stroke_preserve (::eng::late::cairoApi.cairo_stroke_preserve)
#define cairo_surface_destroy (::eng::late::cairoApi.cairo_surface_destroy)
#define cairo_surface_flush (::eng::late::cairoApi.cairo_surface_flush)
#define cairo_surface_status (::eng::late::cairoApi.cairo_surface_status)
#define cairo_translate (::eng::late::cairoApi.cairo_translate)
// clang-format on
#endif
