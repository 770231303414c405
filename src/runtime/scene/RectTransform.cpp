/*
 * Implements the object hierarchy and the placement of each object within its parent's rectangle.
 * The links live in the GameObjects, and the list that owns an object comes from
 * Scene::ContainerOf, which is asked with a null parent for roots. Sizes and world values are not
 * cached: each query walks the parent chain, so a change to an ancestor shows at once in its
 * descendants. The world setters invert the matching getters against the current parent, so the
 * parent link must be in place before they run.
 */
#include "runtime/core/Log.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"

namespace xq::runtime {

RectTransform* RectTransform::parent() const {
  GameObject* p = gameObject().parent_;
  return p ? &p->transform() : nullptr;
}

int RectTransform::childCount() const { return static_cast<int>(gameObject().children_.size()); }

RectTransform* RectTransform::GetChild(int index) const {
  const auto& ch = gameObject().children_;
  if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
  return &ch[index]->transform();
}

int RectTransform::GetSiblingIndex() const {
  GameObject& self = gameObject();
  const auto& c = Scene::Ins().ContainerOf(self.parent_);
  for (size_t i = 0; i < c.size(); i++)
    if (c[i].get() == &self) return static_cast<int>(i);
  return -1;
}

void RectTransform::SetSiblingIndex(int index) {
  GameObject& self = gameObject();
  auto& c = Scene::Ins().ContainerOf(self.parent_);
  int from = GetSiblingIndex();
  // Must precede the clamp, whose upper bound would be -1 for an empty list.
  if (from < 0) return;
  index = std::clamp(index, 0, static_cast<int>(c.size()) - 1);
  if (index == from) return;
  // Taking the pointer out first keeps erase from destroying the object. The index is the final
  // position: in [A, B, C], moving A to 2 leaves [B, C] and then gives [B, C, A].
  auto moving = std::move(c[from]);
  c.erase(c.begin() + from);
  c.insert(c.begin() + index, std::move(moving));
}

void RectTransform::SetAsLastSibling() {
  SetSiblingIndex(static_cast<int>(Scene::Ins().ContainerOf(gameObject().parent_).size()) - 1);
}

bool RectTransform::IsChildOf(const RectTransform* ancestor) const {
  // Starts at the object itself, so it counts as its own child; SetParent relies on this to refuse
  // parenting an object to itself. A null ancestor gives false.
  for (const RectTransform* t = this; t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

RectTransform* RectTransform::Find(std::string_view path) const {
  const RectTransform* cur = this;
  // An empty path returns this object, and a trailing slash is ignored. Among children of equal
  // name the first in sibling order is taken, with no return to the others if the rest of the path
  // fails there.
  while (!path.empty() && cur) {
    auto slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const RectTransform* next = nullptr;
    for (const auto& ch : cur->gameObject().children_)
      if (ch->name() == seg) {
        next = &ch->transform();
        break;
      }
    cur = next;
  }
  return const_cast<RectTransform*>(cur);
}

std::string RectTransform::Path() const {
  std::string out = gameObject().name();
  for (const RectTransform* p = parent(); p; p = p->parent())
    out = p->gameObject().name() + "/" + out;
  return out;
}

void RectTransform::SetParent(RectTransform* newParent, bool worldPositionStays) {
  GameObject& self = gameObject();
  if (newParent && newParent->IsChildOf(this)) {
    Log::Error("[Scene] cannot parent " + Path() + " under its own descendant " +
               newParent->Path());
    return;
  }
  GameObject* np = newParent ? &newParent->gameObject() : nullptr;
  if (np == self.parent_) return;
  // World values depend on the parent chain, so they are read before the object is moved.
  Vector3 worldPos = position();
  Vector3 worldEuler = eulerAngles();
  Vector3 worldScale = lossyScale();

  auto& from = Scene::Ins().ContainerOf(self.parent_);
  std::unique_ptr<GameObject> moving;
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it->get() == &self) {
      moving = std::move(*it);
      from.erase(it);
      break;
    }
  if (!moving) return;
  self.parent_ = np;
  if (np) self.persistent_ = false;
  // The object becomes the last sibling under its new parent.
  Scene::Ins().ContainerOf(np).push_back(std::move(moving));

  if (worldPositionStays) {
    Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
    // A zero parent scale cannot be divided out, so the world scale is then kept as the local one.
    // Otherwise world scale 2 under a parent scale of 4 gives 0.5.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    scale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    SetEulerAngles(worldEuler);
    SetPosition(worldPos);
  }
  self.RefreshActive();
}

Rect RectTransform::ParentRect() const {
  RectTransform* p = parent();
  return p ? p->rect() : Rect{};
}

namespace {
// The own rectangle of `t` given its parent's rectangle.
Rect RectIn(const Rect& parent, Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 sizeDelta) {
  // With a 200 x 100 parent, anchors (0, 0) to (1, 1), sizeDelta (-20, -10) and a centred pivot,
  // the size is 180 x 90 and the corner (-90, -45). Equal anchors leave sizeDelta as the whole
  // size.
  Vector2 size = Vector2::Scale(parent.size(), aMax - aMin) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}
constexpr int kMaxChain = 64;
}  // namespace

Rect RectTransform::rect() const {
  // Walk down from the root once instead of recursing at every level.
  const RectTransform* chain[kMaxChain];
  int n = 0;
  for (const RectTransform* t = this; t; t = t->parent()) {
    // A chain longer than the array is handed to the parent, one level per call, until 64 or fewer
    // remain.
    if (n == kMaxChain) return RectIn(ParentRect(), anchorMin_, anchorMax_, pivot_, sizeDelta_);
    chain[n++] = t;
  }
  // The root is measured against an empty rectangle, so its size is its sizeDelta alone.
  Rect r;
  for (int i = n - 1; i >= 0; i--) {
    const RectTransform* t = chain[i];
    r = RectIn(r, t->anchorMin_, t->anchorMax_, t->pivot_, t->sizeDelta_);
  }
  return r;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  // Solves RectIn for sizeDelta: parent width 200, anchors 0.25 to 0.75 and size 150 give 150 -
  // 100 = 50. The pivot point stays put, so the rectangle grows around it.
  Rect pr = ParentRect();
  if (axis == 0)
    sizeDelta_.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
  else
    sizeDelta_.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
}

Vector2 RectTransform::AnchorReference() const {
  Rect pr = ParentRect();
  // Stretched anchors give a span rather than a point, so the own pivot picks the place within it.
  Vector2 a{Lerp(anchorMin_.x, anchorMax_.x, pivot_.x), Lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
  return pr.min() + Vector2::Scale(a, pr.size());
}

Vector3 RectTransform::localPosition() const {
  Vector2 p = AnchorReference() + anchoredPosition_;
  return {p.x, p.y, z_};
}

void RectTransform::SetLocalPosition(Vector3 p) {
  anchoredPosition_ = p.xy() - AnchorReference();
  z_ = p.z;
}

Matrix2D RectTransform::LocalMatrix() const {
  return Matrix2D::TRS(localPosition().xy(), euler_.z, {scale_.x, scale_.y});
}

Matrix2D RectTransform::LocalToWorld() const {
  const RectTransform* chain[kMaxChain];
  int n = 0;
  for (const RectTransform* t = this; t; t = t->parent()) {
    if (n == kMaxChain) {
      RectTransform* p = parent();
      return p ? p->LocalToWorld() * LocalMatrix() : LocalMatrix();
    }
    chain[n++] = t;
  }
  Matrix2D m;
  Rect parentRect;
  for (int i = n - 1; i >= 0; i--) {
    const RectTransform* t = chain[i];
    Vector2 a{Lerp(t->anchorMin_.x, t->anchorMax_.x, t->pivot_.x),
              Lerp(t->anchorMin_.y, t->anchorMax_.y, t->pivot_.y)};
    // Same result as localPosition(), but using the running parentRect, since calling it would
    // walk the chain again for each level.
    Vector2 local = parentRect.min() + Vector2::Scale(a, parentRect.size()) + t->anchoredPosition_;
    Matrix2D lm = Matrix2D::TRS(local, t->euler_.z, {t->scale_.x, t->scale_.y});
    m = i == n - 1 ? lm : m * lm;
    // Updated only after use above, because it now describes this object, the parent of the next
    // one.
    parentRect = RectIn(parentRect, t->anchorMin_, t->anchorMax_, t->pivot_, t->sizeDelta_);
  }
  return m;
}

Vector3 RectTransform::position() const {
  Matrix2D m = LocalToWorld();
  float z = z_;
  for (RectTransform* p = parent(); p; p = p->parent()) z += p->z_;
  // The translation is where the local origin, the pivot, lands. Depth is a plain sum, untouched
  // by scale or rotation.
  return {m.tx, m.ty, z};
}

void RectTransform::SetPosition(Vector3 p) {
  RectTransform* par = parent();
  Vector2 local = par ? par->WorldToLocal().Apply(p.xy()) : p.xy();
  float pz = 0;
  for (RectTransform* q = par; q; q = q->parent()) pz += q->z_;
  SetLocalPosition({local.x, local.y, p.z - pz});
}

Vector3 RectTransform::eulerAngles() const {
  Vector3 e = euler_;
  // Angles add up without wrapping, so 200 under 200 reads 400.
  for (RectTransform* p = parent(); p; p = p->parent()) e = e + p->euler_;
  return e;
}

void RectTransform::SetEulerAngles(Vector3 e) {
  RectTransform* p = parent();
  euler_ = p ? e - p->eulerAngles() : e;
}

Vector3 RectTransform::lossyScale() const {
  Vector3 s = scale_;
  for (RectTransform* p = parent(); p; p = p->parent())
    s = {s.x * p->scale_.x, s.y * p->scale_.y, s.z * p->scale_.z};
  return s;
}

void RectTransform::GetLocalCorners(Vector3 out[4]) const {
  Rect r = rect();
  out[0] = {r.xMin(), r.yMin()};
  out[1] = {r.xMin(), r.yMax()};
  out[2] = {r.xMax(), r.yMax()};
  out[3] = {r.xMax(), r.yMin()};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  GetLocalCorners(out);
  Matrix2D m = LocalToWorld();
  // Going through xy() drops depth, so the corners come out with z = 0.
  for (int i = 0; i < 4; i++) out[i] = Vector3(m.Apply(out[i].xy()));
}

Rect RectTransform::WorldRect() const {
  Vector3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  // Rotation can make any corner the extreme one: a 100 x 50 rectangle turned by 90 degrees has
  // bounds 50 x 100.
  for (int i = 1; i < 4; i++) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return Rect::MinMax(x0, y0, x1, y1);
}

void RectTransform::Fields(FieldVisitor& v) {
  Vector3 pos{anchoredPosition_.x, anchoredPosition_.y, z_};
  v.Vec2("anchorMin", anchorMin_);
  v.Vec2("anchorMax", anchorMax_);
  v.Vec2("pivot", pivot_);
  v.Vec2("sizeDelta", sizeDelta_);
  v.Vec3("anchoredPosition", pos);
  v.Vec3("localEulerAngles", euler_);
  v.Vec3("localScale", scale_);
  // The visitor works on the temporary pos, so its changes are lost unless copied back here.
  anchoredPosition_ = pos.xy();
  z_ = pos.z;
}

}  // namespace xq::runtime
