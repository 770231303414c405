#pragma once

#include <string_view>

#include "runtime/scene/GameObject.h"

namespace xq::framework {

// One-line helpers on a transform; each setter changes one component and
// keeps the others.
namespace TransformExtensionMethods {

using runtime::RectTransform;
using runtime::Vector2;
using runtime::Vector3;

inline void SetPositionX(RectTransform& t, float v) {
  auto p = t.position();
  p.x = v;
  t.SetPosition(p);
}
inline void SetPositionY(RectTransform& t, float v) {
  auto p = t.position();
  p.y = v;
  t.SetPosition(p);
}
inline void SetPositionZ(RectTransform& t, float v) {
  auto p = t.position();
  p.z = v;
  t.SetPosition(p);
}
inline void SetLocalPositionX(RectTransform& t, float v) {
  auto p = t.localPosition();
  p.x = v;
  t.SetLocalPosition(p);
}
inline void SetLocalPositionY(RectTransform& t, float v) {
  auto p = t.localPosition();
  p.y = v;
  t.SetLocalPosition(p);
}
inline void SetLocalPositionZ(RectTransform& t, float v) {
  auto p = t.localPosition();
  p.z = v;
  t.SetLocalPosition(p);
}
inline void SetLocalScaleX(RectTransform& t, float v) {
  auto s = t.localScale();
  s.x = v;
  t.SetLocalScale(s);
}
inline void SetLocalScaleY(RectTransform& t, float v) {
  auto s = t.localScale();
  s.y = v;
  t.SetLocalScale(s);
}
inline void SetLocalScaleZ(RectTransform& t, float v) {
  auto s = t.localScale();
  s.z = v;
  t.SetLocalScale(s);
}
inline void SetUniformLocalScale(RectTransform& t, float v) { t.SetLocalScale({v, v, v}); }
inline void SetLocalEulerAngleX(RectTransform& t, float v) {
  auto e = t.localEulerAngles();
  e.x = v;
  t.SetLocalEulerAngles(e);
}
inline void SetLocalEulerAngleY(RectTransform& t, float v) {
  auto e = t.localEulerAngles();
  e.y = v;
  t.SetLocalEulerAngles(e);
}
inline void SetLocalEulerAngleZ(RectTransform& t, float v) {
  auto e = t.localEulerAngles();
  e.z = v;
  t.SetLocalEulerAngles(e);
}
inline void SetEulerAngleX(RectTransform& t, float v) {
  auto e = t.eulerAngles();
  e.x = v;
  t.SetEulerAngles(e);
}
inline void SetEulerAngleY(RectTransform& t, float v) {
  auto e = t.eulerAngles();
  e.y = v;
  t.SetEulerAngles(e);
}
inline void SetEulerAngleZ(RectTransform& t, float v) {
  auto e = t.eulerAngles();
  e.z = v;
  t.SetEulerAngles(e);
}
inline void ResetLocal(RectTransform& t) {
  t.SetLocalPosition(Vector3::zero());
  t.SetLocalEulerAngles(Vector3::zero());
  t.SetLocalScale(Vector3::one());
}

// A descendant with exactly that name (depth first, inactive ones included).
RectTransform* FindInAllChild(const RectTransform& t, std::string_view name);
// A descendant whose name contains the text.
RectTransform* FindInAllChildFuzzy(const RectTransform& t, std::string_view part);
// The direct child of that name, made when missing.
RectTransform& FindOrCreate(RectTransform& t, std::string_view name);
// Screen position in pixels (y upwards), and as a fraction of the screen size.
Vector2 ScreenPos(const RectTransform& t);
Vector2 ScreenPosRate(const RectTransform& t);
// The local scale that cancels the scaling of the parents.
Vector3 CounteractLocalScale(const RectTransform& t);
// Destroys every child object at the end of the frame.
void DestroyAllChildren(RectTransform& t);

}  // namespace TransformExtensionMethods
}  // namespace xq::framework
