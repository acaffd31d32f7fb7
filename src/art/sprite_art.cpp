/*
 * Draws the game's sprites as Cairo vector paths and hands them by name to the engine's sprite
 * registry. RegisterSprites walks Catalogue, whose rows pair a name and default size with a
 * callable that paints one picture. Stretchable shapes get the real width and height in pixels,
 * while the others paint in a 100 x 100 box and ignore the size. The small helpers talk to each
 * other through the Cairo context: one adds to the current path, another sets the source colour,
 * then a fill or stroke paints and uses up the path. Colour, transform and operator stay on the
 * context until changed, so later layers cover earlier ones and the order of calls is the picture.
 */
#include "art/sprite_art.h"

#include "engine/late_cairo.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/sprite_art.h"

namespace art {
namespace {

// Angles are in radians. With y growing downwards, Cairo's angles run clockwise on screen: 0 is
// right, kPi / 2 is down, kPi is left and -kPi / 2 is up.
constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------- drawing helpers

struct Rgb {
  // Channels run from 0 to 1, the range Cairo takes.
  double r, g, b;
};

// Splits 0xRRGGBB into channels: 0xE9890C gives 233/255, 137/255 and 12/255, about 0.91, 0.54 and
// 0.05. Bits above the lowest 24 are dropped, so opacity can't travel in the number and goes
// through Src's own parameter.
constexpr Rgb Hex(uint32_t v) {
  return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

// The colour stays set until something else sets a source, and setting it leaves the current path
// alone, so it may come before or after the path is built.
void Src(cairo_t* cr, uint32_t hex, double a = 1) {
  Rgb c = Hex(hex);
  cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

// v is brightness and a is opacity: Grey(cr, 1, 0.55) lays a see-through white over what is there,
// while Grey(cr, 0.55) paints a solid mid grey.
void Grey(cairo_t* cr, double v, double a = 1) { cairo_set_source_rgba(cr, v, v, v, a); }

// y0 and y1 are in the coordinates in force at the call. Beyond them the gradient holds its end
// colours, so an outline reaching a little past the range still gets a colour.
void VGrad(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  Rgb a = Hex(top), b = Hex(bottom);
  cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
  cairo_set_source(cr, p);
  // The context took its own reference in cairo_set_source, so this gives up just ours. Leaving it
  // out would leak a pattern on each call.
  cairo_pattern_destroy(p);
}

// The same as VGrad, but the ends are brightness levels from 0 to 1 instead of packed colours.
void VGradGrey(cairo_t* cr, double y0, double y1, double top, double bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(p, 0, top, top, top);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom, bottom, bottom);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is cut to half the shorter side and never drops below 0, so callers can pass an
  // inset radius without checking it. DrawRoundedPanel with m = 10 asks for 0.9 - 1 = -0.1 and
  // gets square corners.
  r = std::max(0.0, std::min({r, w / 2, h / 2}));
  // Without a fresh sub-path the first arc would be joined by a line to the last point of the path
  // before it. With it, several rectangles can be gathered and filled in one go. The sides
  // themselves are the lines Cairo adds between the arcs.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// Adds a closed loop of its own, so it can be combined with other shapes before one fill, as
// DrawRingOf does.
void Circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_close_path(cr);
}

// Scales a unit circle. The path survives cairo_restore but the scaling doesn't, so a later stroke
// has an even width all round. Both radii must be nonzero, because Cairo puts the context into an
// error state on a scale by 0.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  Circle(cr, 0, 0, 1);
  cairo_restore(cr);
}

// Walks 2 x points corners, switching between the outer radius ro and the inner ri, starting at
// the top. Five points give steps of 36 degrees. The lowest tips reach just 0.81 x ro below the
// centre, which is why stars meant to look centred have cy a little under 50.
void StarPath(cairo_t* cr, double cx, double cy, double ro, double ri, int points = 5) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    double a = -kPi / 2 + i * kPi / points;
    double r = (i % 2 == 0) ? ro : ri;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

// After cairo_new_sub_path there is no current point, so the first cairo_line_to acts as a move
// and the loop needs no special first step.
void Polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> pts) {
  cairo_new_sub_path(cr);
  for (auto [x, y] : pts) cairo_line_to(cr, x, y);
  cairo_close_path(cr);
}

// Starts with a move, so several lines can be gathered and drawn by one Stroke.
void Line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
}

// Round caps and joins everywhere: soft, friendly strokes.
void Stroke(cairo_t* cr, double width, bool preserve = false) {
  // The width is measured in the transform in force when the stroke is made, not when the path was
  // built. Under DrawHammer's 0.86 scale a width of 4 comes out as 3.44 box units.
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Keeping the path lets the caller fill the same shape next. The fill hides the inner half of
  // the stroke, so a stroke of 12 leaves a 6 unit outline outside the edge.
  preserve ? cairo_stroke_preserve(cr) : cairo_stroke(cr);
}

// Punches the current path out of what is drawn (holes, cut-outs).
void Punch(cairo_t* cr) {
  // CLEAR ignores the source and makes the covered pixels transparent. The operator must go back
  // to OVER afterwards, or the next fill would erase instead of paint. The source colour is
  // untouched, so drawing can go on in it.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// Like Punch, but erases along the path with a round pen of the given width, which suits slots and
// gaps.
void PunchStroke(cairo_t* cr, double width) {
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  Stroke(cr, width);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// A soft white sheen in the upper left of whatever path is the clip.
void Sheen(cairo_t* cr, double cx, double cy, double rx, double ry, double a) {
  // The fade reaches zero at the longer radius, so along the shorter one the ellipse ends before
  // the fade does. With radii 26 and 20 and a = 0.55, the top edge still has an opacity of about
  // 0.13.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(rx, ry));
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, a);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  // The save covers the source as well, so the caller's colour comes back. The current path isn't
  // part of it, so the caller must have none pending, or it would be filled with the sheen too.
  // cairo_clip leaves the path empty, which fits the callers here.
  cairo_save(cr);
  cairo_set_source(cr, p);
  Ellipse(cr, cx, cy, rx, ry);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(p);
}

// ---------------------------------------------------------------- shapes (white, tinted; drawn in pixels)

// Tiles, panels, buttons and bars fill their whole rectangle and are nine-sliced.
void DrawRoundedTile(cairo_t* cr, double w, double h) {
  // Sizes follow the shorter side, so the corners keep their look at other proportions. At 128 x
  // 128 the radius is 25.6 and the lip about 9, while the catalogue's nine-slice border is 38.4
  // and so holds the whole corner.
  double m = std::min(w, h), r = 0.2 * m, lip = std::max(1.0, 0.07 * m);
  RoundRect(cr, 0, 0, w, h, r);
  Grey(cr, 0.68);
  cairo_fill(cr);
  // The face is shorter than the darker shape beneath by the lip, which leaves that shape showing
  // along the bottom as the tile's thickness.
  RoundRect(cr, 0, 0, w, h - lip, r);
  VGradGrey(cr, 0, h - lip, 0.96, 0.88);
  cairo_fill(cr);
  // inner bevel: a bright rim along the top, a soft shade along the bottom of the face
  double in = 0.05 * m;
  RoundRect(cr, in, in, w - 2 * in, h - lip - 2 * in, r - in);
  Grey(cr, 1, 0.95);
  cairo_set_line_width(cr, 0.04 * m);
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, w, r);
  cairo_clip(cr);
  cairo_stroke_preserve(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
}

void DrawRoundedPanel(cairo_t* cr, double w, double h) {
  // At 256 x 256 this gives a radius of 23 and a lip of 6.4, inside the 30.7 border given in the
  // catalogue. The floors of 1 keep the lip and the inner line from vanishing on small panels.
  double m = std::min(w, h), r = 0.09 * m, lip = std::max(1.0, 0.025 * m);
  RoundRect(cr, 0, 0, w, h, r);
  Grey(cr, 0.74);
  cairo_fill(cr);
  RoundRect(cr, 0, 0, w, h - lip, r);
  Grey(cr, 1);
  cairo_fill(cr);
  // The thin line is inset from the face on each side, and its radius shrinks by the same inset so
  // that the two corners stay parallel.
  double in = std::max(1.0, 0.018 * m);
  RoundRect(cr, in, in, w - 2 * in, h - lip - 2 * in, r - in);
  Grey(cr, 0.9);
  cairo_set_line_width(cr, std::max(1.0, 0.008 * m));
  cairo_stroke(cr);
}

void DrawButton(cairo_t* cr, double w, double h) {
  // At 240 x 112 the radius is 47 and the catalogue's border 51.5. The gloss ends its rounding
  // 0.36 x m from the side, also inside the border's 0.46 x m, so stretching the middle doesn't
  // distort it.
  double m = std::min(w, h), r = 0.42 * m, lip = std::max(1.0, 0.1 * m);
  RoundRect(cr, 0, 0, w, h, r);
  Grey(cr, 0.62);
  cairo_fill(cr);
  RoundRect(cr, 0, 0, w, h - lip, r);
  VGradGrey(cr, 0, h - lip, 1.0, 0.86);
  cairo_fill(cr);
  // gloss band on the upper half
  RoundRect(cr, 0.22 * m, 0.08 * m, w - 0.44 * m, 0.28 * m, 0.14 * m);
  // The band can't turn inside out: m is at most w, so its width of w - 0.44 x m is at least 0.56
  // x m.
  Grey(cr, 1, 0.55);
  cairo_fill(cr);
}

void DrawBarBg(cairo_t* cr, double w, double h) {
  // At 160 x 48 the radius is 21.6 against a border of 22.6. Raising 0.45 here means raising the
  // border in the catalogue as well, or the round ends would be stretched.
  double m = std::min(w, h), r = 0.45 * m;
  RoundRect(cr, 0, 0, w, h, r);
  Grey(cr, 0.62);
  cairo_fill(cr);
  // sunk in: the shade sits along the top edge
  RoundRect(cr, 0, 0.12 * m, w, h - 0.12 * m, r);
  // The lighter shape starts 0.12 x m lower and ends at the same bottom, the reverse of the raised
  // shapes, whose lip is at the foot.
  Grey(cr, 0.86);
  cairo_fill(cr);
}

void DrawBarFill(cairo_t* cr, double w, double h) {
  // Uses the same radius as DrawBarBg, so a fill laid over a background of the same size has
  // matching ends.
  double m = std::min(w, h), r = 0.45 * m, lip = std::max(1.0, 0.14 * m);
  RoundRect(cr, 0, 0, w, h, r);
  Grey(cr, 0.74);
  cairo_fill(cr);
  RoundRect(cr, 0, 0, w, h - lip, r);
  Grey(cr, 0.9);
  cairo_fill(cr);
  // The shine ends its rounding 0.4 x m from the side, within the 0.47 x m border: at 160 x 48
  // that is 19.2 against 22.6.
  RoundRect(cr, 0.3 * m, 0.12 * m, w - 0.6 * m, 0.2 * m, 0.1 * m);
  Grey(cr, 1);
  cairo_fill(cr);
}

// Both users of this shape are marked plain in the catalogue, so it must stay one flat colour to
// the very edge.
void DrawPlain(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, 0, 0, w, h);
  Grey(cr, 1);
  cairo_fill(cr);
}

// The rest are drawn in a 100 x 100 box centred in the bitmap, keeping their proportions.

void DrawCircle(cairo_t* cr) {
  Circle(cr, 50, 50, 50);
  Grey(cr, 1);
  cairo_fill(cr);
}

void DrawCircleSoft(cairo_t* cr) {
  // The opacity falls fast near the centre and slowly further out (0.6 at 30% of the radius, 0.18
  // at 65%) and reaches 0 exactly at the circle's edge, so no rim shows.
  cairo_pattern_t* p = cairo_pattern_create_radial(50, 50, 0, 50, 50, 50);
  cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, 0.3, 1, 1, 1, 0.6);
  cairo_pattern_add_color_stop_rgba(p, 0.65, 1, 1, 1, 0.18);
  cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0);
  cairo_set_source(cr, p);
  Circle(cr, 50, 50, 50);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void DrawRingOf(cairo_t* cr, double inner) {
  Circle(cr, 50, 50, 49.5);
  Circle(cr, 50, 50, inner);
  // Both circles run the same way round, so the default winding rule would fill the middle too.
  // Even-odd counts two crossings there and leaves it empty. The rule stays on the context, so it
  // is put back below.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  Grey(cr, 1);
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}
void DrawRing(cairo_t* cr) { DrawRingOf(cr, 37); }
// The band is 49.5 - 44.5 = 5 units wide here, against 12.5 for the ring above.
void DrawRingThin(cairo_t* cr) { DrawRingOf(cr, 44.5); }

void DrawStar(cairo_t* cr) {
  // The star spans y from 11 to about 88.8. The stroke of 9 adds 4.5 on each side and rounds the
  // tips, giving roughly 6.5 to 93.3, which is centred in the box.
  StarPath(cr, 50, 54, 43, 20);
  Grey(cr, 1);
  cairo_fill_preserve(cr);
  Stroke(cr, 9);
}

// Strokes without filling, so the inside stays transparent. Its tips reach 45.5 from the centre
// against 47.5 in DrawStar, so it lies just within the solid star.
void DrawStarOutline(cairo_t* cr) {
  StarPath(cr, 50, 54, 42, 19);
  Grey(cr, 1);
  Stroke(cr, 7);
}

// The two halves mirror each other about x = 50, each point x having a partner at 100 - x (22 and
// 78, 6 and 94, 17 and 83). Change points in pairs or the heart turns lopsided.
void HeartPath(cairo_t* cr) {
  cairo_move_to(cr, 50, 88);
  cairo_curve_to(cr, 22, 70, 6, 52, 6, 34);
  cairo_curve_to(cr, 6, 19, 17, 9, 30, 9);
  cairo_curve_to(cr, 39, 9, 46, 14, 50, 22);
  cairo_curve_to(cr, 54, 14, 61, 9, 70, 9);
  cairo_curve_to(cr, 83, 9, 94, 19, 94, 34);
  cairo_curve_to(cr, 94, 52, 78, 70, 50, 88);
  cairo_close_path(cr);
}

void DrawHeart(cairo_t* cr) {
  HeartPath(cr);
  Grey(cr, 1);
  cairo_fill(cr);
}

void DrawSparkle(cairo_t* cr) {
  // Four curves run from tip to tip, with control points close to the centre that pull the sides
  // inwards. The same offsets are used in each quarter, so the shape stays symmetric.
  cairo_move_to(cr, 50, 2);
  cairo_curve_to(cr, 54, 38, 62, 46, 98, 50);
  cairo_curve_to(cr, 62, 54, 54, 62, 50, 98);
  cairo_curve_to(cr, 46, 62, 38, 54, 2, 50);
  cairo_curve_to(cr, 38, 46, 46, 38, 50, 2);
  cairo_close_path(cr);
  Grey(cr, 1);
  cairo_fill(cr);
}

void DrawParticleDot(cairo_t* cr) {
  cairo_pattern_t* p = cairo_pattern_create_radial(50, 50, 0, 50, 50, 50);
  // Solid out to 60% of the radius and then fading to nothing, which reads as a dot with a soft
  // edge, unlike the glow of DrawCircleSoft.
  cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0);
  cairo_set_source(cr, p);
  Circle(cr, 50, 50, 50);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void DrawConfetti(cairo_t* cr) {
  // Moves the origin to the centre so the strip turns about its own middle, 20 degrees
  // anticlockwise. The transform is not put back, so anything added to this function is drawn in
  // the turned axes.
  cairo_translate(cr, 50, 50);
  cairo_rotate(cr, -0.35);
  RoundRect(cr, -36, -17, 72, 34, 7);
  Grey(cr, 1);
  cairo_fill(cr);
  // The darker strip covers y 6 to 17, ending at the piece's lower edge (-17 + 34 = 17).
  RoundRect(cr, -36, 6, 72, 11, 5);
  Grey(cr, 0.82);
  cairo_fill(cr);
}

// The first corner is at angle 0, so the hexagon has points left and right and flat edges above
// and below. It is r x 0.866 high on either side of the centre: 38.1 for r = 44.
void HexPath(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 6; ++i) cairo_line_to(cr, cx + r * std::cos(i * kPi / 3), cy + r * std::sin(i * kPi / 3));
  cairo_close_path(cr);
}

void DrawHexTile(cairo_t* cr) {
  // The dark base sits 5 units lower than the face and shows as its lip. The strokes of 8 round
  // the corners and add 4 units around, so base and face together span about 5.9 to 95.1 in
  // height.
  HexPath(cr, 50, 53, 44);
  Grey(cr, 0.68);
  cairo_fill_preserve(cr);
  Stroke(cr, 8);
  HexPath(cr, 50, 48, 44);
  VGradGrey(cr, 8, 90, 1.0, 0.9);
  cairo_fill_preserve(cr);
  Stroke(cr, 8);
  HexPath(cr, 50, 48, 38);
  Grey(cr, 1, 0.8);
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, 100, 30);
  cairo_clip(cr);
  Stroke(cr, 3);
  cairo_restore(cr);
  cairo_new_path(cr);
}

void DrawBlockSquare(cairo_t* cr) {
  // the rim is lit from the upper left
  cairo_pattern_t* rim = cairo_pattern_create_linear(20, 20, 80, 80);
  cairo_pattern_add_color_stop_rgb(rim, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(rim, 1, 0.62, 0.62, 0.62);
  RoundRect(cr, 3, 3, 94, 94, 13);
  cairo_set_source(cr, rim);
  cairo_fill(cr);
  cairo_pattern_destroy(rim);
  // The face starts 10 units inside the rim's shape on each side, so the rim is 10 units wide all
  // round.
  RoundRect(cr, 13, 13, 74, 74, 7);
  VGradGrey(cr, 13, 87, 0.96, 0.86);
  cairo_fill(cr);
}

// face must be from 0 to 6: it picks a row of the pip table and is also the number of pips read
// from that row. 0 gives a blank die, and a larger value would read past the table.
void DrawDice(cairo_t* cr, int face) {
  RoundRect(cr, 5, 5, 90, 90, 19);
  Grey(cr, 0.7);
  cairo_fill(cr);
  RoundRect(cr, 5, 5, 90, 84, 19);
  VGradGrey(cr, 5, 89, 1.0, 0.92);
  cairo_fill(cr);
  // Pips are stored as {column, row} indexes into X and Y. Face 2 holds {0, 0} and {2, 2}, which
  // land at (29, 26) and (71, 68). The middle row is 47, the centre of the upper face (5 to 89),
  // not of the whole die.
  static constexpr double X[3] = {29, 50, 71}, Y[3] = {26, 47, 68};
  static constexpr int kPips[7][7][2] = {
      {},
      {{1, 1}},
      {{0, 0}, {2, 2}},
      {{0, 0}, {1, 1}, {2, 2}},
      {{0, 0}, {2, 0}, {0, 2}, {2, 2}},
      {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}},
      {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}},
  };
  for (int i = 0; i < face; ++i) {
    Circle(cr, X[kPips[face][i][0]], Y[kPips[face][i][1]], 8.5);
    Grey(cr, 0.22);
    cairo_fill(cr);
  }
}

// ---------------------------------------------------------------- UI glyphs (white, tinted)

void Chevron(cairo_t* cr, double angle) {
  // Draws a right-pointing arrow about the origin, and the angle turns it clockwise, so kPi / 2
  // points down. Shaft and head go into one stroke. The transform is left changed, so a caller
  // that draws more afterwards has to reckon with that.
  cairo_translate(cr, 50, 50);
  cairo_rotate(cr, angle);
  Line(cr, -32, 0, 30, 0);
  cairo_move_to(cr, 6, -26);
  cairo_line_to(cr, 32, 0);
  cairo_line_to(cr, 6, 26);
  Grey(cr, 1);
  Stroke(cr, 15);
}
void DrawArrowRight(cairo_t* cr) { Chevron(cr, 0); }
void DrawArrowDown(cairo_t* cr) { Chevron(cr, kPi / 2); }
void DrawArrowLeft(cairo_t* cr) { Chevron(cr, kPi); }
void DrawArrowUp(cairo_t* cr) { Chevron(cr, -kPi / 2); }

void DrawCheck(cairo_t* cr) {
  cairo_move_to(cr, 16, 52);
  cairo_line_to(cr, 40, 75);
  cairo_line_to(cr, 85, 27);
  Grey(cr, 1);
  Stroke(cr, 16);
}

void DrawClose(cairo_t* cr) {
  Line(cr, 22, 22, 78, 78);
  Line(cr, 78, 22, 22, 78);
  Grey(cr, 1);
  Stroke(cr, 16);
}

void DrawLock(cairo_t* cr) {
  // From kPi to 2 x kPi the arc passes over the top, from (30, 40) to (70, 40). The right leg
  // continues it, while the left leg needs its own move back to the start.
  cairo_arc(cr, 50, 40, 20, kPi, 2 * kPi);
  cairo_line_to(cr, 70, 48);
  cairo_move_to(cr, 30, 48);
  cairo_line_to(cr, 30, 40);
  Grey(cr, 1);
  Stroke(cr, 10);
  RoundRect(cr, 16, 44, 68, 50, 12);
  // Still white: the stroke before used up the path but not the colour.
  cairo_fill(cr);
  // The keyhole comes after the body is filled, since punching erases just what is already drawn.
  Circle(cr, 50, 64, 7);
  Punch(cr);
  Line(cr, 50, 66, 50, 80);
  PunchStroke(cr, 7);
}

void DrawGear(cairo_t* cr) {
  Grey(cr, 1);
  cairo_translate(cr, 50, 50);
  // Eight teeth, 45 degrees apart, each drawn upright in a turned frame. They reach in to 24 from
  // the centre, well under the disc of radius 35, so no gap shows between them.
  for (int i = 0; i < 8; ++i) {
    cairo_save(cr);
    cairo_rotate(cr, i * kPi / 4);
    RoundRect(cr, -9, -48, 18, 24, 4);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  Circle(cr, 0, 0, 35);
  cairo_fill(cr);
  // Punched last, otherwise the disc would fill the hole again.
  Circle(cr, 0, 0, 14);
  Punch(cr);
}

void DrawPause(cairo_t* cr) {
  RoundRect(cr, 22, 16, 20, 68, 8);
  RoundRect(cr, 58, 16, 20, 68, 8);
  Grey(cr, 1);
  cairo_fill(cr);
}

void DrawPlay(cairo_t* cr) {
  Polygon(cr, {{32, 20}, {80, 50}, {32, 80}});
  Grey(cr, 1);
  cairo_fill_preserve(cr);
  Stroke(cr, 14);
}

void DrawHome(cairo_t* cr) {
  Polygon(cr, {{50, 12}, {90, 48}, {10, 48}});
  Grey(cr, 1);
  cairo_fill_preserve(cr);
  Stroke(cr, 10);
  // The walls start at 40, above the roof's lower edge at 48, so the two join without a seam.
  RoundRect(cr, 20, 40, 60, 48, 8);
  cairo_fill(cr);
  // The door ends at 88, level with the foot of the walls, so the cut-out opens at the bottom.
  RoundRect(cr, 41, 60, 18, 28, 6);
  Punch(cr);
}

// Round arrow: an open arc with its head at the end.
void CurvedArrow(cairo_t* cr, double from, double to, double r) {
  // A leftover point would be joined to the arc by a line, so the path is cleared first. The arc
  // runs clockwise from `from` to `to`, and the head is worked out for that direction.
  cairo_new_path(cr);
  cairo_arc(cr, 50, 54, r, from, to);
  Grey(cr, 1);
  Stroke(cr, 13);
  // The end of the arc is the middle of the head. For DrawRestart, with r = 30 and to = 1.56 x
  // kPi, it is about (55.6, 24.5).
  double hx = 50 + r * std::cos(to), hy = 54 + r * std::sin(to);
  double tx = -std::sin(to), ty = std::cos(to);  // tangent in drawing direction
  double nx = std::cos(to), ny = std::sin(to);
  // The tip lies 20 units ahead along the tangent, and the base corners 18 to either side and 4
  // back. In DrawRestart the tip lands near (75.3, 28.3).
  Polygon(cr, {{hx + tx * 20, hy + ty * 20}, {hx + nx * 18 - tx * 4, hy + ny * 18 - ty * 4},
               {hx - nx * 18 - tx * 4, hy - ny * 18 - ty * 4}});
  cairo_fill_preserve(cr);
  Stroke(cr, 5);
}

// Sweeps 1.68 x kPi, about 302 degrees, leaving a gap of 58 degrees at the upper right into which
// the head points.
void DrawRestart(cairo_t* cr) { CurvedArrow(cr, -kPi * 0.12, kPi * 1.56, 30); }

void DrawUndo(cairo_t* cr) {
  cairo_move_to(cr, 30, 36);
  cairo_line_to(cr, 60, 36);
  // The arc starts at (60, 58 - 22) = (60, 36), where the line above ended, and finishes at (60,
  // 80), where the next one begins. Moving the centre or radius means moving those lines too.
  cairo_arc(cr, 60, 58, 22, -kPi / 2, kPi / 2);
  cairo_line_to(cr, 34, 80);
  Grey(cr, 1);
  Stroke(cr, 13);
  Polygon(cr, {{12, 36}, {34, 18}, {34, 54}});
  cairo_fill_preserve(cr);
  Stroke(cr, 6);
}

void DrawShop(cairo_t* cr) {
  cairo_arc(cr, 50, 36, 16, kPi, 2 * kPi);
  Grey(cr, 1);
  Stroke(cr, 8);
  cairo_move_to(cr, 34, 36);
  cairo_line_to(cr, 34, 42);
  cairo_move_to(cr, 66, 36);
  cairo_line_to(cr, 66, 42);
  Stroke(cr, 8);
  Polygon(cr, {{20, 32}, {80, 32}, {86, 88}, {14, 88}});
  cairo_fill_preserve(cr);
  Stroke(cr, 8);
  // The holes sit near the feet of the handle. They are cut after the bag is filled, because the
  // handle and the bag merge into one white area there.
  Circle(cr, 36, 46, 4.5);
  Circle(cr, 64, 46, 4.5);
  Punch(cr);
}

void Speaker(cairo_t* cr) {
  // Leaves white as the source, which DrawSoundOn and DrawSoundOff rely on for their own strokes.
  Polygon(cr, {{12, 38}, {30, 38}, {52, 18}, {52, 82}, {30, 62}, {12, 62}});
  Grey(cr, 1);
  cairo_fill_preserve(cr);
  Stroke(cr, 6);
}

void DrawSoundOn(cairo_t* cr) {
  Speaker(cr);
  cairo_new_path(cr);
  // Both waves share the centre (52, 50) and span 45 degrees up and down. Each is stroked before
  // the next is begun, or a line would join their ends.
  cairo_arc(cr, 52, 50, 16, -kPi / 4, kPi / 4);
  Stroke(cr, 8);
  cairo_arc(cr, 52, 50, 32, -kPi / 4, kPi / 4);
  Stroke(cr, 8);
}

void DrawSoundOff(cairo_t* cr) {
  Speaker(cr);
  Line(cr, 66, 36, 90, 64);
  Line(cr, 90, 36, 66, 64);
  Stroke(cr, 9);
}

void Notes(cairo_t* cr) {
  Grey(cr, 1);
  Ellipse(cr, 30, 74, 13, 10);
  Ellipse(cr, 72, 66, 13, 10);
  cairo_fill(cr);
  // With a width of 7, a stem at 39 reaches 42.5, almost flush with the note head's right edge at
  // 30 + 13 = 43.
  Line(cr, 39, 72, 39, 24);
  Line(cr, 81, 64, 81, 16);
  Stroke(cr, 7);
  Polygon(cr, {{39, 20}, {81, 12}, {81, 28}, {39, 36}});
  cairo_fill_preserve(cr);
  Stroke(cr, 5);
}

void DrawMusicOn(cairo_t* cr) { Notes(cr); }

void DrawMusicOff(cairo_t* cr) {
  Notes(cr);
  Line(cr, 12, 12, 90, 90);
  PunchStroke(cr, 17);
  Line(cr, 14, 14, 88, 88);
  Grey(cr, 1);
  Stroke(cr, 8);
}

void DrawVibration(cairo_t* cr) {
  RoundRect(cr, 32, 12, 36, 76, 8);
  Grey(cr, 1);
  cairo_fill(cr);
  RoundRect(cr, 38, 20, 24, 56, 3);
  Punch(cr);
  Circle(cr, 50, 82, 3);
  Punch(cr);
  // s mirrors the zigzag: it starts at x = 22 or 78 and its outer corners lie 6 units further from
  // the phone.
  for (double s : {-1.0, 1.0}) {
    double x = 50 + s * 28;
    cairo_move_to(cr, x, 28);
    cairo_line_to(cr, x + s * 6, 36);
    cairo_line_to(cr, x, 44);
    cairo_line_to(cr, x + s * 6, 52);
    cairo_line_to(cr, x, 60);
    cairo_line_to(cr, x + s * 6, 68);
    Grey(cr, 1);
    Stroke(cr, 5);
  }
}

void DrawInfo(cairo_t* cr) {
  Circle(cr, 50, 50, 46);
  Grey(cr, 1);
  cairo_fill(cr);
  // Dot and stem are holes, so whatever lies behind the sprite shows through them. The dot is 14
  // across and the stem 13, so they look equally heavy.
  Circle(cr, 50, 29, 7);
  Punch(cr);
  Line(cr, 50, 46, 50, 74);
  PunchStroke(cr, 13);
}

void DrawCalendar(cairo_t* cr) {
  RoundRect(cr, 10, 18, 80, 72, 12);
  Grey(cr, 1);
  cairo_fill(cr);
  RoundRect(cr, 16, 40, 68, 44, 6);
  Punch(cr);
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col) {
      // The day boxes are painted back into the emptied window in the white left set above.
      // Columns step by 20 with boxes 14 wide, covering x 23 to 77 inside the window's 16 to 84.
      RoundRect(cr, 23 + col * 20, 47 + row * 18, 14, 12, 3);
      cairo_fill(cr);
    }
  Line(cr, 32, 10, 32, 24);
  Line(cr, 68, 10, 68, 24);
  Stroke(cr, 9);
}

void DrawMapPin(cairo_t* cr) {
  cairo_move_to(cr, 50, 94);
  cairo_curve_to(cr, 30, 66, 16, 54, 16, 38);
  // Begins at (50 - 34, 38) = (16, 38), where the curve ended, and stops at (84, 38), where the
  // next curve starts. A different radius would add short straight edges there.
  cairo_arc(cr, 50, 38, 34, kPi, 2 * kPi);
  cairo_curve_to(cr, 84, 54, 70, 66, 50, 94);
  cairo_close_path(cr);
  Grey(cr, 1);
  cairo_fill(cr);
  Circle(cr, 50, 38, 13);
  Punch(cr);
}

void DrawLeaderboard(cairo_t* cr) {
  Grey(cr, 1);
  // The three bars all end at y = 90 and differ in height: 40, 64 and 28, with the tallest in the
  // middle under the star.
  RoundRect(cr, 8, 50, 26, 40, 5);
  RoundRect(cr, 37, 26, 26, 64, 5);
  RoundRect(cr, 66, 62, 26, 28, 5);
  cairo_fill(cr);
  StarPath(cr, 50, 13, 10, 4.5);
  cairo_fill_preserve(cr);
  Stroke(cr, 3);
}

void DrawProfile(cairo_t* cr) {
  Circle(cr, 50, 32, 20);
  Grey(cr, 1);
  cairo_fill(cr);
  cairo_move_to(cr, 12, 92);
  cairo_curve_to(cr, 12, 66, 30, 56, 50, 56);
  cairo_curve_to(cr, 70, 56, 88, 66, 88, 92);
  cairo_close_path(cr);
  cairo_fill_preserve(cr);
  Stroke(cr, 4);
}

void DrawFlag(cairo_t* cr) {
  Line(cr, 20, 10, 20, 92);
  Grey(cr, 1);
  Stroke(cr, 8);
  cairo_move_to(cr, 24, 14);
  cairo_curve_to(cr, 44, 4, 58, 26, 84, 14);
  cairo_line_to(cr, 84, 54);
  // This edge is the upper one moved down by 40 and walked backwards, which keeps the cloth the
  // same height along the wave.
  cairo_curve_to(cr, 58, 66, 44, 44, 24, 54);
  cairo_close_path(cr);
  cairo_fill_preserve(cr);
  Stroke(cr, 5);
}

// The tutorial's pointing hand: a white glove with a dark outline (so it stays greyscale).
void HandShapes(cairo_t* cr) {
  // Builds the path alone. The pieces overlap and run the same way round, so the default winding
  // fill joins them into one hand.
  RoundRect(cr, 36, 6, 17, 54, 8.5);   // index finger
  RoundRect(cr, 52, 36, 14, 30, 7);    // middle
  RoundRect(cr, 64, 41, 13, 28, 6.5);  // ring
  RoundRect(cr, 75, 47, 12, 24, 6);    // little
  RoundRect(cr, 30, 50, 57, 40, 18);   // palm
  // The tilt is for the thumb alone. Restoring brings back the axes but keeps the thumb in the
  // path.
  cairo_save(cr);
  cairo_translate(cr, 26, 62);
  cairo_rotate(cr, -0.7);
  RoundRect(cr, -8, -18, 16, 36, 8);  // thumb
  cairo_restore(cr);
}

void DrawTapHand(cairo_t* cr) {
  // Outlining all pieces first also draws lines where they overlap. The white fill afterwards
  // covers those and the inner half of the pen, leaving a 3.5 unit outline around the whole hand.
  HandShapes(cr);
  Grey(cr, 0.22);
  Stroke(cr, 7);
  HandShapes(cr);
  Grey(cr, 1);
  cairo_fill(cr);
  Line(cr, 59, 58, 59, 66);
  Line(cr, 70, 62, 70, 70);
  Grey(cr, 0.72);
  Stroke(cr, 2.5);
  Ellipse(cr, 44, 16, 4, 6);
  Grey(cr, 0.88);
  cairo_fill(cr);
}

// ---------------------------------------------------------------- items (fixed colours)

void DrawStarGold(cairo_t* cr) {
  // The orange stroke goes down first with its path kept, and the fill then covers its inner half,
  // leaving a 6 unit border.
  StarPath(cr, 50, 54, 42, 19.5);
  Src(cr, 0xE9890C);
  Stroke(cr, 12, true);
  VGrad(cr, 12, 92, 0xFFE45C, 0xFFAE12);
  cairo_fill_preserve(cr);
  // A clip can just be narrowed, so the save and restore are what make the full area drawable
  // again after the sheen.
  cairo_save(cr);
  cairo_clip(cr);
  Sheen(cr, 40, 34, 26, 20, 0.55);
  cairo_restore(cr);
  StarPath(cr, 50, 56, 21, 10);
  Src(cr, 0xFFF3A8, 0.55);
  cairo_fill(cr);
}

void DrawCoin(cairo_t* cr) {
  // This darker disc is 4 units lower and 1 larger than the face. Its foot is at 98 against 93,
  // and the 5 units between look like the coin's edge.
  Circle(cr, 50, 52, 46);
  Src(cr, 0xD9820B);
  cairo_fill(cr);
  Circle(cr, 50, 48, 45);
  VGrad(cr, 4, 94, 0xFFE773, 0xFFB312);
  cairo_fill(cr);
  Circle(cr, 50, 48, 33);
  Src(cr, 0xF09A10);
  Stroke(cr, 4);
  StarPath(cr, 50, 51, 22, 10);
  Src(cr, 0xE8900C);
  cairo_fill_preserve(cr);
  Stroke(cr, 4);
  StarPath(cr, 50, 49, 20, 9);
  Src(cr, 0xFFD23A);
  cairo_fill(cr);
  cairo_new_path(cr);
  // A short gleam at the upper left, from 198 to 261 degrees, following the coin's ring.
  cairo_arc(cr, 50, 48, 38, kPi * 1.1, kPi * 1.45);
  Src(cr, 0xFFFFFF, 0.75);
  Stroke(cr, 5);
}

void DrawGem(cairo_t* cr) {
  // A lambda because the stroke uses up the path, and the same outline is needed again for the
  // fill.
  auto outline = [&] { Polygon(cr, {{27, 14}, {73, 14}, {94, 38}, {50, 90}, {6, 38}}); };
  outline();
  Src(cr, 0x1E6FD9);
  Stroke(cr, 7);
  outline();
  Src(cr, 0x3BB5FF);
  cairo_fill(cr);
  Polygon(cr, {{27, 14}, {73, 14}, {62, 38}, {38, 38}});  // table
  Src(cr, 0x8FE0FF);
  cairo_fill(cr);
  // The facets share corners with one another, above all (38, 38) and (62, 38), so a corner must
  // move in each polygon that uses it. The lower left facet has no polygon: it is the base colour
  // showing through.
  Polygon(cr, {{6, 38}, {27, 14}, {38, 38}});
  Polygon(cr, {{73, 14}, {94, 38}, {62, 38}});
  Src(cr, 0x66CCFF);
  cairo_fill(cr);
  Polygon(cr, {{62, 38}, {94, 38}, {50, 90}});
  Src(cr, 0x2A8CEB);
  cairo_fill(cr);
  Polygon(cr, {{38, 38}, {62, 38}, {50, 90}});
  Src(cr, 0x47C2FF);
  cairo_fill(cr);
  Polygon(cr, {{31, 19}, {45, 19}, {38, 30}});
  Src(cr, 0xFFFFFF, 0.8);
  cairo_fill(cr);
}

void DrawGift(cairo_t* cr) {
  RoundRect(cr, 14, 44, 72, 48, 6);
  VGrad(cr, 44, 92, 0xFF6B7F, 0xE5415B);
  cairo_fill(cr);
  RoundRect(cr, 8, 30, 84, 20, 6);
  Src(cr, 0xFF8496);
  cairo_fill(cr);
  cairo_rectangle(cr, 14, 50, 72, 5);
  Src(cr, 0xC9304A, 0.35);
  cairo_fill(cr);
  cairo_rectangle(cr, 43, 30, 14, 62);
  VGrad(cr, 30, 92, 0xFFE066, 0xFFBE2E);
  cairo_fill(cr);
  // bow
  for (double s : {-1.0, 1.0}) {
    cairo_save(cr);
    cairo_translate(cr, 50 + s * 14, 21);
    cairo_rotate(cr, s * 0.45);
    Ellipse(cr, 0, 0, 15, 9);
    cairo_restore(cr);
    Src(cr, 0xF2A51C);
    Stroke(cr, 8, true);
    Src(cr, 0xFFD447);
    cairo_fill(cr);
  }
  Circle(cr, 50, 27, 7);
  Src(cr, 0xFFC21F);
  cairo_fill(cr);
}

// The gift box once opened: the lid tipped off to the side, light and coins rising from the box.
void DrawGiftOpen(cairo_t* cr) {
  // The glow goes down before coins and box, so the box covers most of its lower half and the
  // light seems to come from inside.
  cairo_save(cr);
  cairo_pattern_t* glow = cairo_pattern_create_radial(50, 46, 0, 50, 46, 42);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.96, 0.65, 0.95);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.85, 0.3, 0);
  cairo_set_source(cr, glow);
  Circle(cr, 50, 46, 42);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  cairo_restore(cr);
  // A coin is a dark ellipse with a lighter one 1.5 units higher, so the dark one shows below as
  // its thickness.
  for (auto [x, y] : {std::pair{36.0, 38.0}, {52.0, 30.0}, {64.0, 40.0}}) {
    Ellipse(cr, x, y, 8, 5.5);
    Src(cr, 0xE8900C);
    cairo_fill(cr);
    Ellipse(cr, x, y - 1.5, 8, 5);
    Src(cr, 0xFFD23A);
    cairo_fill(cr);
  }
  RoundRect(cr, 14, 48, 72, 44, 6);
  VGrad(cr, 48, 92, 0xFF6B7F, 0xE5415B);
  cairo_fill(cr);
  cairo_rectangle(cr, 18, 48, 64, 6);
  Src(cr, 0x9E2238, 0.6);
  cairo_fill(cr);
  cairo_rectangle(cr, 43, 48, 14, 44);
  VGrad(cr, 48, 92, 0xFFE066, 0xFFBE2E);
  cairo_fill(cr);
  // the lid, tipped back over the left corner with its bow
  cairo_save(cr);
  // The lid, its ribbon and its knot are placed around the lid's own middle and tilted together by
  // about 31 degrees anticlockwise. Moving this origin moves all three.
  cairo_translate(cr, 22, 30);
  cairo_rotate(cr, -0.55);
  RoundRect(cr, -22, -10, 44, 18, 5);
  Src(cr, 0xFF8496);
  cairo_fill(cr);
  cairo_rectangle(cr, -6, -10, 12, 18);
  Src(cr, 0xFFD447);
  cairo_fill(cr);
  Circle(cr, 0, -13, 6);
  Src(cr, 0xFFC21F);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The lower half shared by both chests, from y = 46 to 92. The bands at x = 20 and 72 are repeated
// in DrawChestClosed's lid and have to match.
void ChestBody(cairo_t* cr) {
  RoundRect(cr, 8, 46, 84, 46, 8);
  VGrad(cr, 46, 92, 0xC2733A, 0x94501F);
  cairo_fill(cr);
  for (double x : {20.0, 72.0}) {
    cairo_rectangle(cr, x, 46, 8, 46);
    Src(cr, 0xFFC43D);
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 8, 46, 84, 6);
  Src(cr, 0xE8A524);
  cairo_fill(cr);
}

// y is the top of the plate, and the keyhole follows it. At 38 the plate runs to 60 and bridges
// the closed lid's seam, while at 48 it sits on the body of the open chest.
void LockPlate(cairo_t* cr, double y) {
  RoundRect(cr, 40, y, 20, 22, 5);
  Src(cr, 0xFFD54F);
  cairo_fill_preserve(cr);
  Src(cr, 0xD08A12);
  Stroke(cr, 2.5);
  Circle(cr, 50, y + 9, 3.5);
  Line(cr, 50, y + 10, 50, y + 16);
  Src(cr, 0x6B3510);
  cairo_fill(cr);
  Line(cr, 50, y + 10, 50, y + 16);
  Stroke(cr, 3.5);
}

void DrawChestClosed(cairo_t* cr) {
  // The body comes first, and the lid ends at 48, 2 units over it, so no gap can show at the seam.
  ChestBody(cr);
  cairo_move_to(cr, 8, 48);
  cairo_line_to(cr, 8, 34);
  cairo_curve_to(cr, 8, 16, 24, 12, 50, 12);
  cairo_curve_to(cr, 76, 12, 92, 16, 92, 34);
  cairo_line_to(cr, 92, 48);
  cairo_close_path(cr);
  VGrad(cr, 12, 48, 0xE08A45, 0xB5622A);
  cairo_fill(cr);
  for (double x : {20.0, 72.0}) {
    cairo_rectangle(cr, x, 14, 8, 34);
    Src(cr, 0xFFC43D);
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 8, 43, 84, 5);
  Src(cr, 0xE8A524);
  cairo_fill(cr);
  LockPlate(cr, 38);
  Ellipse(cr, 36, 22, 16, 4);
  Src(cr, 0xFFFFFF, 0.25);
  cairo_fill(cr);
}

void DrawChestOpen(cairo_t* cr) {
  // lid tipped back, its inside showing
  RoundRect(cr, 12, 8, 76, 32, 10);
  Src(cr, 0xB5622A);
  cairo_fill(cr);
  RoundRect(cr, 18, 14, 64, 30, 6);
  Src(cr, 0x5E2C10);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_pattern_t* glow = cairo_pattern_create_radial(50, 44, 0, 50, 44, 40);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.6, 0.95);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.85, 0.3, 0);
  cairo_set_source(cr, glow);
  Circle(cr, 50, 44, 40);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  cairo_restore(cr);
  for (auto [x, y] : {std::pair{30.0, 44.0}, {46.0, 40.0}, {62.0, 43.0}, {38.0, 36.0}, {56.0, 34.0}}) {
    Ellipse(cr, x, y, 9, 6);
    Src(cr, 0xE8900C);
    cairo_fill(cr);
    Ellipse(cr, x, y - 1.5, 9, 5.5);
    Src(cr, 0xFFD23A);
    cairo_fill(cr);
  }
  // Drawn after the treasure so that the body's top edge at 46 cuts off the feet of the lower
  // coins, which then seem to lie inside.
  ChestBody(cr);
  LockPlate(cr, 48);
}

// Three shades of one material: light for the cup's top, mid for its foot and stem, dark for
// outlines and handles.
struct Metal {
  uint32_t light, mid, dark;
};

void Trophy(cairo_t* cr, const Metal& m) {
  cairo_new_path(cr);
  for (double s : {-1.0, 1.0}) {  // handles
    cairo_new_sub_path(cr);
    // The left handle is the left half of a circle around x = 20, the right one the right half
    // around x = 80. The fresh sub-path keeps the two from being linked by a line across the cup.
    cairo_arc(cr, 50 + s * 30, 32, 12, s < 0 ? kPi * 0.5 : -kPi * 0.5, s < 0 ? kPi * 1.5 : kPi * 0.5);
  }
  Src(cr, m.dark);
  Stroke(cr, 7);
  cairo_move_to(cr, 22, 12);
  cairo_line_to(cr, 78, 12);
  cairo_curve_to(cr, 78, 44, 66, 58, 50, 60);
  cairo_curve_to(cr, 34, 58, 22, 44, 22, 12);
  cairo_close_path(cr);
  VGrad(cr, 12, 60, m.light, m.mid);
  cairo_fill_preserve(cr);
  Src(cr, m.dark);
  Stroke(cr, 3);
  // Stem, step and foot overlap by 1 or 2 units (58 to 72, 70 to 79, 78 to 92), so no background
  // shines through between them.
  cairo_rectangle(cr, 44, 58, 12, 14);
  Src(cr, m.mid);
  cairo_fill(cr);
  RoundRect(cr, 30, 70, 40, 9, 4);
  Src(cr, m.light);
  cairo_fill(cr);
  RoundRect(cr, 24, 78, 52, 14, 5);
  VGrad(cr, 78, 92, m.mid, m.dark);
  cairo_fill(cr);
  StarPath(cr, 50, 34, 11, 5);
  Src(cr, m.dark, 0.6);
  cairo_fill(cr);
  RoundRect(cr, 30, 16, 6, 28, 3);
  Src(cr, 0xFFFFFF, 0.55);
  cairo_fill(cr);
}

void DrawTrophyBronze(cairo_t* cr) { Trophy(cr, {0xF2AE73, 0xCD7F32, 0x8E5222}); }
void DrawTrophySilver(cairo_t* cr) { Trophy(cr, {0xF4F7FB, 0xBAC4D0, 0x7C8896}); }
void DrawTrophyGold(cairo_t* cr) { Trophy(cr, {0xFFE76B, 0xFFB81C, 0xC97F00}); }
// The tinted cup for lists and menus: the same cup in greys.
void DrawTrophyCup(cairo_t* cr) { Trophy(cr, {0xFFFFFF, 0xE6E6E6, 0xA8A8A8}); }

void DrawCrown(cairo_t* cr) {
  auto body = [&] { Polygon(cr, {{14, 76}, {10, 32}, {32, 52}, {50, 22}, {68, 52}, {90, 32}, {86, 76}}); };
  body();
  Src(cr, 0xD68A00);
  Stroke(cr, 8);
  body();
  VGrad(cr, 22, 76, 0xFFE36B, 0xFFB51C);
  cairo_fill(cr);
  // The balls sit on the tips of the body's outline at x = 10, 50 and 90. Changing those tips
  // means changing this list as well.
  for (auto [x, y] : {std::pair{10.0, 30.0}, {50.0, 18.0}, {90.0, 30.0}}) {
    Circle(cr, x, y, 7);
    Src(cr, 0xFFD23A);
    cairo_fill_preserve(cr);
    Src(cr, 0xD68A00);
    Stroke(cr, 3);
  }
  RoundRect(cr, 12, 70, 76, 18, 6);
  Src(cr, 0xF0A010);
  cairo_fill(cr);
  Circle(cr, 50, 79, 6);
  Src(cr, 0xFF4D6A);
  cairo_fill(cr);
  Circle(cr, 29, 79, 4.5);
  Circle(cr, 71, 79, 4.5);
  Src(cr, 0x3BB5FF);
  cairo_fill(cr);
  Polygon(cr, {{22, 66}, {20, 44}, {28, 52}});
  Src(cr, 0xFFFFFF, 0.45);
  cairo_fill(cr);
}

void DrawHammer(cairo_t* cr) {
  // The hammer is laid out upright around the origin. The rotation is set last and so applies to
  // the points first: they turn 45 degrees clockwise, shrink to 0.86 and move to (52, 50), which
  // puts the head at the upper right.
  cairo_translate(cr, 52, 50);
  cairo_scale(cr, 0.86, 0.86);
  cairo_rotate(cr, kPi / 4);
  RoundRect(cr, -6, -14, 12, 60, 6);
  Src(cr, 0x8A4E22);
  Stroke(cr, 4, true);
  VGrad(cr, -14, 46, 0xE0A060, 0xB5702F);
  cairo_fill(cr);
  RoundRect(cr, -6, 28, 12, 16, 5);
  Src(cr, 0x4E5B6E);
  cairo_fill(cr);
  // Painted after the handle, whose top at -14 disappears under the head's lower edge at -12.
  RoundRect(cr, -32, -40, 64, 28, 7);
  Src(cr, 0x3F4A5C);
  Stroke(cr, 4, true);
  VGrad(cr, -40, -12, 0xC9D2DE, 0x7A8699);
  cairo_fill(cr);
  RoundRect(cr, -36, -42, 10, 32, 4);
  RoundRect(cr, 26, -42, 10, 32, 4);
  Src(cr, 0x5E6B7E);
  cairo_fill(cr);
  RoundRect(cr, -22, -36, 44, 6, 3);
  Src(cr, 0xFFFFFF, 0.6);
  cairo_fill(cr);
}

// The undo booster: a fat arrow turning back, in the boosters' own colours.
void DrawBoosterUndo(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 34, 30);
  cairo_line_to(cr, 58, 30);
  cairo_arc(cr, 58, 55, 25, -kPi / 2, kPi / 2);
  cairo_line_to(cr, 30, 80);
  Src(cr, 0x2F5E9E);
  // One path stroked twice: 22 wide in dark, then 13 wide in light, leaves a dark edge of 4.5. The
  // arrowhead's stroke of 9 gives the same 4.5 once its inside is filled.
  Stroke(cr, 22, true);
  Src(cr, 0x5AA9F0);
  Stroke(cr, 13);
  Polygon(cr, {{8, 30}, {36, 8}, {36, 52}});
  Src(cr, 0x2F5E9E);
  Stroke(cr, 9, true);
  Src(cr, 0x5AA9F0);
  cairo_fill(cr);
  cairo_move_to(cr, 48, 34);
  cairo_line_to(cr, 58, 34);
  Src(cr, 0xFFFFFF, 0.55);
  Stroke(cr, 4);
}

// The remove-figure booster: a figure of three bricks struck out by a red badge.
void DrawBoosterRemoveFigure(cairo_t* cr) {
  // faces and cells are read with the same index. The bricks are 30 wide on a step of 32 and form
  // an L, and the badge covers the corner left free at the upper right.
  const uint32_t faces[] = {0xF69F72, 0x64C897, 0x7ACEFE};
  const double cells[][2] = {{14, 14}, {14, 46}, {46, 46}};
  for (int i = 0; i < 3; ++i) {
    RoundRect(cr, cells[i][0], cells[i][1], 30, 30, 7);
    Src(cr, 0x4A3F66);
    Stroke(cr, 4, true);
    Src(cr, faces[i]);
    cairo_fill(cr);
    RoundRect(cr, cells[i][0] + 5, cells[i][1] + 4, 20, 5, 2.5);
    Src(cr, 0xFFFFFF, 0.5);
    cairo_fill(cr);
  }
  Circle(cr, 72, 28, 20);
  Src(cr, 0x9E2A2A);
  Stroke(cr, 4, true);
  Src(cr, 0xE85050);
  cairo_fill(cr);
  Line(cr, 64, 20, 80, 36);
  Line(cr, 80, 20, 64, 36);
  Src(cr, 0xFFFFFF);
  Stroke(cr, 5);
}

void DrawBomb(cairo_t* cr) {
  cairo_move_to(cr, 64, 28);
  cairo_curve_to(cr, 70, 16, 78, 18, 80, 12);
  Src(cr, 0xC9A27A);
  Stroke(cr, 5);
  cairo_save(cr);
  cairo_translate(cr, 62, 32);
  cairo_rotate(cr, kPi / 4);
  RoundRect(cr, -9, -7, 18, 14, 3);
  Src(cr, 0x6B7489);
  cairo_fill(cr);
  cairo_restore(cr);
  Circle(cr, 45, 60, 34);
  // The inner circle is off centre towards the upper left, which puts the highlight there and
  // makes the ball look round. The outer radius of 36 goes past the ball's 34, so the gradient
  // covers it fully.
  cairo_pattern_t* p = cairo_pattern_create_radial(36, 48, 4, 45, 60, 36);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.42, 0.46, 0.62);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.12, 0.13, 0.2);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  Ellipse(cr, 33, 48, 8, 5);
  Src(cr, 0xFFFFFF, 0.55);
  cairo_fill(cr);
  // An eight-pointed star with a smaller, brighter one at the same centre, laid over the end of
  // the fuse.
  StarPath(cr, 82, 11, 11, 4.5, 8);
  Src(cr, 0xFF8A1F);
  cairo_fill(cr);
  StarPath(cr, 82, 11, 6, 2.5, 8);
  Src(cr, 0xFFF07A);
  cairo_fill(cr);
}

void Twinkle(cairo_t* cr, double cx, double cy, double r, uint32_t colour) {
  cairo_save(cr);
  // Maps a 100 x 100 drawing onto a square of side 2r around (cx, cy). For r = 9 at (30, 26) the
  // offset is (21, 17) and the scale 0.18, so the box's centre 50 lands on 21 + 9 = 30. r must not
  // be 0, since that would be a scale by 0.
  cairo_translate(cr, cx - r, cy - r);
  cairo_scale(cr, r / 50, r / 50);
  cairo_move_to(cr, 50, 2);
  cairo_curve_to(cr, 54, 40, 60, 46, 98, 50);
  cairo_curve_to(cr, 60, 54, 54, 60, 50, 98);
  cairo_curve_to(cr, 46, 60, 40, 54, 2, 50);
  cairo_curve_to(cr, 40, 46, 46, 40, 50, 2);
  cairo_close_path(cr);
  cairo_restore(cr);
  Src(cr, colour);
  cairo_fill(cr);
}

void DrawMagicWand(cairo_t* cr) {
  // The same line is drawn twice, 13 and then 8 wide, which leaves a dark edge of 2.5 around the
  // stick.
  Line(cr, 20, 84, 62, 42);
  Src(cr, 0x2E2350);
  Stroke(cr, 13);
  Line(cr, 20, 84, 62, 42);
  Src(cr, 0x6A4FC2);
  Stroke(cr, 8);
  Line(cr, 52, 52, 60, 44);
  Src(cr, 0xFFFFFF);
  Stroke(cr, 8);
  StarPath(cr, 70, 32, 22, 10);
  Src(cr, 0xE9A00C);
  Stroke(cr, 6, true);
  VGrad(cr, 10, 54, 0xFFF07A, 0xFFC21F);
  cairo_fill(cr);
  Twinkle(cr, 30, 26, 9, 0xFFE066);
  Twinkle(cr, 88, 66, 7, 0xB9A6FF);
  Twinkle(cr, 46, 12, 5, 0xFFFFFF);
}

void DrawVideo(cairo_t* cr) {
  RoundRect(cr, 8, 36, 84, 56, 12);
  VGrad(cr, 36, 92, 0xFF6F91, 0xE23C6A);
  cairo_fill(cr);
  cairo_save(cr);
  // The clapper bar has its own axes with the origin at its lower left corner, so the stripes can
  // be laid out straight and tilt along with it.
  cairo_translate(cr, 10, 34);
  cairo_rotate(cr, -0.18);
  RoundRect(cr, 0, -16, 82, 16, 4);
  Src(cr, 0x3A3552);
  cairo_fill(cr);
  // The stripes are 10 wide on a step of 20 and lean 8 units. The last one ends at x = 78, inside
  // the bar's 82.
  for (int i = 0; i < 4; ++i) {
    Polygon(cr, {{8.0 + i * 20, -16}, {18.0 + i * 20, -16}, {10.0 + i * 20, 0}, {0.0 + i * 20, 0}});
    Src(cr, 0xFFFFFF);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  Polygon(cr, {{43, 51}, {64, 64}, {43, 77}});
  Src(cr, 0xFFFFFF);
  cairo_fill_preserve(cr);
  Stroke(cr, 8);
}

void DrawSpinWheel(cairo_t* cr) {
  static constexpr uint32_t kSeg[8] = {0xFF6B6B, 0xFFB84D, 0xFFE066, 0x7BD389,
                                       0x4DC3FF, 0x6C8CFF, 0xB07CFF, 0xFF7EC8};
  Circle(cr, 50, 50, 49);
  Src(cr, 0x5B3FA0);
  cairo_fill(cr);
  for (int i = 0; i < 8; ++i) {
    // The half step of 22.5 degrees centres segment 0 on the top: it runs from -112.5 to -67.5
    // degrees. Segment i is centred 45 x i degrees clockwise from there, in the order of kSeg.
    double a0 = -kPi / 2 - kPi / 8 + i * kPi / 4;
    cairo_move_to(cr, 50, 50);
    cairo_arc(cr, 50, 50, 41, a0, a0 + kPi / 4);
    cairo_close_path(cr);
    Src(cr, kSeg[i]);
    cairo_fill_preserve(cr);
    Src(cr, 0xFFFFFF);
    Stroke(cr, 1.8);
  }
  for (int i = 0; i < 8; ++i) {  // pegs between the segments
    // The same angles as the segments' starts, so the pegs sit on the borders. At 45 from the
    // centre they lie midway across the rim, which runs from 41 to 49.
    double a = -kPi / 2 - kPi / 8 + i * kPi / 4;
    Circle(cr, 50 + 45 * std::cos(a), 50 + 45 * std::sin(a), 2.8);
    Src(cr, 0xFFD54F);
    cairo_fill(cr);
  }
  // The clip keeps the sheen off the rim and pegs. The hub follows after the restore and covers
  // the point where the segments meet.
  cairo_save(cr);
  Circle(cr, 50, 50, 41);
  cairo_clip(cr);
  Sheen(cr, 36, 30, 34, 22, 0.3);
  cairo_restore(cr);
  Circle(cr, 50, 50, 10);
  Src(cr, 0xFFFFFF);
  cairo_fill_preserve(cr);
  Src(cr, 0xFFB81C);
  Stroke(cr, 4);
}

void DrawWheelPointer(cairo_t* cr) {
  auto shape = [&] {
    cairo_move_to(cr, 50, 94);
    cairo_line_to(cr, 27, 48);
    // The arc passes over the top from 153 to 387 degrees. It starts near (26.8, 47.8),
    // practically where the line ends, and closing the path runs from the matching point on the
    // right down to the tip at (50, 94).
    cairo_arc(cr, 50, 36, 26, kPi * 0.85, kPi * 2.15);
    cairo_close_path(cr);
  };
  shape();
  Src(cr, 0xA81E32);
  Stroke(cr, 7);
  shape();
  VGrad(cr, 10, 94, 0xFF7080, 0xE52E48);
  cairo_fill(cr);
  Circle(cr, 50, 36, 9);
  Src(cr, 0xFFFFFF);
  cairo_fill(cr);
  Ellipse(cr, 40, 24, 6, 4);
  Src(cr, 0xFFFFFF, 0.5);
  cairo_fill(cr);
}

// ---------------------------------------------------------------- avatars: round badges with friendly faces

void Badge(cairo_t* cr, uint32_t bg) {
  // The round background that each avatar draws first, as it would cover anything painted earlier.
  // The circle is built twice because the fill uses up the first path.
  Circle(cr, 50, 50, 49);
  Src(cr, bg);
  cairo_fill(cr);
  cairo_save(cr);
  Circle(cr, 50, 50, 49);
  cairo_clip(cr);
  Sheen(cr, 34, 22, 40, 26, 0.35);
  cairo_restore(cr);
}

void Eyes(cairo_t* cr, double y, double gap, double r = 5) {
  for (double s : {-1.0, 1.0}) {
    // gap is the distance from the middle of the face to one eye, not between the eyes. With gap
    // 12 they sit at 38 and 62.
    Circle(cr, 50 + s * gap, y, r);
    Src(cr, 0x2B2440);
    cairo_fill(cr);
    // The glint moves to the upper right in both eyes rather than being mirrored, as if from one
    // light. For r = 5 it is 1.75 off centre and 1.75 in radius.
    Circle(cr, 50 + s * gap + r * 0.35, y - r * 0.35, r * 0.35);
    Src(cr, 0xFFFFFF);
    cairo_fill(cr);
  }
}

void Smile(cairo_t* cr, double y, double w) {
  cairo_new_path(cr);
  // Two shallow arcs side by side, each on a circle w across, so the mouth is nearly 2w wide. y is
  // the circles' centre, and the curve hangs down to y + w / 2.
  cairo_arc(cr, 50 - w / 2, y, w / 2, 0.15 * kPi, 0.85 * kPi);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 50 + w / 2, y, w / 2, 0.15 * kPi, 0.85 * kPi);
  Src(cr, 0x2B2440);
  Stroke(cr, 3);
}

void Cheeks(cairo_t* cr, double y, double gap) {
  Ellipse(cr, 50 - gap, y, 6, 4);
  Ellipse(cr, 50 + gap, y, 6, 4);
  Src(cr, 0xFF7F9A, 0.55);
  cairo_fill(cr);
}

void Nose(cairo_t* cr, double y, uint32_t colour) {
  Ellipse(cr, 50, y, 5, 3.6);
  Src(cr, colour);
  cairo_fill(cr);
}

void PointyEars(cairo_t* cr, uint32_t outer, uint32_t inner) {
  for (double s : {-1.0, 1.0}) {
    // Call this before Head, which then hides the ears' inner ends. The stroke in the ear's own
    // colour rounds its corners.
    Polygon(cr, {{50 + s * 33, 46}, {50 + s * 30, 14}, {50 + s * 10, 32}});
    Src(cr, outer);
    cairo_fill_preserve(cr);
    Stroke(cr, 6);
    Polygon(cr, {{50 + s * 29, 40}, {50 + s * 29, 20}, {50 + s * 17, 33}});
    Src(cr, inner);
    cairo_fill(cr);
  }
}

void RoundEars(cairo_t* cr, uint32_t outer, uint32_t inner, double gap = 26) {
  // Like the pointed ears, these go before Head, so their lower parts disappear behind it.
  for (double s : {-1.0, 1.0}) {
    Circle(cr, 50 + s * gap, 28, 12);
    Src(cr, outer);
    cairo_fill(cr);
    Circle(cr, 50 + s * gap, 28, 6);
    Src(cr, inner);
    cairo_fill(cr);
  }
}

// The defaults cover x 20 to 80 and y 29 to 83. The features have their own coordinates and don't
// follow when the head is moved.
void Head(cairo_t* cr, uint32_t colour, double cy = 56, double rx = 30, double ry = 27) {
  Ellipse(cr, 50, cy, rx, ry);
  Src(cr, colour);
  cairo_fill(cr);
}

void DrawAvatarCat(cairo_t* cr) {
  Badge(cr, 0xBDE7FF);
  PointyEars(cr, 0xFFA552, 0xFFD3A8);
  Head(cr, 0xFFB064);
  Ellipse(cr, 50, 67, 14, 9);
  Src(cr, 0xFFF1DE);
  cairo_fill(cr);
  Eyes(cr, 54, 12);
  Nose(cr, 63, 0xFF7F9A);
  Smile(cr, 66, 8);
  // The four whiskers are gathered in the path and drawn by the single stroke after the loop.
  for (double s : {-1.0, 1.0}) {
    Line(cr, 50 + s * 18, 64, 50 + s * 34, 61);
    Line(cr, 50 + s * 18, 68, 50 + s * 34, 70);
  }
  Src(cr, 0x8A5A3C);
  Stroke(cr, 1.6);
}

void DrawAvatarDog(cairo_t* cr) {
  Badge(cr, 0xFFE3A3);
  Head(cr, 0xD29A66);
  // Unlike the other animals' ears, these come after the head, so they hang over its sides.
  for (double s : {-1.0, 1.0}) {
    cairo_save(cr);
    cairo_translate(cr, 50 + s * 29, 48);
    cairo_rotate(cr, s * -0.35);
    Ellipse(cr, 0, 0, 9, 19);
    cairo_restore(cr);
    Src(cr, 0x8A5530);
    cairo_fill(cr);
  }
  Ellipse(cr, 50, 68, 15, 11);
  Src(cr, 0xF6E3CC);
  cairo_fill(cr);
  // The patch must come before Eyes, since it lies around the left eye at (38, 52).
  Ellipse(cr, 38, 50, 8, 7);
  Src(cr, 0xB57A4A);
  cairo_fill(cr);
  Eyes(cr, 52, 12);
  Nose(cr, 63, 0x3A2A25);
  Smile(cr, 66, 8);
}

void DrawAvatarBear(cairo_t* cr) {
  Badge(cr, 0xC9F2C7);
  RoundEars(cr, 0xA86F4C, 0xE8C7A6);
  Head(cr, 0xB27B55);
  Ellipse(cr, 50, 67, 14, 10);
  Src(cr, 0xEBCCAB);
  cairo_fill(cr);
  Eyes(cr, 52, 12);
  Nose(cr, 62, 0x4A3025);
  Smile(cr, 65, 7);
  Cheeks(cr, 62, 20);
}

void DrawAvatarBunny(cairo_t* cr) {
  Badge(cr, 0xFFD1E3);
  // Outer and inner ear are filled while the axes are still tilted, so both lean the same way. The
  // head, drawn next, covers their lower ends.
  for (double s : {-1.0, 1.0}) {
    cairo_save(cr);
    cairo_translate(cr, 50 + s * 13, 26);
    cairo_rotate(cr, s * 0.18);
    Ellipse(cr, 0, 0, 9, 22);
    Src(cr, 0xF7F4F6);
    cairo_fill(cr);
    Ellipse(cr, 0, 2, 4.5, 15);
    Src(cr, 0xFFB3CB);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  Head(cr, 0xF7F4F6, 60, 29, 25);
  Eyes(cr, 58, 11);
  Nose(cr, 66, 0xFF8FB0);
  Smile(cr, 69, 7);
  Cheeks(cr, 67, 19);
}

void DrawAvatarFox(cairo_t* cr) {
  Badge(cr, 0xD8D2FF);
  PointyEars(cr, 0xFF8A3D, 0x5A3A2E);
  Head(cr, 0xFF8A3D);
  // The light mask is mirrored about x = 50 like the heart. Its upper edge dips to (50, 76), and
  // the nose at 72 is drawn over the head just above that dip.
  cairo_move_to(cr, 22, 58);
  cairo_curve_to(cr, 32, 56, 44, 62, 50, 76);
  cairo_curve_to(cr, 56, 62, 68, 56, 78, 58);
  cairo_curve_to(cr, 72, 76, 60, 84, 50, 84);
  cairo_curve_to(cr, 40, 84, 28, 76, 22, 58);
  cairo_close_path(cr);
  Src(cr, 0xFFF5EA);
  cairo_fill(cr);
  Eyes(cr, 53, 12);
  Nose(cr, 72, 0x3A2A25);
}

void DrawAvatarPanda(cairo_t* cr) {
  Badge(cr, 0xC8F0F0);
  RoundEars(cr, 0x33303D, 0x4A4657);
  Head(cr, 0xFAFAFA);
  for (double s : {-1.0, 1.0}) {
    cairo_save(cr);
    cairo_translate(cr, 50 + s * 12, 54);
    cairo_rotate(cr, s * 0.5);
    Ellipse(cr, 0, 0, 7, 9);
    cairo_restore(cr);
    Src(cr, 0x33303D);
    cairo_fill(cr);
    // White dots stand in for Eyes here, whose nearly black circles would hardly show on the dark
    // patches.
    Circle(cr, 50 + s * 12, 53, 3);
    Src(cr, 0xFFFFFF);
    cairo_fill(cr);
  }
  Nose(cr, 64, 0x33303D);
  Smile(cr, 67, 7);
  Cheeks(cr, 64, 21);
}

void DrawAvatarFrog(cairo_t* cr) {
  Badge(cr, 0xFFF0B3);
  for (double s : {-1.0, 1.0}) {
    Circle(cr, 50 + s * 16, 36, 12);
    Src(cr, 0x74CF4E);
    cairo_fill(cr);
    Circle(cr, 50 + s * 16, 36, 8);
    Src(cr, 0xFFFFFF);
    cairo_fill(cr);
  }
  Head(cr, 0x7ED957, 60, 33, 24);
  // The pupils need a second loop after the head. The head covers the eyeballs from about y = 39
  // down, and the pupils reach 41.5, so drawn earlier they would be cut.
  for (double s : {-1.0, 1.0}) {
    Circle(cr, 50 + s * 16, 37, 4.5);
    Src(cr, 0x2B2440);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_arc(cr, 50, 58, 16, 0.15 * kPi, 0.85 * kPi);
  Src(cr, 0x2F6B2A);
  Stroke(cr, 3.5);
  Cheeks(cr, 62, 24);
}

void DrawAvatarChick(cairo_t* cr) {
  Badge(cr, 0xBFE0FF);
  // The tuft starts at y = 32, just below the top of the head at 30, so its root is hidden once
  // Head is drawn.
  cairo_move_to(cr, 46, 32);
  cairo_curve_to(cr, 42, 20, 50, 16, 50, 16);
  cairo_curve_to(cr, 54, 22, 58, 20, 60, 18);
  Src(cr, 0xFFC21F);
  Stroke(cr, 5);
  Head(cr, 0xFFD84D, 58, 31, 28);
  Eyes(cr, 54, 12);
  Polygon(cr, {{43, 62}, {57, 62}, {50, 71}});
  Src(cr, 0xFF8A1F);
  cairo_fill_preserve(cr);
  Stroke(cr, 3);
  Cheeks(cr, 64, 21);
}

// ---------------------------------------------------------------- the catalogue

enum class Frame { Full, Square };

// One sprite's row. The rows below fill it by position, so a new field belongs at the end with a
// default, as plain has, or each row has to change.
struct Entry {
  std::string_view name;
  // True for art in white and greys meant to take a colour, false for art that carries its own.
  bool tinted;
  // Full means draw uses the real width and height. Square means it paints in the 100 x 100 box.
  Frame frame;
  int defW, defH;
  // Keep it above the shape's corner radius and below 0.5, so that corners stay whole and a strip
  // is left to stretch: the bars use 0.47 for a radius of 0.45.
  double border;  // nine-slice border as a fraction of min(w, h); 0 = not sliced
  std::function<void(cairo_t*, double, double)> draw;
  bool plain = false;  // one colour edge to edge at every size
};

using SquareFn = void (*)(cairo_t*);
// Wraps a drawer for the 100 x 100 box in the signature Entry needs and drops the two sizes. Just
// the function pointer is captured, so the result can be copied and kept freely.
std::function<void(cairo_t*, double, double)> Sq(SquareFn f) {
  return [f](cairo_t* cr, double, double) { f(cr); };
}
// Holds the face number by value, which lets six rows share DrawDice. The number isn't checked
// here.
std::function<void(cairo_t*, double, double)> Dice(int face) {
  return [face](cairo_t* cr, double, double) { DrawDice(cr, face); };
}

// Built on the first call and kept until the program ends, so the reference and the names, which
// view string literals, stay valid. To add a sprite, write its drawer and add a row under a name
// not yet taken.
const std::vector<Entry>& Catalogue() {
  static const std::vector<Entry> kAll = {
      // shapes
      {"rounded_tile", true, Frame::Full, 128, 128, 0.30, DrawRoundedTile},
      {"rounded_panel", true, Frame::Full, 256, 256, 0.12, DrawRoundedPanel},
      {"button", true, Frame::Full, 240, 112, 0.46, DrawButton},
      {"bar_bg", true, Frame::Full, 160, 48, 0.47, DrawBarBg},
      {"bar_fill", true, Frame::Full, 160, 48, 0.47, DrawBarFill},
      {"fader", true, Frame::Full, 4, 4, 0, DrawPlain, true},
      {"white", true, Frame::Full, 4, 4, 0, DrawPlain, true},
      {"circle", true, Frame::Square, 128, 128, 0, Sq(DrawCircle)},
      {"circle_soft", true, Frame::Square, 128, 128, 0, Sq(DrawCircleSoft)},
      {"ring", true, Frame::Square, 128, 128, 0, Sq(DrawRing)},
      {"ring_thin", true, Frame::Square, 128, 128, 0, Sq(DrawRingThin)},
      {"star", true, Frame::Square, 128, 128, 0, Sq(DrawStar)},
      {"star_outline", true, Frame::Square, 128, 128, 0, Sq(DrawStarOutline)},
      {"heart", true, Frame::Square, 128, 128, 0, Sq(DrawHeart)},
      {"sparkle", true, Frame::Square, 64, 64, 0, Sq(DrawSparkle)},
      {"particle_dot", true, Frame::Square, 32, 32, 0, Sq(DrawParticleDot)},
      {"confetti", true, Frame::Square, 48, 48, 0, Sq(DrawConfetti)},
      {"hex_tile", true, Frame::Square, 128, 128, 0, Sq(DrawHexTile)},
      {"block_square", true, Frame::Square, 128, 128, 0, Sq(DrawBlockSquare)},
      {"dice_1", true, Frame::Square, 128, 128, 0, Dice(1)},
      {"dice_2", true, Frame::Square, 128, 128, 0, Dice(2)},
      {"dice_3", true, Frame::Square, 128, 128, 0, Dice(3)},
      {"dice_4", true, Frame::Square, 128, 128, 0, Dice(4)},
      {"dice_5", true, Frame::Square, 128, 128, 0, Dice(5)},
      {"dice_6", true, Frame::Square, 128, 128, 0, Dice(6)},
      // UI glyphs
      {"lock", true, Frame::Square, 96, 96, 0, Sq(DrawLock)},
      {"check", true, Frame::Square, 96, 96, 0, Sq(DrawCheck)},
      {"close", true, Frame::Square, 96, 96, 0, Sq(DrawClose)},
      {"arrow_left", true, Frame::Square, 96, 96, 0, Sq(DrawArrowLeft)},
      {"arrow_right", true, Frame::Square, 96, 96, 0, Sq(DrawArrowRight)},
      {"arrow_up", true, Frame::Square, 96, 96, 0, Sq(DrawArrowUp)},
      {"arrow_down", true, Frame::Square, 96, 96, 0, Sq(DrawArrowDown)},
      {"gear", true, Frame::Square, 96, 96, 0, Sq(DrawGear)},
      {"pause", true, Frame::Square, 96, 96, 0, Sq(DrawPause)},
      {"play", true, Frame::Square, 96, 96, 0, Sq(DrawPlay)},
      {"home", true, Frame::Square, 96, 96, 0, Sq(DrawHome)},
      {"restart", true, Frame::Square, 96, 96, 0, Sq(DrawRestart)},
      {"undo", true, Frame::Square, 96, 96, 0, Sq(DrawUndo)},
      {"shop", true, Frame::Square, 96, 96, 0, Sq(DrawShop)},
      {"sound_on", true, Frame::Square, 96, 96, 0, Sq(DrawSoundOn)},
      {"sound_off", true, Frame::Square, 96, 96, 0, Sq(DrawSoundOff)},
      {"music_on", true, Frame::Square, 96, 96, 0, Sq(DrawMusicOn)},
      {"music_off", true, Frame::Square, 96, 96, 0, Sq(DrawMusicOff)},
      {"vibration", true, Frame::Square, 96, 96, 0, Sq(DrawVibration)},
      {"info", true, Frame::Square, 96, 96, 0, Sq(DrawInfo)},
      {"calendar", true, Frame::Square, 96, 96, 0, Sq(DrawCalendar)},
      {"map_pin", true, Frame::Square, 96, 96, 0, Sq(DrawMapPin)},
      {"trophy_cup", true, Frame::Square, 96, 96, 0, Sq(DrawTrophyCup)},
      {"leaderboard", true, Frame::Square, 96, 96, 0, Sq(DrawLeaderboard)},
      {"profile", true, Frame::Square, 96, 96, 0, Sq(DrawProfile)},
      {"flag", true, Frame::Square, 96, 96, 0, Sq(DrawFlag)},
      {"tap_hand", true, Frame::Square, 160, 160, 0, Sq(DrawTapHand)},
      // items in their own colours
      {"star_gold", false, Frame::Square, 128, 128, 0, Sq(DrawStarGold)},
      {"coin", false, Frame::Square, 96, 96, 0, Sq(DrawCoin)},
      {"gem", false, Frame::Square, 96, 96, 0, Sq(DrawGem)},
      {"gift", false, Frame::Square, 160, 160, 0, Sq(DrawGift)},
      {"gift_open", false, Frame::Square, 160, 160, 0, Sq(DrawGiftOpen)},
      {"chest_closed", false, Frame::Square, 192, 192, 0, Sq(DrawChestClosed)},
      {"chest_open", false, Frame::Square, 192, 192, 0, Sq(DrawChestOpen)},
      {"trophy_bronze", false, Frame::Square, 160, 160, 0, Sq(DrawTrophyBronze)},
      {"trophy_silver", false, Frame::Square, 160, 160, 0, Sq(DrawTrophySilver)},
      {"trophy_gold", false, Frame::Square, 160, 160, 0, Sq(DrawTrophyGold)},
      {"crown", false, Frame::Square, 128, 128, 0, Sq(DrawCrown)},
      {"hammer", false, Frame::Square, 128, 128, 0, Sq(DrawHammer)},
      {"bomb", false, Frame::Square, 128, 128, 0, Sq(DrawBomb)},
      {"magic_wand", false, Frame::Square, 128, 128, 0, Sq(DrawMagicWand)},
      {"booster_undo", false, Frame::Square, 128, 128, 0, Sq(DrawBoosterUndo)},
      {"booster_remove_figure", false, Frame::Square, 128, 128, 0, Sq(DrawBoosterRemoveFigure)},
      {"video", false, Frame::Square, 128, 128, 0, Sq(DrawVideo)},
      {"spin_wheel", false, Frame::Square, 720, 720, 0, Sq(DrawSpinWheel)},
      {"wheel_pointer", false, Frame::Square, 128, 128, 0, Sq(DrawWheelPointer)},
      {"avatar_1", false, Frame::Square, 192, 192, 0, Sq(DrawAvatarCat)},
      {"avatar_2", false, Frame::Square, 192, 192, 0, Sq(DrawAvatarDog)},
      {"avatar_3", false, Frame::Square, 192, 192, 0, Sq(DrawAvatarBear)},
      {"avatar_4", false, Frame::Square, 192, 192, 0, Sq(DrawAvatarBunny)},
      {"avatar_5", false, Frame::Square, 192, 192, 0, Sq(DrawAvatarFox)},
      {"avatar_6", false, Frame::Square, 192, 192, 0, Sq(DrawAvatarPanda)},
      {"avatar_7", false, Frame::Square, 192, 192, 0, Sq(DrawAvatarFrog)},
      {"avatar_8", false, Frame::Square, 192, 192, 0, Sq(DrawAvatarChick)},
  };
  return kAll;
}

}  // namespace

void RegisterSprites() {
  // Turns each row into the engine's own description. The values are matched by position, so their
  // order must follow the type that Register takes. The name is copied into a std::string, and the
  // frame becomes a flag that is true for Square.
  for (const Entry& e : Catalogue())
    eng::SpriteArt::Register({std::string(e.name), e.tinted, e.frame == Frame::Square, e.defW, e.defH, e.border, e.draw, e.plain});
}

}  // namespace art
