/*
 * Walks the object tree depth first, once to emit graphics and once to find what lies under a
 * point. Group state travels down by value, so a change affects an object and its descendants but
 * not its siblings. Both walks take children in the same order, which keeps hits in line with what
 * is drawn on top.
 */
#include "runtime/scene/CanvasWalker.h"

#include "runtime/scene/Canvas.h"
#include "runtime/scene/Layout.h"

namespace xq::runtime {

void CanvasWalker::Draw(GameObject& o, DrawContext& ctx, float alpha) {
  if (!o.activeInHierarchy()) return;
  size_t mark = path.size();
  if (mark) path += '/';
  path += o.name();
  RectMask2D* mask = nullptr;
  for (const auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (c->kinds() & kKindCanvasGroup) {
      auto* g = static_cast<CanvasGroup*>(c.get());
      alpha = g->ignoreParentGroups ? g->alpha() : alpha * g->alpha();
    } else if (c->kinds() & kKindMask) {
      mask = static_cast<RectMask2D*>(c.get());
    }
  }
  if (alpha > 0) {
    ctx.alpha = alpha;
    ctx.path = &path;
    for (const auto& c : o.components())
      if ((c->kinds() & kKindGraphic) && c->enabled()) static_cast<Graphic*>(c.get())->Emit(ctx);
    // Pushed after the object's own graphics, so the mask clips only its children.
    if (mask) ctx.list.PushClip(ScreenRectOf(o.transform(), screenH));
    for (size_t i = 0; i < o.children().size(); i++) Draw(*o.children()[i], ctx, alpha);
    if (mask) ctx.list.PopClip();
  }
  // Cuts the path back to the parent's, ready for the next sibling.
  path.resize(mark);
}

void CanvasWalker::Hit(GameObject& o, Vector2 p, bool blocks, GameObject*& best) {
  if (!o.activeInHierarchy()) return;
  bool masked = false;
  for (const auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (c->kinds() & kKindCanvasGroup) {
      auto* g = static_cast<CanvasGroup*>(c.get());
      blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
    } else if (c->kinds() & kKindMask) {
      masked = true;
    }
  }
  if (blocks) {
    // Later hits overwrite best, so the last one in draw order wins.
    for (const auto& c : o.components())
      if ((c->kinds() & kKindGraphic) && c->enabled() && static_cast<Graphic*>(c.get())->Raycast(p))
        best = &o;
  }
  if (masked && !o.transform().WorldRect().Contains(p)) return;
  for (size_t i = 0; i < o.children().size(); i++) Hit(*o.children()[i], p, blocks, best);
}

}  // namespace xq::runtime
