#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "runtime/scene/TextMeasurer.h"

typedef struct _TTF_Font TTF_Font;

namespace xq::runtime {

// One font face inside a file (a .ttc holds several; index picks one).
struct FontFace {
  std::string file;
  int index = 0;
  bool valid() const { return !file.empty(); }
};

// Parses a font setting: "path" or "path#index". An empty setting gives an
// invalid face.
FontFace ParseFontSetting(std::string_view setting);

// The face used for every label whose font cannot be found: the setting when
// given, else the environment's XQ_FONT, else fontconfig's best match for a
// sans-serif font covering simplified Chinese. Invalid when none is found.
FontFace FindUiFont(const std::string& setting = {});

// Opens fonts by face and keeps them open, one per face whatever the pixel
// size: each open face of a large CJK font holds a few hundred kilobytes of
// tables, and the screens use a dozen and more sizes. A label's font is a
// resource path ("Fonts/Title"); it is opened when the resources hold it and
// falls back to the UI face otherwise, so text is always drawn with a face that
// has the Chinese glyphs.
class FontLibrary {
 public:
  // `fallback` is the UI face; with an invalid one, only resource fonts work.
  explicit FontLibrary(FontFace fallback);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  bool ok() const { return ttfReady_; }
  const FontFace& fallback() const { return fallback_; }
  // The open font for a label font path set to a pixel size, or nullptr when
  // no face can be opened (logged once per face). Valid for that size until
  // the next Get, which may set the same font to another size.
  TTF_Font* Get(const std::string& fontPath, int pixelSize);

 private:
  const FontFace* FaceFor(const std::string& fontPath);

  FontFace fallback_;
  bool ttfReady_ = false;
  std::map<std::string, FontFace> faces_;  // label font path -> face
  struct OpenFont {
    TTF_Font* font = nullptr;
    int size = 0;
  };
  std::map<std::pair<std::string, int>, OpenFont> open_;  // (file, face index)
  std::map<std::string, bool> failed_;
};

// Real font metrics for layout. Widths are remembered per (font, size, text)
// because layouts measure the same words every frame.
class TtfTextMeasurer : public TextMeasurer {
 public:
  explicit TtfTextMeasurer(FontLibrary& fonts) : fonts_(fonts) {}
  float LineWidth(std::string_view text, const std::string& font, int size) const override;
  float LineHeight(const std::string& font, int size) const override;

 private:
  static constexpr size_t kMaxRemembered = 8192;
  FontLibrary& fonts_;
  FixedTextMeasurer fixed_;
  mutable std::unordered_map<std::string, float> widths_;
};

}  // namespace xq::runtime
