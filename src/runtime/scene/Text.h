#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/scene/Graphic.h"
#include "runtime/scene/Layout.h"

namespace xq::runtime {

// A text label. The font is a resource path the backend opens; sizes are in
// canvas units. Long lines wrap at word (or, for CJK, character) boundaries
// unless horizontal overflow is on; lines below the rectangle are dropped
// unless vertical overflow is on. Best fit picks the largest size in
// [resizeTextMinSize, resizeTextMaxSize] at which the text fits.
//
// Rich text is off by default so that text from players or the server is
// always shown as it is; a label that enables it understands only
// <color=#RRGGBB[AA]>...</color>.
class Text : public ComponentOf<Text, Graphic>, public ILayoutElement {
 public:
  static constexpr const char* kTypeName = "Text";
  enum class HorizontalWrap { Wrap, Overflow };
  enum class VerticalWrap { Truncate, Overflow };

  const std::string& text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }
  const std::string& font() const { return font_; }
  void SetFont(std::string f) { font_ = std::move(f); }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int s) { fontSize_ = s > 0 ? s : 1; }

  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = false;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
  VerticalWrap verticalOverflow = VerticalWrap::Truncate;
  float lineSpacing = 1;

  // The size the last layout used (the best-fit result, else fontSize).
  int shownFontSize() const { return shownSize_; }
  // The text without markup, as shown.
  std::string PlainText() const;

  float preferredWidth() const override;
  float preferredHeight() const override;

  void Emit(DrawContext& ctx) override;
  void Fields(FieldVisitor& v) override;

  struct Run {
    std::string text;
    Color color;
    bool tinted = false;  // colour from a tag, not the label's
  };
  struct Line {
    std::vector<Run> runs;
    float width = 0;
  };
  // Breaks the text into lines for a width (no limit when <= 0) at a size,
  // in time linear in the text's length.
  std::vector<Line> Layout(const TextMeasurer& m, int size, float maxWidth) const;

  // The text cut after maxCodePoints code points, with "…" when cut: for
  // texts from outside (server names, tips, errors) put on one label.
  static std::string Capped(std::string_view text, size_t maxCodePoints);
  // What one label shows of a name, and of a tip or an error, from outside.
  static constexpr size_t kMaxNameShown = 32;
  static constexpr size_t kMaxMessageShown = 300;

 private:
  int FitSize(const TextMeasurer& m, Rect local) const;
  // Layout and best fit are kept while their inputs stay the same, so an
  // unchanged label costs little per frame.
  struct Inputs {
    std::string text, font;
    const TextMeasurer* measurer = nullptr;
    int size = 0, minSize = 0, maxSize = 0;
    float width = 0, height = 0, lineSpacing = 0;
    bool rich = false, wrap = false, bestFit = false;
    bool operator==(const Inputs&) const = default;
  };
  Inputs InputsFor(const TextMeasurer& m, int size, Rect local) const;
  mutable Inputs fitKey_, linesKey_, prefWKey_, prefHKey_;
  mutable float prefW_ = 0, prefH_ = 0;
  mutable int fitSize_ = 0;
  mutable std::vector<Line> lines_;

  std::string text_;
  std::string font_;
  int fontSize_ = 24;
  int shownSize_ = 24;
};

}  // namespace xq::runtime
