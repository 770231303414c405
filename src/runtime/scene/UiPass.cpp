// The per-frame UI passes of the scene: canvas sizing and layout, drawing,
// and the pointer raycast, which walks the tree in the same order as drawing.

#include <algorithm>

#include "runtime/scene/Canvas.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Input.h"
#include "runtime/scene/Layout.h"
#include "runtime/scene/Scene.h"

namespace xq::runtime {

std::vector<GameObject*> Scene::SortedCanvasRoots() const {
  std::vector<GameObject*> out;
  for (const auto& r : roots_)
    if (r->activeInHierarchy() && r->GetComponent<Canvas>()) out.push_back(r.get());
  // The stable sort keeps canvases with equal sortingOrder in roots_ order, so drawing and
  // raycasting agree on which one is on top.
  std::stable_sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) {
    return a->GetComponent<Canvas>()->sortingOrder() < b->GetComponent<Canvas>()->sortingOrder();
  });
  return out;
}

void Scene::LayoutNow() {
  float w = static_cast<float>(ScreenWidth()), h = static_cast<float>(ScreenHeight());
  for (GameObject* root : SortedCanvasRoots()) {
    auto* canvas = root->GetComponent<Canvas>();
    auto* scaler = root->GetComponent<CanvasScaler>();
    float s = scaler && scaler->enabled() ? scaler->ScaleFor(w, h) : 1;
    canvas->SetScaleFactor(s);
    RectTransform& t = root->transform();
    // With both anchors on the same point, the size delta is the root's full size. These values
    // are rewritten on every call, so a transform set by hand on a canvas root does not last.
    t.SetAnchorMin({0, 0});
    t.SetAnchorMax({0, 0});
    t.SetPivot({0.5f, 0.5f});
    // The size is divided by the scale that is applied below, so the root still covers the screen:
    // 1920 wide at s = 1.5 gives 1280 canvas units.
    t.SetSizeDelta({w / s, h / s});
    t.SetLocalEulerAngles({});
    t.SetLocalScale({s, s, 1});
    t.SetAnchoredPosition({w / 2, h / 2});
    RunLayout(t);
  }
}

namespace {

struct Walker {
  float screenH;
  // Draw: emit every graphic; clip for masks. `path` holds the object's path
  // while its subtree is walked.
  std::string path;
  void Draw(GameObject& o, DrawContext& ctx, float alpha) {
    if (!o.activeInHierarchy()) return;
    // One string serves the whole recursion, and ctx.path points at it. The length saved here lets
    // the end of the call cut the object's name off again before a sibling is walked.
    size_t mark = path.size();
    if (mark) path += '/';
    path += o.name();
    RectMask2D* mask = nullptr;
    // Groups and masks are collected before anything is emitted, so their place among the
    // components does not matter.
    for (const auto& c : o.components()) {
      if (!c->enabled()) continue;
      if (c->kinds() & kKindCanvasGroup) {
        auto* g = static_cast<CanvasGroup*>(c.get());
        // alpha is a by-value parameter, so the change reaches this object and its subtree but not
        // its siblings. A group of 0.5 under a parent at 0.5 gives 0.25, or 0.5 when it ignores
        // parent groups.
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
      // Pushed after the object's own graphics, so the mask clips the children only. The pop must
      // follow the last child to keep nested clips balanced.
      if (mask) ctx.list.PushClip(ScreenRectOf(o.transform(), screenH));
      for (size_t i = 0; i < o.children().size(); i++) Draw(*o.children()[i], ctx, alpha);
      if (mask) ctx.list.PopClip();
    }
    path.resize(mark);
  }

  // Raycast: the last graphic hit in drawing order wins.
  void Hit(GameObject& o, Vector2 p, bool blocks, GameObject*& best) {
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
    // Only this object's graphics are skipped when blocks is false; the children are still
    // visited, because a group further down that ignores its parents can turn blocking on again.
    if (blocks) {
      for (const auto& c : o.components())
        if ((c->kinds() & kKindGraphic) && c->enabled() &&
            static_cast<Graphic*>(c.get())->Raycast(p))
          best = &o;
    }
    // Tested after the object's own graphics, matching Draw, where the clip covers only the
    // children.
    if (masked && !o.transform().WorldRect().Contains(p)) return;
    for (size_t i = 0; i < o.children().size(); i++) Hit(*o.children()[i], p, blocks, best);
  }
};

}  // namespace

void Scene::BuildDrawList(DrawList& list) {
  list.Clear();
  float h = static_cast<float>(ScreenHeight());
  DrawContext ctx{list, 1, h, measurer()};
  Walker w{h, {}};
  for (GameObject* root : SortedCanvasRoots()) w.Draw(*root, ctx, 1);
}

GameObject* EventSystem::Raycast(Vector2 worldPoint) const {
  GameObject* best = nullptr;
  Walker w{static_cast<float>(Scene::Ins().ScreenHeight()), {}};
  // Later canvases overwrite best, so the highest sortingOrder wins; the result stays null when
  // nothing is hit.
  for (GameObject* root : Scene::Ins().SortedCanvasRoots()) w.Hit(*root, worldPoint, true, best);
  return best;
}

}  // namespace xq::runtime
