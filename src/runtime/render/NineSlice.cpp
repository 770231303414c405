/*
 * Computes where a nine-sliced sprite is cut, once in the output and once in picture pixels, so
 * that the edges pair up cell by cell.
 */
#include "runtime/render/NineSlice.h"

namespace xq::runtime {

bool IsNineSliced(const DrawCommand& cmd) {
  return cmd.kind == DrawKind::Sprite &&
         (cmd.sliceLeft > 0 || cmd.sliceTop > 0 || cmd.sliceRight > 0 || cmd.sliceBottom > 0);
}

SliceEdges SliceTargetEdges(const DrawCommand& cmd, float x, float y, float w, float h,
                            float extraScale) {
  float k = (cmd.sliceScale > 0 ? cmd.sliceScale : 1) * extraScale;
  float l = cmd.sliceLeft * k, r = cmd.sliceRight * k;
  float t = cmd.sliceTop * k, b = cmd.sliceBottom * k;
  // Margins of 30 and 10 in a width of 20 shrink by 0.5 to 15 and 5, leaving the centre empty.
  if (l + r > w) {
    float f = w / (l + r);
    l *= f;
    r *= f;
  }
  if (t + b > h) {
    float f = h / (t + b);
    t *= f;
    b *= f;
  }
  return {{x, x + l, x + w - r, x + w}, {y, y + t, y + h - b, y + h}};
}

SliceEdges SliceSourceEdges(const DrawCommand& cmd, float x, float y, float w, float h) {
  return {{x, x + cmd.sliceLeft, x + w - cmd.sliceRight, x + w},
          {y, y + cmd.sliceTop, y + h - cmd.sliceBottom, y + h}};
}

}  // namespace xq::runtime
