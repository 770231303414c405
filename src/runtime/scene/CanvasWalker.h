#pragma once

#include <string>

#include "runtime/scene/GameObject.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Math.h"

namespace xq::runtime {

// Walks canvas trees in drawing order: Draw emits every graphic (with canvas
// group alpha and mask clips), Hit finds the topmost graphic at a point, so
// that a pointer hits what is drawn on top.
struct CanvasWalker {
  float screenH;
  // The path of the object being drawn while its subtree is walked.
  std::string path;
  void Draw(GameObject& o, DrawContext& ctx, float alpha);
  // The last graphic hit in drawing order wins.
  void Hit(GameObject& o, Vector2 p, bool blocks, GameObject*& best);
};

}  // namespace xq::runtime
