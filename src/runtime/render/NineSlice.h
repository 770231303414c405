#pragma once

#include "runtime/scene/DrawList.h"

namespace xq::runtime {

// The four column and four row edges that cut a nine-sliced picture into its
// corners, sides and centre.
struct SliceEdges {
  float x[4];
  float y[4];
};

// True when the command is a sprite with any nine-slice margin.
bool IsNineSliced(const DrawCommand& cmd);

// Edges of the output rectangle (x, y, w, h): the margins are scaled by the
// command's slice scale times `extraScale`, and shrunk in proportion where
// the two margins of an axis would not fit.
SliceEdges SliceTargetEdges(const DrawCommand& cmd, float x, float y, float w, float h,
                            float extraScale);

// Edges of the source rectangle (x, y, w, h) in picture pixels: the margins
// as the sprite declares them.
SliceEdges SliceSourceEdges(const DrawCommand& cmd, float x, float y, float w, float h);

}  // namespace xq::runtime
