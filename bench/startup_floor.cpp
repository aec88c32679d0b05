// startup_floor.cpp — the floor the game's start is measured against: a bare
// SDL2 + SDL_ttf program that opens a 720×1280 window, draws one line of text
// with the game's font, presents it once and ends. Built as df_startup_floor;
// bench/startup_ratio.py runs it and the game alternately.
//
// With DF_FRAME_TIMES set it writes, like the game, the CLOCK_MONOTONIC time
// of its first and of its last presented frame to standard error.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
long long MonotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}
}  // namespace

int main(int, char**) {
  if (std::getenv("DF_SOFTWARE_RENDERER")) SDL_SetHint("SDL_FRAMEBUFFER_ACCELERATION", "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "startup_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 720, 1280, 0);
  const Uint32 flags = std::getenv("DF_SOFTWARE_RENDERER") ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, flags) : nullptr;
  if (!r) r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 32);
  if (!r || !font) {
    std::fprintf(stderr, "startup_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(r, 20, 16, 30, 255);
  SDL_RenderClear(r);
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, "Demon Forge 데몬 포지 恶魔锻造", SDL_Color{255, 255, 255, 255});
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  const SDL_Rect dst{40, 600, s->w, s->h};
  SDL_RenderCopy(r, t, nullptr, &dst);
  SDL_RenderPresent(r);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  if (std::getenv("DF_FRAME_TIMES")) {
    const long long now = MonotonicNs();
    std::fprintf(stderr, "df-frame first %lld\ndf-frame last %lld\n", now, now);
  }
  SDL_DestroyTexture(t);
  SDL_FreeSurface(s);
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
