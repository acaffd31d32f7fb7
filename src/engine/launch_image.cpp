#include "engine/launch_image.h"

#include <algorithm>

namespace eng {

bool RowsAreUniform(const Bitmap& b) {
  if (b.width <= 0 || b.height <= 0 || b.pixels.size() < size_t(b.width) * b.height) return false;
  for (int y = 0; y < b.height; ++y) {
    const uint32_t* row = b.pixels.data() + size_t(y) * b.width;
    if (std::find_if(row, row + b.width, [&](uint32_t p) { return p != row[0]; }) != row + b.width) return false;
  }
  return true;
}

bool IsLaunchStrip(const Bitmap& b) {
  if (!RowsAreUniform(b)) return false;
  for (int y = 0; y < b.height; ++y)
    if ((b.pixels[size_t(y) * b.width] >> 24) != 255) return false;
  return true;
}

std::vector<uint32_t> StretchedColumn(const Bitmap& strip, int w, int h) {
  // One column on the full-width mapping: equal neighbours in a row give exactly the neighbour.
  std::vector<uint32_t> column(size_t(std::max(h, 0)), 0);
  if (h > 0 && w > 0)
    raster::Resample(column.data(), 1, h, strip.pixels.data(), strip.width, strip.height, 0, 0, float(strip.width),
                     float(strip.height), 0, 0, float(w), float(h));
  return column;
}

std::vector<uint32_t> LaunchColumn(const Bitmap& strip, int canvasW, int canvasH, int windowH, int by, int bh) {
  if (windowH <= 0 || canvasW <= 0 || canvasH <= 0 || !IsLaunchStrip(strip)) return {};
  const std::vector<uint32_t> canvas = StretchedColumn(strip, canvasW, canvasH);
  // The canvas's rows are uniform too, so two columns of it scale as the whole canvas does
  // (horizontal weights over equal pixels are exact); one window column is all there is to make.
  std::vector<uint32_t> src(canvas.size() * 2);
  for (size_t i = 0; i < canvas.size(); ++i) src[2 * i] = src[2 * i + 1] = canvas[i];
  std::vector<uint32_t> column(size_t(windowH), 0xFF000000u);
  raster::ScaleFrame({column.data(), 1, windowH, 1}, 0, by, 1, bh, {src.data(), 2, canvasH, 2}, 0, 0, 1, windowH);
  return column;
}

bool DrawLaunchFrame(const raster::Target& window, int bx, int by, int bw, int bh, const Bitmap& strip, int canvasW,
                     int canvasH) {
  if (!window.px || window.width <= 0) return false;
  const std::vector<uint32_t> column = LaunchColumn(strip, canvasW, canvasH, window.height, by, bh);
  if (column.empty()) return false;
  const int x0 = std::clamp(bx, 0, window.width), x1 = std::clamp(bx + bw, x0, window.width);
  for (int y = 0; y < window.height; ++y) {
    uint32_t* row = window.px + size_t(y) * window.stride;
    std::fill(row, row + x0, 0xFF000000u);
    std::fill(row + x0, row + x1, column[size_t(y)]);
    std::fill(row + x1, row + window.width, 0xFF000000u);
  }
  return true;
}

}  // namespace eng
