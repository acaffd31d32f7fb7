// The floor the game's window is measured against: a bare SDL2 program that maps a window of
// the game's size with the renderer the game asks for, clears it and presents until closed.
// tools/measure_window.py runs it beside the game on the same display (start time, memory, CPU).
// It links SDL2 alone, so its figures are the graphics stack's and nothing else's.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

int main(int argc, char** argv) {
  // --seconds N: quit by itself after N seconds (0: run until the window is closed)
  double seconds = 0;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string_view(argv[i]) == "--seconds") seconds = std::atof(argv[i + 1]);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* w = SDL_CreateWindow("Bare SDL2 window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!r) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  const Uint64 start = SDL_GetTicks64();
  bool quit = false;
  while (!quit) {
    SDL_Event e;
    // Blocks between events: the floor for an idle window is what the stack costs by itself.
    if (SDL_WaitEventTimeout(&e, 100)) {
      do {
        if (e.type == SDL_QUIT) quit = true;
      } while (SDL_PollEvent(&e));
    }
    SDL_SetRenderDrawColor(r, 0x30, 0x2b, 0x45, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    if (seconds > 0 && double(SDL_GetTicks64() - start) / 1000.0 >= seconds) quit = true;
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
