// The start-up benchmark's anchor: the least a program must do to show our
// kind of first frame. It opens a window (or, with --headless, an offscreen
// surface with the software renderer, as the app does headless), finds the
// same Chinese font through fontconfig and opens it, draws one line of text,
// presents the frame, prints "minimal: first frame drawn" and exits.
//
// usage: startup_minimal_sdl [--headless] [--size WxH]

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Draws a single text frame with plain SDL and reports it on standard output, where
// StartupBench.cpp waits for the line. FindFont asks fontconfig for a file and a face index, and
// main opens that face after the renderer exists. Both modes share the drawing code and differ
// only in what the renderer targets. A bad argument exits with 2, a failed set-up step with 1.
std::string FindFont(int* index) {
  std::string file;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"));
  if (pattern) {
    // Both substitutions have to run before FcFontMatch, which expects a pattern completed by the
    // configuration and the defaults.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
      // The string belongs to match, so it is copied into file before the pattern is destroyed.
      FcChar8* f = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch && f)
        file = reinterpret_cast<const char*>(f);
      // Leaves index untouched when the match has none, so the caller's starting 0 stands.
      FcPatternGetInteger(match, FC_INDEX, 0, index);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  int width = 720, height = 1280;
  for (int i = 1; i < argc; ++i) {
    // A --size with no value after it falls through to the usage message.
    if (std::strcmp(argv[i], "--headless") == 0) {
      headless = true;
    } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      // Both numbers must parse: "1920x1080" gives 2, while "720" gives 1 and is refused.
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 16 || height < 16) {
        std::fprintf(stderr, "minimal: --size takes WIDTHxHEIGHT\n");
        return 2;
      }
    } else {
      std::fprintf(stderr, "usage: startup_minimal_sdl [--headless] [--size WxH]\n");
      return 2;
    }
  }
  // Has to precede SDL_Init, which picks the video driver; the override priority also beats an
  // SDL_VIDEODRIVER set in the environment.
  if (headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "minimal: SDL cannot start: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  if (headless) {
    // The software renderer draws straight into this surface, so the surface is freed only after
    // the renderer.
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  } else {
    window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                              height, SDL_WINDOW_RESIZABLE);
    renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  }
  if (!renderer) {
    std::fprintf(stderr, "minimal: no renderer: %s\n", SDL_GetError());
    return 1;
  }
  int index = 0;
  std::string fontFile = FindFont(&index);
  if (TTF_Init() != 0 || fontFile.empty()) {
    std::fprintf(stderr, "minimal: no font\n");
    return 1;
  }
  TTF_Font* font = TTF_OpenFontIndex(fontFile.c_str(), 32, index);
  if (!font) {
    std::fprintf(stderr, "minimal: cannot open %s\n", fontFile.c_str());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 240, 220, 180, 255);
  SDL_RenderClear(renderer);
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, "象棋 Xiangqi", SDL_Color{40, 20, 10, 255});
  if (text) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, text);
    // Centred across, with its top edge at mid-height: a text 200 wide on 720x1280 starts at x
    // 260, y 640.
    SDL_Rect at{(width - text->w) / 2, height / 2, text->w, text->h};
    SDL_RenderCopy(renderer, t, nullptr, &at);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(text);
  }
  SDL_RenderPresent(renderer);
  std::printf("minimal: first frame drawn\n");
  // Standard output on a pipe is fully buffered, so without the flush the reader would see the
  // line only at exit and time the clean-up too.
  std::fflush(stdout);
  // Fonts must be closed while SDL_ttf is still initialised.
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_DestroyRenderer(renderer);
  if (surface) SDL_FreeSurface(surface);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
