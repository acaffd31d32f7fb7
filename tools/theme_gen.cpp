// Writes the 42 colour themes of the merge board and the path-merge boards, one collection per
// game id, into data/Themes/ThemesCollection<game id>.json.
//
// Every theme is a short recipe (a hue for each number, a lightness and a chroma) worked out in
// OKLCH, where equal steps look equal: numbers that sit next to each other on the board differ in
// hue and alternate a little in lightness, number 7 (the star number of most stages) and the
// numbers above the highest star number are warm metallic star tones, and each digit is white or a
// deep tint of its brick, whichever reads better. The collections of the four play types share
// the palettes; only the dark-mode empty cell follows the play type's dark background.
//
// usage: theme_gen [out_dir]   (default data/Themes)
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Rgb {
  double r, g, b;  // linear light, 0..1
};

double Encode(double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }
double Decode(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

Rgb OklabToLinear(double L, double a, double b) {
  const double l_ = L + 0.3963377774 * a + 0.2158037573 * b;
  const double m_ = L - 0.1055613458 * a - 0.0638541728 * b;
  const double s_ = L - 0.0894841775 * a - 1.2914855480 * b;
  const double l = l_ * l_ * l_, m = m_ * m_ * m_, s = s_ * s_ * s_;
  return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
          -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
          -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

bool InGamut(const Rgb& c) {
  const double e = 1e-4;
  return c.r >= -e && c.r <= 1 + e && c.g >= -e && c.g <= 1 + e && c.b >= -e && c.b <= 1 + e;
}

// OKLCH to linear sRGB; chroma is lowered until the colour exists on screen.
Rgb Oklch(double L, double C, double hDeg) {
  const double h = hDeg * kPi / 180;
  for (double c = C; c > 0; c -= 0.002) {
    Rgb rgb = OklabToLinear(L, c * std::cos(h), c * std::sin(h));
    if (InGamut(rgb)) return rgb;
  }
  return OklabToLinear(L, 0, 0);
}

struct Oklab {
  double L, a, b;
};
Oklab ToOklab(const Rgb& c) {
  const double l = 0.4122214708 * c.r + 0.5363325363 * c.g + 0.0514459929 * c.b;
  const double m = 0.2119034982 * c.r + 0.6806995451 * c.g + 0.1073969566 * c.b;
  const double s = 0.0883024619 * c.r + 0.2817188376 * c.g + 0.6299787005 * c.b;
  const double l_ = std::cbrt(l), m_ = std::cbrt(m), s_ = std::cbrt(s);
  return {0.2104542553 * l_ + 0.7936177850 * m_ - 0.0040720468 * s_,
          1.9779984951 * l_ - 2.4285922050 * m_ + 0.4505937099 * s_,
          0.0259040371 * l_ + 0.7827717662 * m_ - 0.8086757660 * s_};
}

double Luminance(const Rgb& c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }
double Contrast(const Rgb& x, const Rgb& y) {
  const double a = Luminance(x) + 0.05, b = Luminance(y) + 0.05;
  return a > b ? a / b : b / a;
}

Rgb FromHex(unsigned v) {
  return {Decode(((v >> 16) & 255) / 255.0), Decode(((v >> 8) & 255) / 255.0), Decode((v & 255) / 255.0)};
}
const Rgb kWhite{1, 1, 1};

std::string Hex(const Rgb& c, double alpha = 1) {
  auto channel = [](double v) {
    return static_cast<int>(std::lround(std::clamp(Encode(std::clamp(v, 0.0, 1.0)), 0.0, 1.0) * 255));
  };
  char buf[16];
  if (alpha >= 1)
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
  else
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b),
                  static_cast<int>(std::lround(alpha * 255)));
  return buf;
}

// Equal OKLCH lightness still makes yellows look dull and blues loud: lift the warm light hues a
// little and give them more chroma, so a palette reads as evenly bright.
double HueLift(double h) {
  auto bump = [&](double centre, double width) {
    double d = std::fabs(std::fmod(h - centre + 540, 360) - 180);
    return d >= width ? 0.0 : 0.5 + 0.5 * std::cos(d / width * kPi);
  };
  return 0.08 * bump(105, 45) + 0.03 * bump(60, 30) - 0.02 * bump(265, 40);
}
double Yellowness(double h) {
  double d = std::fabs(std::fmod(h - 100 + 540, 360) - 180);
  return d >= 30 ? 0.0 : 0.5 + 0.5 * std::cos(d / 30 * kPi);
}
double ChromaGain(double h) {
  double d = std::fabs(std::fmod(h - 100 + 540, 360) - 180);
  return d >= 50 ? 1.0 : 1.0 + 0.25 * (0.5 + 0.5 * std::cos(d / 50 * kPi));
}

// One theme's recipe.
struct Recipe {
  const char* title;           // the store's name for it
  std::array<double, 8> hues;  // numbers 1..6, then 8 and 9
  double L;                    // mean lightness of the bricks
  double alt;                  // odd numbers this much lighter, even ones darker
  double C;                    // chroma of the bricks
  double starHue;              // the star tone (number 7 and 10..12)
  double tintHue;              // field, background and text
};

// Hues in OKLCH degrees: red 25, coral 35, orange 60, apricot 70, gold 85, yellow 100, lime 125,
// green 145, mint 165, teal 190, sky 230, blue 255, indigo 275, violet 300, plum 325, pink 350.
const std::vector<Recipe> kRecipes = {
    // the free ones: the default, its deeper twin, a pastel, a muted retro and two bright ones
    {"Square 1", {235, 160, 100, 48, 27, 340, 295, 195}, 0.79, 0.030, 0.120, 72, 70},
    {"Square 2", {255, 175, 105, 55, 22, 330, 295, 205}, 0.65, 0.030, 0.135, 72, 250},
    {"Soft", {225, 160, 105, 350, 290, 35, 260, 190}, 0.84, 0.035, 0.095, 72, 55},
    {"Retro", {195, 135, 95, 52, 28, 350, 250, 165}, 0.66, 0.035, 0.095, 72, 65},
    {"Circle 1", {245, 150, 105, 50, 10, 310, 275, 195}, 0.74, 0.035, 0.150, 72, 30},
    {"Circle 2", {205, 260, 165, 300, 230, 330, 180, 275}, 0.68, 0.055, 0.120, 72, 215},
    // priced
    {"Fruit Candy", {140, 105, 55, 25, 350, 300, 250, 200}, 0.75, 0.030, 0.150, 72, 20},
    {"Element", {255, 30, 145, 200, 55, 300, 165, 340}, 0.64, 0.035, 0.130, 72, 230},
    {"Square Candy", {350, 225, 130, 270, 300, 20, 190, 160}, 0.81, 0.025, 0.115, 72, 350},
    {"Cube", {260, 195, 130, 55, 20, 300, 230, 340}, 0.62, 0.040, 0.130, 72, 260},
    {"Stone 1", {230, 150, 95, 55, 25, 330, 280, 190}, 0.72, 0.045, 0.050, 72, 70},
    {"Stone 2", {210, 125, 75, 35, 300, 250, 160, 350}, 0.60, 0.045, 0.055, 72, 210},
    {"Animal 1", {145, 60, 235, 25, 105, 320, 190, 350}, 0.72, 0.035, 0.100, 72, 60},
    {"Animal 2", {150, 50, 240, 15, 120, 275, 190, 345}, 0.66, 0.035, 0.130, 72, 45},
    {"Anime Box 1", {345, 250, 165, 125, 20, 300, 200, 275}, 0.80, 0.025, 0.125, 72, 330},
    {"Anime Box 2", {285, 195, 130, 55, 15, 330, 240, 160}, 0.64, 0.035, 0.150, 72, 290},
    {"Sweet Candy 1", {355, 200, 140, 105, 300, 30, 250, 170}, 0.84, 0.030, 0.110, 72, 0},
    {"Sweet Candy 2", {330, 185, 120, 60, 270, 15, 220, 350}, 0.73, 0.035, 0.130, 72, 320},
    {"Christmas 1", {25, 150, 235, 55, 160, 0, 260, 130}, 0.60, 0.040, 0.125, 72, 25},
    {"Christmas 2", {145, 20, 225, 60, 170, 345, 195, 35}, 0.72, 0.040, 0.110, 72, 150},
    {"Cute Box 1", {210, 340, 125, 240, 280, 15, 170, 310}, 0.81, 0.025, 0.110, 72, 340},
    {"Cute Box 2", {265, 150, 45, 310, 190, 10, 105, 235}, 0.72, 0.035, 0.125, 72, 270},
    {"Diamond Pattern 1", {255, 165, 305, 195, 340, 230, 280, 150}, 0.64, 0.050, 0.130, 72, 250},
    {"Diamond Pattern 2", {205, 290, 160, 330, 240, 120, 300, 180}, 0.75, 0.045, 0.110, 72, 220},
    {"Elemental Gem 1", {25, 150, 255, 105, 305, 195, 345, 230}, 0.58, 0.040, 0.145, 72, 20},
    {"Elemental Gem 2", {165, 320, 55, 255, 15, 130, 290, 200}, 0.62, 0.040, 0.140, 72, 165},
    {"Round Flower 1", {345, 105, 295, 155, 25, 250, 130, 320}, 0.81, 0.025, 0.110, 72, 345},
    {"Round Flower 2", {310, 140, 20, 230, 105, 280, 190, 350}, 0.72, 0.035, 0.125, 72, 310},
    {"Gummy Animal 1", {20, 130, 285, 55, 200, 340, 160, 250}, 0.74, 0.030, 0.150, 72, 20},
    {"Gummy Animal 2", {150, 320, 55, 240, 10, 190, 290, 120}, 0.68, 0.035, 0.150, 72, 150},
    {"Magic Potion 1", {300, 170, 335, 230, 130, 280, 200, 350}, 0.62, 0.040, 0.140, 72, 300},
    {"Magic Potion 2", {275, 150, 320, 195, 55, 250, 120, 340}, 0.70, 0.040, 0.130, 72, 275},
    {"Cute Monster 1", {135, 295, 45, 210, 340, 105, 260, 180}, 0.74, 0.035, 0.140, 72, 140},
    {"Cute Monster 2", {200, 10, 125, 275, 55, 320, 160, 240}, 0.66, 0.040, 0.135, 72, 200},
    {"Plastic Shape 1", {255, 30, 150, 105, 300, 195, 350, 55}, 0.70, 0.035, 0.160, 72, 250},
    {"Plastic Shape 2", {10, 230, 105, 320, 170, 50, 270, 200}, 0.64, 0.040, 0.155, 72, 10},
    {"Rune Gem 1", {270, 180, 320, 140, 230, 20, 300, 200}, 0.56, 0.045, 0.110, 72, 270},
    {"Rune Gem 2", {190, 290, 130, 250, 340, 160, 220, 310}, 0.60, 0.045, 0.100, 72, 190},
    {"Slot Machine 1", {25, 250, 145, 320, 55, 200, 290, 350}, 0.62, 0.040, 0.150, 72, 25},
    {"Slot Machine 2", {330, 185, 50, 270, 130, 15, 230, 300}, 0.70, 0.040, 0.140, 72, 330},
    {"Spiral Pattern 1", {235, 125, 340, 180, 45, 290, 150, 10}, 0.76, 0.030, 0.130, 72, 230},
    {"Spiral Pattern 2", {300, 150, 30, 240, 105, 350, 190, 270}, 0.68, 0.035, 0.135, 72, 300},
};

// Store prices: the first five free, then 50, then one price per pair.
int PriceOf(int index) {
  if (index <= 4) return 0;
  if (index == 5) return 50;
  static const int pairs[] = {100,  200,  500,  1000,  2000,  3000,  4000,  5000,  6000,
                              7000, 8000, 9000, 10000, 11000, 12000, 13000, 14000, 15000};
  return pairs[(index - 6) / 2];
}

// The dark backgrounds of the play types (the dark-mode Background colour of each).
struct Game {
  const char* id;
  Rgb darkBackground;
};
const Game kGames[] = {
    {"Merged_Classic", {Decode(0.21), Decode(0.21), Decode(0.21)}},
    {"Merged_DailyChallenge", {Decode(0.01), Decode(0.14), Decode(0.21)}},
    {"Merged_Journey", {Decode(0.15), Decode(0.15), Decode(0.15)}},
    {"Merged_Tutorial", {Decode(0.21), Decode(0.21), Decode(0.21)}},
    // the path-merge boards play on the Classic screen
    {"PathMerge_Square", {Decode(0.21), Decode(0.21), Decode(0.21)}},
    {"PathMerge_Hex", {Decode(0.21), Decode(0.21), Decode(0.21)}},
};

struct Theme {
  std::vector<Rgb> bricks, digits;
  Rgb field, text, background;
  double tintHue;
};

// The colour as the asset stores it, eight bits a channel, so every check sees what ships.
Rgb Quantised(const Rgb& c) {
  auto q = [](double v) { return Decode(std::lround(std::clamp(Encode(std::clamp(v, 0.0, 1.0)), 0.0, 1.0) * 255) / 255.0); };
  return {q(c.r), q(c.g), q(c.b)};
}

// The digit on a brick: white when it reads well enough, else a deep tint of the brick.
Rgb DigitFor(const Rgb& brick, double hue) {
  if (Contrast(kWhite, brick) >= 3.0) return kWhite;
  for (double L = 0.36; L > 0.1; L -= 0.02) {
    Rgb dark = Quantised(Oklch(L, 0.05, hue));
    if (Contrast(dark, brick) >= 4.5) return dark;
  }
  return Quantised(Oklch(0.2, 0.02, hue));
}

double Distance(const Rgb& x, const Rgb& y) {
  const Oklab a = ToOklab(x), b = ToOklab(y);
  return std::sqrt((a.L - b.L) * (a.L - b.L) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

// A regular number's brick: odd numbers a little lighter, even ones darker.
Rgb RegularBrick(const Recipe& r, double h, int n) {
  double L = r.L + ((n % 2) ? r.alt : -r.alt) + HueLift(h);
  // A yellow only reads as yellow when it is light; a dark one turns olive.
  const double w = Yellowness(h);
  L += w * (std::max(L, 0.87) - L);
  return Oklch(L, r.C * ChromaGain(h), h);
}

// Star tones: 7 gold, then 10 deep amber, 11 rose gold, 12 bright gold. They glow on every theme.
Rgb StarBrick(const Recipe& r, int n) {
  static const double dL[] = {0.0, -0.10, -0.02, 0.06};
  static const double dH[] = {0, -18, -50, 12};
  const int k = n == 7 ? 0 : n - 9;
  const double L = std::clamp(std::max(r.L + 0.07, 0.80), 0.80, 0.84) + dL[k];
  return Oklch(L, 0.15, r.starHue + dH[k]);
}

// Which hue each regular number wears. Number 1 keeps the recipe's first hue; the others are
// ordered so that the closest pair of neighbours on the number line (star tones included) is as
// far apart as can be, no two of 1..6 look alike, and no regular number passes for the star. Ties keep the recipe's order.
std::array<double, 8> Arrange(const Recipe& r) {
  std::array<int, 7> order = {1, 2, 3, 4, 5, 6, 7};
  std::array<double, 8> best = r.hues;
  double bestScore = -1;
  int bestKept = -1;
  const Rgb star7 = StarBrick(r, 7), star10 = StarBrick(r, 10);
  do {
    std::array<double, 8> hues;
    hues[0] = r.hues[0];
    for (int i = 0; i < 7; ++i) hues[static_cast<size_t>(i + 1)] = r.hues[static_cast<size_t>(order[static_cast<size_t>(i)])];
    std::array<Rgb, 10> line;  // numbers 1..9, then 10
    for (int n = 1; n <= 9; ++n)
      line[static_cast<size_t>(n - 1)] =
          n == 7 ? star7 : RegularBrick(r, hues[static_cast<size_t>(n <= 6 ? n - 1 : n - 2)], n);
    line[9] = star10;
    double score = 1e9;
    for (size_t i = 0; i + 1 < line.size(); ++i) score = std::min(score, Distance(line[i], line[i + 1]));
    for (size_t i = 0; i < 9; ++i)
      if (i != 6) score = std::min(score, Distance(line[i], star7) * (0.11 / 0.08));
    for (size_t i = 0; i < 6; ++i)
      for (size_t j = i + 2; j < 6; ++j) score = std::min(score, Distance(line[i], line[j]) * (0.11 / 0.075));
    int kept = 0;
    for (int i = 0; i < 7; ++i) kept += order[static_cast<size_t>(i)] == i + 1;
    if (score > bestScore + 1e-9 || (std::fabs(score - bestScore) <= 1e-9 && kept > bestKept)) {
      bestScore = score;
      bestKept = kept;
      best = hues;
    }
  } while (std::next_permutation(order.begin(), order.end()));
  return best;
}

Theme Make(const Recipe& r) {
  Theme t;
  t.tintHue = r.tintHue;
  const std::array<double, 8> hues = Arrange(r);
  for (int n = 1; n <= 12; ++n) {
    const bool star = n == 7 || n >= 10;
    const double h = star ? r.starHue : hues[static_cast<size_t>(n <= 6 ? n - 1 : n - 2)];
    Rgb brick = Quantised(star ? StarBrick(r, n) : RegularBrick(r, h, n));
    t.bricks.push_back(brick);
    t.digits.push_back(DigitFor(brick, h));
  }
  t.field = Oklch(0.95, 0.018, r.tintHue);
  t.background = Oklch(0.97, 0.012, r.tintHue);
  // One text colour on white and on the dark backgrounds alike: about 3.3 : 1 to both.
  Rgb best = Oklch(0.6, 0.12, r.tintHue);
  double bestScore = 0;
  for (double L = 0.50; L <= 0.70; L += 0.005) {
    Rgb c = Oklch(L, 0.13, r.tintHue);
    double worst = std::min({Contrast(c, kWhite), Contrast(c, FromHex(0x363636)), Contrast(c, t.field)});
    if (worst > bestScore) bestScore = worst, best = c;
  }
  t.text = best;
  return t;
}

Rgb EmptyFor(const Theme& t, const Rgb& darkBackground) {
  Oklab bg = ToOklab(darkBackground);
  const double h = std::atan2(bg.b, bg.a) * 180 / kPi;
  const double bgC = std::hypot(bg.a, bg.b);
  // A little lighter than the background, leaning towards the theme's tint.
  const double th = t.tintHue * kPi / 180;
  const double a = bgC * std::cos(h * kPi / 180) * 0.7 + 0.012 * std::cos(th);
  const double b = bgC * std::sin(h * kPi / 180) * 0.7 + 0.012 * std::sin(th);
  Rgb c = OklabToLinear(bg.L + 0.085, a, b);
  return InGamut(c) ? c : OklabToLinear(bg.L + 0.085, 0, 0);
}

// Numbers that meet on the board must never be mistaken for each other, and every digit must read.
bool Check(const std::vector<Theme>& themes) {
  bool ok = true;
  for (size_t i = 0; i < themes.size(); ++i) {
    const Theme& t = themes[i];
    for (size_t n = 0; n + 1 < t.bricks.size(); ++n) {
      const double d = Distance(t.bricks[n], t.bricks[n + 1]);
      if (d < 0.11) {
        std::fprintf(stderr, "theme %zu (%s): %zu and %zu are too alike (%.3f)\n", i, kRecipes[i].title, n + 1, n + 2, d);
        ok = false;
      }
    }
    for (size_t n = 0; n < t.bricks.size(); ++n) {
      if (Contrast(t.bricks[n], t.digits[n]) < 3.0) {
        std::fprintf(stderr, "theme %zu (%s): the digit %zu reads badly\n", i, kRecipes[i].title, n + 1);
        ok = false;
      }
      // Any two of the everyday numbers must be told apart at a glance.
      for (size_t m = n + 1; m < 6; ++m)
        if (Distance(t.bricks[n], t.bricks[m]) < 0.075) {
          std::fprintf(stderr, "theme %zu (%s): %zu and %zu are alike (%.3f)\n", i, kRecipes[i].title, n + 1, m + 1,
                       Distance(t.bricks[n], t.bricks[m]));
          ok = false;
        }
      // The regular numbers must not pass for the star.
      if (n != 6 && n < 9 && Distance(t.bricks[n], t.bricks[6]) < 0.08) {
        std::fprintf(stderr, "theme %zu (%s): %zu looks like the star (%.3f)\n", i, kRecipes[i].title, n + 1,
                     Distance(t.bricks[n], t.bricks[6]));
        ok = false;
      }
    }
  }
  return ok;
}

std::string List(const std::vector<std::string>& items) {
  std::string s = "[";
  for (size_t i = 0; i < items.size(); ++i) s += (i ? ", \"" : "\"") + items[i] + "\"";
  return s + "]";
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path out = argc > 1 ? argv[1] : "data/Themes";
  std::filesystem::create_directories(out);
  if (kRecipes.size() != 42) {
    std::fprintf(stderr, "theme_gen: %zu recipes, the store sells 42\n", kRecipes.size());
    return 1;
  }
  std::vector<Theme> themes;
  for (const Recipe& r : kRecipes) themes.push_back(Make(r));
  if (!Check(themes)) return 1;

  for (const Game& game : kGames) {
    std::string json = "{\n  \"themes\": [\n";
    for (size_t i = 0; i < themes.size(); ++i) {
      const Theme& t = themes[i];
      std::vector<std::string> bricks, digits, buttons;
      for (size_t n = 0; n < t.bricks.size(); ++n) {
        bricks.push_back(Hex(t.bricks[n]));
        digits.push_back(Hex(t.digits[n]));
        if (n < 6) buttons.push_back(Hex(t.bricks[n]));
      }
      char head[160];
      std::snprintf(head, sizeof head, "    {\n      \"name\": \"Theme-%zu\",\n      \"price\": {\"type\": 0, \"value\": %d},\n",
                    i, PriceOf(static_cast<int>(i)));
      json += head;
      json += "      \"label\": {\"labelType\": 0, \"collection\": {\"sprites\": []}},\n";
      json += "      \"labelColors\": " + List(digits) + ",\n";
      json += "      \"spriteColors\": " + List(bricks) + ",\n";
      json += "      \"buttonColors\": " + List(buttons) + ",\n";
      json += "      \"emptyColor\": \"" + Hex(EmptyFor(t, game.darkBackground)) + "\",\n";
      json += "      \"fieldColor\": \"" + Hex(t.field) + "\",\n";
      json += "      \"text\": \"" + Hex(t.text) + "\",\n";
      json += "      \"backgroundColor\": \"" + Hex(t.background) + "\",\n";
      json += "      \"backgroundSprite\": \"\"\n    }";
      json += i + 1 < themes.size() ? ",\n" : "\n";
    }
    json += "  ]\n}\n";
    const std::filesystem::path file = out / (std::string("ThemesCollection") + game.id + ".json");
    std::ofstream f(file, std::ios::binary);
    f << json;
    if (!f) {
      std::fprintf(stderr, "theme_gen: cannot write %s\n", file.string().c_str());
      return 1;
    }
  }
  std::printf("theme_gen: 42 themes for %zu games in %s\n", std::size(kGames), out.string().c_str());
  return 0;
}
