#include "runtime/scene/Text.h"

#include <cmath>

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
  // Lines as byte ranges first, then split into colour runs.
  std::vector<std::pair<size_t, size_t>> ranges;
  size_t lineStart = 0;
  auto width = [&](size_t a, size_t b) {
    return m.LineWidth(std::string_view(s).substr(a, b - a), font_, size);
  };
  size_t p = 0;
  while (p <= s.size()) {
    if (p == s.size() || s[p] == '\n') {
      // Wrap the paragraph [lineStart, p).
      size_t a = lineStart;
      while (true) {
        if (maxWidth <= 0 || horizontalOverflow == HorizontalWrap::Overflow ||
            width(a, p) <= maxWidth + 0.01f) {
          ranges.emplace_back(a, p);
          break;
        }
        // Longest prefix that fits, ending at the last place the line may
        // break (after a space, next to CJK, never before closing or after
        // opening punctuation).
        size_t q = a, lastBreak = std::string::npos;
        while (q < p) {
          size_t nq = base::Utf8Next(s, q);
          if (width(a, nq) > maxWidth + 0.01f) break;
          q = nq;
          if (q < p && LineBreak::CanBreakBefore(s, q)) lastBreak = q;
        }
        size_t cut;
        if (q == a) {
          cut = base::Utf8Next(s, a);  // not even one character fits: place it anyway
        } else if (lastBreak != std::string::npos) {
          cut = lastBreak;
        } else {
          // No allowed break: cut where the width ends, but carry a character
          // over rather than start the line with closing punctuation.
          cut = q;
          for (size_t c = q; c > a;) {
            size_t prev = a;
            for (size_t t = a; t < c; t = base::Utf8Next(s, t)) prev = t;
            char32_t next = 0, before = 0;
            size_t np = c, bp = prev;
            bool okNext = base::Utf8Decode(s, np, next), okBefore = base::Utf8Decode(s, bp, before);
            if (!(okNext && LineBreak::NoLineStart(next)) &&
                !(okBefore && LineBreak::NoLineEnd(before))) {
              cut = c;
              break;
            }
            c = prev;
            if (c == a) cut = q;  // the whole prefix is punctuation: cut anyway
          }
        }
        size_t end = cut;
        while (end > a && IsSpace(s[end - 1])) end--;
        ranges.emplace_back(a, end);
        a = cut;
        while (a < p && IsSpace(s[a])) a++;
        if (a >= p) break;
      }
      lineStart = p + 1;
      if (p == s.size()) break;
    }
    p++;
  }
  std::vector<Line> lines;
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
    line.width = width(a, b);
    lines.push_back(std::move(line));
  }
  return lines;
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
