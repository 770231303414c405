/*
 * Moves layout values between a live transform or grid, a config object and JSON. A config is
 * captured from the live object or parsed from JSON, while ToJson and ApplyTo lead the other way.
 * Parsing goes through ReadNumbers and its small wrappers, which write a field after its whole
 * value has been accepted, so a damaged member costs one field and a warning while the rest still
 * loads. The JSON constructors and ToJson spell the member names separately, so a renamed key must
 * change in both.
 */
#include "framework/ui/fit/AdaptConfig.h"

#include <algorithm>
#include <string>

#include "runtime/core/Log.h"

namespace xq::framework {
using json::JArray;
using json::JArrayPtr;
using json::JObject;
using json::JObjectPtr;
using json::JTokenPtr;

using runtime::Vector2;
using runtime::Vector3;

namespace {

constexpr const char* kWhere = "[UI] layout adaptor config: ";

JArrayPtr Floats(std::initializer_list<float> v) {
  JArrayPtr a = JArray::New();
  for (float f : v) a->Add(f);
  return a;
}

// Reads `n` numbers of the array under `key` into out; false (logged) when
// the member is present but not an array of n numbers. A missing member is
// not an error: the field keeps its default.
bool ReadNumbers(const JObject& json, const char* key, int n, float* out) {
  // n may be at most 4, the size of tmp. The length must match n exactly, so [1, 2] under a
  // three-number key is refused with a warning rather than padded.
  JTokenPtr node = json.Find(key);
  if (!node) return false;
  JArrayPtr arr = node->GetArray();
  bool ok = arr && arr->Count() == n;
  float tmp[4] = {};
  for (int i = 0; ok && i < n; i++) {
    auto f = (*arr)[i]->GetFloat();
    if (!f)
      ok = false;
    else
      tmp[i] = *f;
  }
  if (!ok) {
    runtime::Log::Warning(std::string(kWhere) + "\"" + key + "\" is not an array of " +
                          std::to_string(n) + " numbers");
    return false;
  }
  // Copied once the loop has accepted all n numbers: with [0.5, "x"] the first number reaches tmp,
  // but out stays untouched.
  std::copy(tmp, tmp + n, out);
  return true;
}

void Read2(const JObject& json, const char* key, Vector2& v) {
  // Left uninitialised, and read solely when ReadNumbers returns true, which means that both slots
  // were filled.
  float f[2];
  if (ReadNumbers(json, key, 2, f)) v = {f[0], f[1]};
}

void Read3(const JObject& json, const char* key, Vector3& v) {
  float f[3];
  if (ReadNumbers(json, key, 3, f)) v = {f[0], f[1], f[2]};
}

// Follows the rules of ReadNumbers for a single value: a missing key is silent, a value that
// GetInt does not yield is logged, and in both cases v stays as it was.
void ReadInt(const JObject& json, const char* key, int& v) {
  JTokenPtr node = json.Find(key);
  if (!node) return;
  if (auto i = node->GetInt())
    v = *i;
  else
    runtime::Log::Warning(std::string(kWhere) + "\"" + key + "\" is not an integer");
}

}  // namespace

RectTransformAdaptConfig::RectTransformAdaptConfig(const runtime::RectTransform& t)
    : isActive(t.gameObject().activeSelf()),
      localPosition(t.localPosition()),
      sizeDelta(t.sizeDelta()),
      anchorMin(t.anchorMin()),
      anchorMax(t.anchorMax()),
      pivot(t.pivot()),
      localEulerAngles(t.localEulerAngles()),
      localScale(t.localScale()),
      anchoredPosition(t.anchoredPosition()) {}

// Starts from the defaults in the class and replaces a field when its member is good. An empty
// object therefore gives the same values as the default constructor, without warnings.
RectTransformAdaptConfig::RectTransformAdaptConfig(const JObject& json) {
  if (JTokenPtr a = json.Find("active")) {
    if (auto b = a->GetBool())
      isActive = *b;
    else
      runtime::Log::Warning(std::string(kWhere) + "\"active\" is not a boolean");
  }
  Read3(json, "localPosition", localPosition);
  Read2(json, "sizeDelta", sizeDelta);
  Read2(json, "anchorMin", anchorMin);
  Read2(json, "anchorMax", anchorMax);
  Read2(json, "pivot", pivot);
  Read3(json, "localEulerAngles", localEulerAngles);
  Read3(json, "localScale", localScale);
  // Stored as three numbers although ApplyTo passes on x and y alone; a two-number array would be
  // refused here.
  Read3(json, "anchoredPosition", anchoredPosition);
}

JObjectPtr RectTransformAdaptConfig::ToJson() const {
  JObjectPtr o = JObject::New();
  o->Add("active", isActive);
  o->Put("localPosition", Floats({localPosition.x, localPosition.y, localPosition.z}));
  o->Put("sizeDelta", Floats({sizeDelta.x, sizeDelta.y}));
  o->Put("anchorMin", Floats({anchorMin.x, anchorMin.y}));
  o->Put("anchorMax", Floats({anchorMax.x, anchorMax.y}));
  o->Put("pivot", Floats({pivot.x, pivot.y}));
  o->Put("localEulerAngles", Floats({localEulerAngles.x, localEulerAngles.y, localEulerAngles.z}));
  o->Put("localScale", Floats({localScale.x, localScale.y, localScale.z}));
  o->Put("anchoredPosition", Floats({anchoredPosition.x, anchoredPosition.y, anchoredPosition.z}));
  return o;
}

// localPosition goes first and the anchored position last, after the anchors and pivot it relates
// to, so that the anchored position has the final word on x and y.
void RectTransformAdaptConfig::ApplyTo(runtime::RectTransform& t) const {
  t.SetLocalPosition(localPosition);
  t.SetSizeDelta(sizeDelta);
  t.SetAnchorMin(anchorMin);
  t.SetAnchorMax(anchorMax);
  t.SetPivot(pivot);
  t.SetLocalEulerAngles(localEulerAngles);
  t.SetLocalScale(localScale);
  t.SetAnchoredPosition(anchoredPosition.xy());
}

// Enumerations become plain integers so that ToJson can write them as numbers; ApplyTo casts them
// back after a range check.
LayoutAdaptorConfig::LayoutAdaptorConfig(const runtime::GridLayoutGroup& g)
    : Padding(g.padding),
      CellSize(g.cellSize),
      Spacing(g.spacing),
      Corner(static_cast<int>(g.startCorner)),
      Axis(static_cast<int>(g.startAxis)),
      Constraint(static_cast<int>(g.constraint)),
      ConstraintCount(g.constraintCount) {}

LayoutAdaptorConfig::LayoutAdaptorConfig(const JObject& json) {
  float p[4];
  // The numbers are read as floats and cut toward zero, so 7.9 becomes 7. If one of the four is
  // bad, none is taken.
  if (ReadNumbers(json, "padding", 4, p))
    Padding = {static_cast<int>(p[0]), static_cast<int>(p[1]), static_cast<int>(p[2]),
               static_cast<int>(p[3])};
  Read2(json, "cellSize", CellSize);
  Read2(json, "spacing", Spacing);
  ReadInt(json, "corner", Corner);
  ReadInt(json, "axis", Axis);
  ReadInt(json, "constraint", Constraint);
  ReadInt(json, "constraintCount", ConstraintCount);
}

JObjectPtr LayoutAdaptorConfig::ToJson() const {
  JObjectPtr o = JObject::New();
  JArrayPtr pad = JArray::New();
  // This order is the stored format. The JSON constructor fills Padding by position, so both sides
  // must change together.
  for (int v : {Padding.left, Padding.right, Padding.top, Padding.bottom}) pad->Add(v);
  o->Put("padding", pad);
  o->Put("cellSize", Floats({CellSize.x, CellSize.y}));
  o->Put("spacing", Floats({Spacing.x, Spacing.y}));
  o->Add("corner", Corner);
  o->Add("axis", Axis);
  o->Add("constraint", Constraint);
  o->Add("constraintCount", ConstraintCount);
  return o;
}

void LayoutAdaptorConfig::ApplyTo(runtime::GridLayoutGroup& g) const {
  using G = runtime::GridLayoutGroup;
  g.padding = Padding;
  g.cellSize = CellSize;
  g.spacing = Spacing;
  // Numbers outside the grid's enumerations (a damaged layout) keep the
  // grid's current value.
  if (Corner >= 0 && Corner <= 3) g.startCorner = static_cast<G::Corner>(Corner);
  // The upper bounds are written out as literals, so an enumeration that gains a value needs its
  // bound raised here before a layout can use it.
  if (Axis >= 0 && Axis <= 1) g.startAxis = static_cast<G::Axis>(Axis);
  if (Constraint >= 0 && Constraint <= 2) g.constraint = static_cast<G::Constraint>(Constraint);
  g.constraintCount = ConstraintCount;
}

}  // namespace xq::framework
