/*
 * Converts colours between float channels, 8-bit channels and hex text, and records and searches
 * the draw commands of a frame. Clip pushes and pops are stored as commands beside the shapes,
 * with clipDepth_ counting the pushes still open. The lookups return pointers into commands_, so
 * adding a command or clearing the list can leave them dangling.
 */
#include "runtime/scene/DrawList.h"

#include <algorithm>
#include <cmath>

namespace xq::runtime {

namespace {
uint8_t Channel(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  // Clamping first keeps the product in 0..255, so the cast cannot wrap; 0.5 gives 127.5, which
  // lround takes to 128.
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

Color32 Color::To32() const { return {Channel(r), Channel(g), Channel(b), Channel(a)}; }

bool Color::FromHex(const std::string& text, Color& out) {
  if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return false;
  float ch[4] = {1, 1, 1, 1};
  // Length 7 or 9 leaves whole digit pairs after '#', so text[i + 1] stays in range. "#FF8000"
  // fills three channels, the second as 128 / 255, and alpha keeps its 1.
  for (size_t i = 1, n = 0; i < text.size(); i += 2, n++) {
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    ch[n] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

void DrawList::PushClip(const RectF& r) {
  DrawCommand c;
  c.kind = DrawKind::PushClip;
  c.rect = r;
  commands_.push_back(std::move(c));
  clipDepth_++;
}

void DrawList::PopClip() {
  if (clipDepth_ == 0) return;  // unbalanced pops are ignored, never sent to a backend
  DrawCommand c;
  c.kind = DrawKind::PopClip;
  commands_.push_back(std::move(c));
  clipDepth_--;
}

const DrawCommand* DrawList::FindText(const std::string& text) const {
  for (const auto& c : commands_)
    if (c.kind == DrawKind::Text && c.text == text) return &c;
  return nullptr;
}

const DrawCommand* DrawList::FindBySource(const std::string& source, DrawKind kind) const {
  for (const auto& c : commands_)
    if (c.kind == kind && c.source == source) return &c;
  return nullptr;
}

std::vector<const DrawCommand*> DrawList::OfKind(DrawKind kind) const {
  std::vector<const DrawCommand*> out;
  for (const auto& c : commands_)
    if (c.kind == kind) out.push_back(&c);
  return out;
}

}  // namespace xq::runtime
