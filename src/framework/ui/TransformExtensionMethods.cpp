/*
 * Helpers that search a transform's descendants by name, measure its place on the screen, undo
 * inherited scale and clear its children. Both deep searches share one recursive walk and differ
 * only in the name test.
 */
#include "framework/ui/TransformExtensionMethods.h"

#include <string>

#include "runtime/scene/Scene.h"

namespace xq::framework::TransformExtensionMethods {

namespace {
// Tests a child, then everything below it, then the next child; t itself is not tested. A match
// deep under the first child therefore wins over a direct second child. Null when nothing matches.
template <class Pred>
RectTransform* FindDepthFirst(const RectTransform& t, Pred pred) {
  for (int i = 0; i < t.childCount(); i++) {
    RectTransform* c = t.GetChild(i);
    if (pred(c->gameObject().name())) return c;
    if (RectTransform* d = FindDepthFirst(*c, pred)) return d;
  }
  return nullptr;
}
}  // namespace

RectTransform* FindInAllChild(const RectTransform& t, std::string_view name) {
  return FindDepthFirst(t, [name](const std::string& n) { return n == name; });
}

// An empty part matches every name, so the first child is returned.
RectTransform* FindInAllChildFuzzy(const RectTransform& t, std::string_view part) {
  return FindDepthFirst(t,
                        [part](const std::string& n) { return n.find(part) != std::string::npos; });
}

RectTransform& FindOrCreate(RectTransform& t, std::string_view name) {
  for (int i = 0; i < t.childCount(); i++)
    if (t.GetChild(i)->gameObject().name() == name) return *t.GetChild(i);
  return runtime::GameObject::Create(std::string(name), &t.gameObject())->transform();
}

Vector2 ScreenPos(const RectTransform& t) { return t.position().xy(); }

Vector2 ScreenPosRate(const RectTransform& t) {
  Vector2 p = ScreenPos(t);
  float w = static_cast<float>(runtime::Screen::width()),
        h = static_cast<float>(runtime::Screen::height());
  // On a screen 1920 wide, x 480 gives 0.25. A size of 0 gives 0 instead of a division by zero.
  return {w > 0 ? p.x / w : 0, h > 0 ? p.y / h : 0};
}

Vector3 CounteractLocalScale(const RectTransform& t) {
  Vector3 s = t.parent() ? t.parent()->lossyScale() : Vector3::one();
  // A parent scale of 2 gives 0.5; a scale of 0 has no inverse and gives 0.
  auto inv = [](float v) { return v != 0 ? 1 / v : 0.0f; };
  return {inv(s.x), inv(s.y), inv(s.z)};
}

void DestroyAllChildren(RectTransform& t) {
  // Destruction waits for the end of the frame, so the indices stay valid during the loop.
  for (int i = 0; i < t.childCount(); i++)
    runtime::GameObject::Destroy(&t.GetChild(i)->gameObject());
}

}  // namespace xq::framework::TransformExtensionMethods
