/*
 * Settles which font file serves each label and measures text with it. FindUiFont picks the
 * fallback face, which FontLibrary is given at construction. Get then maps a label's font path to
 * a face through FaceFor, opens that face once and resizes the same TTF_Font whenever another
 * pixel size is asked for. TtfTextMeasurer calls Get for its measurements and turns to fixed
 * metrics when no font comes back.
 */
#include "runtime/render/Fonts.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>

#include "runtime/core/Log.h"
#include "runtime/res/ResManager.h"

namespace xq::runtime {

FontFace ParseFontSetting(std::string_view setting) {
  FontFace face;
  if (setting.empty()) return face;
  size_t hash = setting.rfind('#');
  // The index counts only when it is one to four digits, which keeps atoi within range. "a.ttc#2"
  // gives file a.ttc and index 2, while "a.ttc#" and "a#b.ttf" are taken whole as file names.
  if (hash != std::string_view::npos && hash + 1 < setting.size()) {
    std::string_view idx = setting.substr(hash + 1);
    bool digits = idx.size() <= 4;
    for (char c : idx) digits = digits && c >= '0' && c <= '9';
    if (digits) {
      face.file = std::string(setting.substr(0, hash));
      face.index = std::atoi(std::string(idx).c_str());
      return face;
    }
  }
  face.file = std::string(setting);
  return face;
}

namespace {

FontFace FontconfigMatch() {
  FontFace face;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return face;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"));
  if (pattern) {
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match) {
      FcChar8* file = nullptr;
      FcLangSet* langs = nullptr;
      // A match that does not cover Chinese (fontconfig's last resort) is no use.
      bool chinese =
          FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
          FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) != FcLangDifferentLang;
      if (chinese && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        // The string belongs to match, so it is copied before the pattern is destroyed.
        face.file = reinterpret_cast<const char*>(file);
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return face;
}

}  // namespace

FontFace FindUiFont(const std::string& setting) {
  if (!setting.empty()) return ParseFontSetting(setting);
  if (const char* env = std::getenv("XQ_FONT"); env && *env) return ParseFontSetting(env);
  FontFace face = FontconfigMatch();
  if (!face.valid())
    Log::Error("[Render] no font with Chinese glyphs found (set XQ_FONT to a font file)");
  return face;
}

FontLibrary::FontLibrary(FontFace fallback) : fallback_(std::move(fallback)) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_)
    Log::Error(std::string("[Render] font engine failed to start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
  // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit. Entries
  // with a null font stand for failed opens.
  for (auto& [key, open] : open_)
    if (open.font) TTF_CloseFont(open.font);
  if (ttfReady_) TTF_Quit();
}

const FontFace* FontLibrary::FaceFor(const std::string& fontPath) {
  if (fontPath.empty()) return fallback_.valid() ? &fallback_ : nullptr;
  auto it = faces_.find(fontPath);
  if (it == faces_.end()) {
    FontFace face = fallback_;
    if (ResManager::IsSafeResourcePath(fontPath)) {
      if (AssetPtr a = ResManager::Ins().Load(fontPath, AssetType::Font); a && !a->file().empty())
        face = FontFace{a->file(), 0};
    }
    // The fallback is stored under the path as well, so a missing resource is looked up once.
    it = faces_.emplace(fontPath, face).first;
  }
  return it->second.valid() ? &it->second : nullptr;
}

TTF_Font* FontLibrary::Get(const std::string& fontPath, int pixelSize) {
  if (!ttfReady_ || pixelSize <= 0) return nullptr;
  const FontFace* face = FaceFor(fontPath);
  if (!face) return nullptr;
  // Keyed by face rather than by label path, so the paths that fall back share one open font.
  auto key = std::make_pair(face->file, face->index);
  if (auto it = open_.find(key); it != open_.end()) {
    OpenFont& open = it->second;
    if (open.font && open.size != pixelSize) {
      // On failure size keeps its old value, so the next call tries again.
      if (TTF_SetFontSize(open.font, pixelSize) != 0) return nullptr;
      open.size = pixelSize;
    }
    return open.font;
  }
  TTF_Font* font = TTF_OpenFontIndex(face->file.c_str(), pixelSize, face->index);
  if (!font && !failed_[face->file]) {
    failed_[face->file] = true;
    Log::Error("[Render] cannot open font " + face->file + ": " + TTF_GetError());
  }
  // A null font is stored too, so a face that failed is not opened again at any size.
  open_[key] = OpenFont{font, pixelSize};
  return font;
}

float TtfTextMeasurer::LineWidth(std::string_view text, const std::string& font, int size) const {
  if (text.empty()) return 0;
  std::string key;
  key.reserve(font.size() + text.size() + 8);
  // The zero bytes keep font "F1" at size 2 apart from font "F" at size 12.
  key.append(font).push_back('\0');
  key.append(std::to_string(size)).push_back('\0');
  key.append(text);
  if (auto it = widths_.find(key); it != widths_.end()) return it->second;
  TTF_Font* f = fonts_.Get(font, size);
  float w = 0;
  int iw = 0, ih = 0;
  // SDL_ttf needs a terminated string, which a string_view does not promise; the tail of key is a
  // terminated copy of text.
  if (f && TTF_SizeUTF8(f, key.c_str() + key.size() - text.size(), &iw, &ih) == 0)
    w = static_cast<float>(iw);
  else
    w = fixed_.LineWidth(text, font, size);
  if (widths_.size() >= kMaxRemembered) widths_.clear();
  widths_.emplace(std::move(key), w);
  return w;
}

float TtfTextMeasurer::LineHeight(const std::string& font, int size) const {
  TTF_Font* f = fonts_.Get(font, size);
  return f ? static_cast<float>(TTF_FontLineSkip(f)) : fixed_.LineHeight(font, size);
}

}  // namespace xq::runtime
