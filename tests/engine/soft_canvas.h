#pragma once
// A software canvas of its own size that draws while it lives, for tests that compare what
// different ways of drawing leave on it.
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render_context.h"

namespace eng::testing {

struct SoftCanvas {
  int w, h;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  std::unique_ptr<RenderContext> rc = std::make_unique<RenderContext>(renderer, w, h, surface);
  // the display a fixture of an earlier test set up keeps drawing after this canvas goes
  RenderContext* previous = RenderContext::Current();
  SoftCanvas(int width, int height) : w(width), h(height) { RenderContext::SetCurrent(rc.get()); }
  SoftCanvas(const SoftCanvas&) = delete;
  SoftCanvas& operator=(const SoftCanvas&) = delete;
  ~SoftCanvas() {
    RenderContext::SetCurrent(previous);
    rc.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  std::vector<uint32_t> Pixels() const {
    const auto* p = static_cast<const uint32_t*>(surface->pixels);
    return {p, p + size_t(w) * h};
  }
};

}  // namespace eng::testing
