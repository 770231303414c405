#include "runtime/scene/Text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "base/TextUtil.h"
#include "runtime/scene/LineBreak.h"
#include "runtime/scene/Scene.h"

namespace xq::runtime {

namespace {

struct Styled {
  std::string text;
  std::vector<int> colourOf;  // per byte: index into colours, -1 for the label colour
  std::vector<Color> colours;
};

// Splits colour tags out of the text; anything that is not a well-formed
// colour tag stays as text.
Styled Parse(const std::string& src, bool rich) {
  Styled out;
  std::vector<int> stack;
  size_t i = 0;
  while (i < src.size()) {
    if (rich && src[i] == '<') {
      if (src.compare(i, 7, "<color=") == 0) {
        size_t close = src.find('>', i);
        Color c;
        if (close != std::string::npos && Color::FromHex(src.substr(i + 7, close - i - 7), c)) {
          out.colours.push_back(c);
          stack.push_back(static_cast<int>(out.colours.size()) - 1);
          i = close + 1;
          continue;
        }
      } else if (src.compare(i, 8, "</color>") == 0 && !stack.empty()) {
        stack.pop_back();
        i += 8;
        continue;
      }
    }
    out.text.push_back(src[i]);
    out.colourOf.push_back(stack.empty() ? -1 : stack.back());
    i++;
  }
  return out;
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string Text::PlainText() const { return Parse(text_, supportRichText).text; }

std::vector<Text::Line> Text::Layout(const TextMeasurer& m, int size, float maxWidth) const {
  Styled st = Parse(text_, supportRichText);
  const std::string& s = st.text;
  const bool wrap = maxWidth > 0 && horizontalOverflow != HorizontalWrap::Overflow;
  // Every character is measured once; a range's width is the difference of
  // two running sums, so breaking a line costs no more measuring.
  std::vector<size_t> starts;  // byte offset of each code point, then s.size()
  std::vector<float> sum;      // width of the text before each entry of starts
  if (wrap) {
    std::vector<float> advance;
    m.Advances(s, font_, size, advance);
    starts.reserve(advance.size() + 1);
    sum.reserve(advance.size() + 1);
    float w = 0;
    size_t k = 0;
    for (size_t p = 0; p < s.size(); p = base::Utf8Next(s, p), k++) {
      starts.push_back(p);
      sum.push_back(w);
      w += k < advance.size() ? advance[k] : 0;
    }
    starts.push_back(s.size());
    sum.push_back(w);
  }
  // The index in starts of the code point at byte p (p is a code point start).
  auto index = [&](size_t p) {
    return static_cast<size_t>(std::lower_bound(starts.begin(), starts.end(), p) - starts.begin());
  };
  const float limit = maxWidth + 0.01f;

  std::vector<std::pair<size_t, size_t>> ranges;  // lines as byte ranges
  size_t lineStart = 0;
  for (size_t p = 0; p <= s.size(); p++) {
    if (p != s.size() && s[p] != '\n') continue;
    // Wraps the paragraph [lineStart, p).
    if (!wrap) {
      ranges.emplace_back(lineStart, p);
    } else {
      size_t ia = index(lineStart), ip = index(p);
      while (true) {
        if (sum[ip] - sum[ia] <= limit) {
          ranges.emplace_back(starts[ia], starts[ip]);
          break;
        }
        // Longest prefix that fits, ending at the last place the line may
        // break (after a space, next to CJK, never before closing or after
        // opening punctuation).
        size_t iq = ia, lastBreak = SIZE_MAX;
        while (iq < ip && sum[iq + 1] - sum[ia] <= limit) {
          iq++;
          if (iq < ip && LineBreak::CanBreakBefore(s, starts[iq])) lastBreak = iq;
        }
        size_t cut;
        if (iq == ia) {
          cut = ia + 1;  // not even one character fits: place it anyway
        } else if (lastBreak != SIZE_MAX) {
          cut = lastBreak;
        } else {
          // No allowed break: cut where the width ends, but carry characters
          // over rather than start the line with closing punctuation or end
          // it with opening punctuation.
          cut = iq;
          for (size_t c = iq; c > ia; c--) {
            char32_t next = 0, before = 0;
            size_t np = starts[c], bp = starts[c - 1];
            bool okNext = c < ip && base::Utf8Decode(s, np, next);
            bool okBefore = base::Utf8Decode(s, bp, before);
            if (!(okNext && LineBreak::NoLineStart(next)) &&
                !(okBefore && LineBreak::NoLineEnd(before))) {
              cut = c;
              break;
            }
            if (c - 1 == ia) cut = iq;  // the whole prefix is punctuation: cut anyway
          }
        }
        size_t end = starts[cut];
        while (end > starts[ia] && IsSpace(s[end - 1])) end--;
        ranges.emplace_back(starts[ia], end);
        ia = cut;
        while (ia < ip && IsSpace(s[starts[ia]])) ia++;
        if (ia >= ip) break;
      }
    }
    lineStart = p + 1;
  }

  std::vector<Line> lines;
  lines.reserve(ranges.size());
  for (auto [a, b] : ranges) {
    Line line;
    size_t r = a;
    while (r < b) {
      int col = st.colourOf[r];
      size_t e = r;
      while (e < b && st.colourOf[e] == col) e++;
      Run run;
      run.text = s.substr(r, e - r);
      run.tinted = col >= 0;
      if (col >= 0) run.color = st.colours[col];
      line.runs.push_back(std::move(run));
      r = e;
    }
    // Each shown line is measured whole once, so its width keeps the font's
    // kerning.
    line.width = m.LineWidth(std::string_view(s).substr(a, b - a), font_, size);
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string Text::Capped(std::string_view text, size_t maxCodePoints) {
  size_t p = 0, n = 0;
  while (p < text.size() && n < maxCodePoints) {
    p = base::Utf8Next(text, p);
    n++;
  }
  if (p >= text.size()) return std::string(text);
  return std::string(text.substr(0, p)) + "…";
}

int Text::FitSize(const TextMeasurer& m, Rect local) const {
  if (!resizeTextForBestFit) return fontSize_;
  int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
  auto fits = [&](int size) {
    auto lines = Layout(m, size, local.width);
    float h = static_cast<float>(lines.size()) * m.LineHeight(font_, size) * lineSpacing;
    if (h > local.height + 0.01f) return false;
    for (const auto& l : lines)
      if (l.width > local.width + 0.01f) return false;
    return true;
  };
  if (fits(hi)) return hi;
  while (lo < hi) {  // largest size that fits; the minimum when none does
    int mid = (lo + hi + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

float Text::preferredWidth() const {
  const TextMeasurer& m = Scene::Ins().measurer();
  Inputs key = InputsFor(m, fontSize_, {});
  if (key == prefWKey_) return prefW_;
  float w = 0;
  for (const auto& l : Layout(m, fontSize_, 0)) w = std::max(w, l.width);
  prefWKey_ = std::move(key);
  return prefW_ = w;
}

float Text::preferredHeight() const {
  const TextMeasurer& m = Scene::Ins().measurer();
  float width = horizontalOverflow == HorizontalWrap::Wrap ? transform().rect().width : 0;
  Inputs key = InputsFor(m, fontSize_, {0, 0, width, 0});
  if (key == prefHKey_) return prefH_;
  auto lines = Layout(m, fontSize_, width);
  prefHKey_ = std::move(key);
  return prefH_ = static_cast<float>(lines.size()) * m.LineHeight(font_, fontSize_) * lineSpacing;
}

Text::Inputs Text::InputsFor(const TextMeasurer& m, int size, Rect local) const {
  Inputs in;
  in.text = text_;
  in.font = font_;
  in.measurer = &m;
  in.size = size;
  in.minSize = resizeTextMinSize;
  in.maxSize = resizeTextMaxSize;
  in.width = local.width;
  in.height = local.height;
  in.lineSpacing = lineSpacing;
  in.rich = supportRichText;
  in.wrap = horizontalOverflow == HorizontalWrap::Wrap;
  in.bestFit = resizeTextForBestFit;
  return in;
}

void Text::Emit(DrawContext& ctx) {
  Rect local = transform().rect();
  Inputs fk = InputsFor(ctx.measurer, fontSize_, local);
  if (!(fk == fitKey_)) {
    fitSize_ = FitSize(ctx.measurer, local);
    fitKey_ = std::move(fk);
  }
  shownSize_ = fitSize_;
  Color base = FinalColor(ctx);
  if (text_.empty() || base.a <= 0) return;
  Inputs lk = InputsFor(ctx.measurer, shownSize_, local);
  lk.height = 0;  // line breaking does not depend on the height
  if (!(lk == linesKey_)) {
    lines_ = Layout(ctx.measurer, shownSize_, local.width);
    linesKey_ = std::move(lk);
  }
  std::vector<Line> shown;
  const std::vector<Line>* use = &lines_;
  float lh = ctx.measurer.LineHeight(font_, shownSize_) * lineSpacing;
  if (verticalOverflow == VerticalWrap::Truncate) {
    size_t fit =
        lh > 0 ? static_cast<size_t>(std::floor((local.height + 0.01f) / lh)) : lines_.size();
    if (lines_.size() > fit) {
      shown.assign(lines_.begin(), lines_.begin() + static_cast<long>(fit));
      use = &shown;
    }
  }
  const std::vector<Line>& lines = *use;
  int a = static_cast<int>(alignment);
  int hAlign = a % 3, vAlign = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  float total = static_cast<float>(lines.size()) * lh;
  float top = vAlign == 0   ? local.yMax()
              : vAlign == 1 ? local.center().y + total / 2
                            : local.yMin() + total;
  float scale = std::fabs(transform().lossyScale().y);
  for (size_t i = 0; i < lines.size(); i++) {
    const Line& line = lines[i];
    float x = hAlign == 0   ? local.xMin()
              : hAlign == 1 ? local.center().x - line.width / 2
                            : local.xMax() - line.width;
    float y = top - static_cast<float>(i + 1) * lh;
    for (const Run& run : line.runs) {
      float w = ctx.measurer.LineWidth(run.text, font_, shownSize_);
      DrawCommand cmd;
      cmd.kind = DrawKind::Text;
      cmd.text = run.text;
      cmd.font = font_;
      cmd.fontSize = std::max(1, static_cast<int>(std::lround(shownSize_ * scale)));
      cmd.align = TextAnchor::MiddleLeft;
      cmd.color =
          run.tinted ? Color{run.color.r, run.color.g, run.color.b, run.color.a * base.a} : base;
      Stamp(cmd, ctx);
      PlaceCommand(cmd, transform(), Rect{x, y, w, lh}, ctx.screenHeight);
      ctx.list.Add(std::move(cmd));
      x += w;
    }
  }
}

void Text::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v.String("text", text_);
  v.String("font", font_);
  v.Int("fontSize", fontSize_);
  v.Enum("alignment", alignment,
         {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
          "LowerLeft", "LowerCenter", "LowerRight"});
  v.Bool("richText", supportRichText);
  v.Bool("bestFit", resizeTextForBestFit);
  v.Int("minSize", resizeTextMinSize);
  v.Int("maxSize", resizeTextMaxSize);
  v.Enum("horizontalOverflow", horizontalOverflow, {"Wrap", "Overflow"});
  v.Enum("verticalOverflow", verticalOverflow, {"Truncate", "Overflow"});
  v.Float("lineSpacing", lineSpacing);
  if (fontSize_ < 1) fontSize_ = 1;
  shownSize_ = fontSize_;
}

}  // namespace xq::runtime
