/*
 * Fits the game area, the safe area and an optional skin object to the screen, working in canvas
 * units counted from the screen centre. Update holds back the first fit until Check accepts the
 * setup, then repeats Resize when the canvas size changes or the component is enabled again; a
 * skin change triggers Resize directly. Resize derives one pixel-to-canvas scale, sizes the game
 * area, and uses GetSafeAreaRect to place the safe area inside it. Listeners of OnViewSizeChange
 * are told at the end, when the new sizes are in place.
 */
#include "framework/ui/fit/ScreenFit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/ui/UIStack.h"
#include "framework/ui/fit/AdaptorManager.h"
#include "runtime/core/Log.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/Scene.h"

namespace xq::framework {

using runtime::Rect;
using runtime::Vector2;
using runtime::Vector3;

namespace {
runtime::Ref<ScreenFit>& Live() {
  static runtime::Ref<ScreenFit> live;
  return live;
}

std::string RectText(const Rect& r) {
  auto f = [](float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return std::string(buf);
  };
  return "(x:" + f(r.x) + ", y:" + f(r.y) + ", width:" + f(r.width) + ", height:" + f(r.height) +
         ")";
}
}  // namespace

runtime::Event<>& ScreenFit::OnViewSizeChange() {
  static runtime::Event<> event;
  return event;
}

ScreenFit* ScreenFit::Ins() { return Live().get(); }

// The shape is asked for on each call, so the results of Tall, Wide and ReferenceResolution change
// as soon as the screen turns.
Vector2 ScreenFit::Tall() const {
  return AdaptorManager::IsLandscape() ? LandscapeResolution.Tall : PortraitResolution.Tall;
}
Vector2 ScreenFit::Wide() const {
  return AdaptorManager::IsLandscape() ? LandscapeResolution.Wide : PortraitResolution.Wide;
}
Vector2 ScreenFit::ReferenceResolution() const {
  return AdaptorManager::IsLandscape() ? LandscapeResolution.ReferenceResolution
                                       : PortraitResolution.ReferenceResolution;
}

Vector2 ScreenFit::GetMainGameViewSize() {
  return {static_cast<float>(runtime::Screen::width()),
          static_cast<float>(runtime::Screen::height())};
}

void ScreenFit::Awake() {
  // The latest instance to awake becomes the live one; OnDestroy clears the entry only if it still
  // names the instance being destroyed.
  Live() = runtime::Ref<ScreenFit>(this);
  CanvasScale = runtime::Ref<runtime::CanvasScaler>(GetComponent<runtime::CanvasScaler>());
  for (auto* c : gameObject().GetComponentsInChildren<runtime::Component>(true)) {
    if (auto* skin = dynamic_cast<ISkinListener*>(c)) {
      skinListener = runtime::Ref<runtime::Component>(c);
      skin->OnChange().AddListener([this] { Resize(); }, Token());
      // The first listener found wins, and others further down the hierarchy are ignored.
      break;
    }
  }
}

void ScreenFit::OnDestroy() {
  if (Live().get() == this) Live().reset();
}

void ScreenFit::OnEnable() { dimensionsDirty_ = true; }

void ScreenFit::Update() {
  // Until Check passes, it is retried on each update. The dirty flag is dropped in the meantime
  // because the first successful Resize covers it.
  if (!fited) {
    if (Check()) {
      Resize();
      fited = true;
    }
    dimensionsDirty_ = false;
    return;
  }
  // The canvas rectangle follows the screen and the scaler; a change of it
  // (or re-enabling) calls for a new fit.
  Vector2 canvasSize = Canvas ? Canvas->transform().rect().size() : Vector2{};
  if (dimensionsDirty_ || canvasSize != lastCanvasSize_) {
    dimensionsDirty_ = false;
    Resize();
  }
}

bool ScreenFit::Check() {
  if (!Canvas || !GameArea) return false;
  Vector2 tall = Tall(), wide = Wide();
  // Tall must be at least as steep as Wide: 1080 by 2340 (2.17) against 1080 by 1920 (1.78)
  // passes, and the two swapped would fail.
  if (tall.y / tall.x < wide.y / wide.x) {
    // A layout error that would repeat every frame; once is enough.
    if (!badRatesLogged_) runtime::Log::Error(kBadRates);
    badRatesLogged_ = true;
    return false;
  }
  // A NaN width means that the platform has no usable safe area yet, so the first fit waits.
  return !std::isnan(runtime::Screen::safeArea().width);
}

void ScreenFit::Resize() {
  if (!GameArea) return;
  Vector2 s = GetMainGameViewSize();
  lastSize = s;
  float w = s.x, h = s.y;
  Vector2 ref = ReferenceResolution();
  float rw = ref.x, rh = ref.y;
  // Guards the divisions below. This return and the one for a missing GameArea also skip the
  // OnViewSizeChange event.
  if (w <= 0 || h <= 0 || rw <= 0 || rh <= 0) return;
  if (CanvasScale) CanvasScale->referenceResolution = ref;

  Vector2 tall = Tall();
  float scale;
  Vector2 scaled, game;
  // A screen steeper than the reference is matched by width. With a reference of 1080 by 1920 and
  // a screen of 1440 by 3200, scale is 0.75 and scaled is 1080 by 2400. A Tall of 1080 by 2340
  // then caps the game area at 2340, leaving 30 units free above and below.
  if (h / w > rh / rw) {
    scale = rw / w;
    scaled = {rw, h * scale};
    game = h / w >= tall.y / tall.x ? Vector2{rw, rw * tall.y / tall.x} : scaled;
  } else {
    // Otherwise the height is matched: 1536 by 2048 gives scale 0.9375 and a game area of 1440 by
    // 1920, the full screen.
    scale = rh / h;
    scaled = {w * scale, rh};
    game = scaled;
  }
  GameArea->SetSizeDelta(game);

  if (auto* skin = dynamic_cast<ISkinListener*>(skinListener.get())) {
    if (runtime::RectTransform* obj = skin->skinObj()) {
      Vector2 size = obj->sizeDelta();
      Vector3 pos = obj->localPosition();
      if (AdaptorManager::IsLandscape()) {
        obj->SetSizeDelta({size.x, 2 * game.x});
        // With a centred pivot, this puts the skin's top edge at the top of the screen. For game.x
        // 2000 and scaled.y 1080, the height is 4000 and y is -1460, so the top lies at -1460 +
        // 2000 = 540, half the screen height.
        obj->SetLocalPosition({pos.x, scaled.y / 2 - game.x, pos.z});
      } else {
        obj->SetSizeDelta({size.x, scaled.y});
        obj->SetLocalPosition({pos.x, 0, pos.z});
      }
    }
  }

  if (SafeArea) {
    Rect gameRect(-game.x / 2, -game.y / 2, game.x, game.y);
    Rect r = GetSafeAreaRect(scale, gameRect);
    Vector2 c = r.center();
    Vector3 p = SafeArea->localPosition();
    // An empty safe area (a broken report) leaves the last fit as it was.
    if (r.width > 0 && r.height > 0) SafeArea->SetLocalPosition({c.x, c.y, p.z});
    if (r.width >= rw && r.height >= rh) {
      // The scale is reset because an earlier fit may have shrunk the area.
      SafeArea->SetLocalScale({1, 1, 1});
      SafeArea->SetSizeDelta(r.size());
    } else if (r.width > 0 && r.height > 0) {
      // Keep at least the reference size inside, shrunk uniformly.
      float kx = r.width / rw, ky = r.height / rh;
      if (kx < ky) {
        SafeArea->SetLocalScale({kx, kx, 1});
        SafeArea->SetSizeDelta({rw, r.height / kx});
      } else {
        // Dividing the size by the factor cancels the scale on screen. For r of 1080 by 1800 and a
        // reference of 1080 by 1920, ky is 0.9375 and the size becomes 1152 by 1920, which still
        // covers 1080 by 1800.
        SafeArea->SetLocalScale({ky, ky, 1});
        SafeArea->SetSizeDelta({r.width / ky, rh});
      }
    }
  }
  // Recorded after the fit. If the new reference resolution alters the canvas later, Update sees
  // the difference and fits once more.
  if (Canvas) lastCanvasSize_ = Canvas->transform().rect().size();
  OnViewSizeChange().Invoke();
}

Rect ScreenFit::GetSafeAreaRect(float scale, const Rect& gameRect) const {
  Rect safe = runtime::Screen::safeArea();
  runtime::Log::Info("SafeArea: " + RectText(safe));
  // Without BottomMargin, the strip below the safe area is given back while the top edge stays
  // put: y 60 and height 2200 become y 0 and height 2260.
  if (!BottomMargin && safe.y > 0) {
    safe.height += safe.y;
    safe.y = 0;
  }
  Vector2 screen = GetMainGameViewSize();
  // Moves the origin from the screen's corner to its centre, then converts pixels to canvas units.
  // On a 1440 by 3200 screen with scale 0.75, the corner (0, 0) becomes (-540, -1200).
  Vector2 pos = (safe.min() - screen / 2) * scale;
  Rect r(pos.x, pos.y, safe.width * scale, safe.height * scale);
  // An empty result tells Resize to leave the safe area as it was.
  if (!r.Overlaps(gameRect)) return {};
  float x0 = std::max(r.xMin(), gameRect.xMin()), y0 = std::max(r.yMin(), gameRect.yMin());
  float x1 = std::min(r.xMax(), gameRect.xMax()), y1 = std::min(r.yMax(), gameRect.yMax());
  return Rect::MinMax(x0, y0, x1, y1);
}

ScreenFit* ScreenFit::Install(runtime::GameObject& canvasRoot, UIStack* stack,
                              runtime::Color backdrop) {
  using runtime::GameObject;
  // Behind the game area: fills the screen whatever its shape.
  GameObject* back = GameObject::Create("Backdrop", &canvasRoot);
  back->transform().SetAnchorMin({0, 0});
  back->transform().SetAnchorMax({1, 1});
  back->transform().SetSizeDelta({0, 0});
  auto* image = back->AddComponent<runtime::Image>();
  image->SetColor(backdrop);
  image->SetRaycastTarget(false);
  // Both centred on the canvas, so that the safe area's place, counted from
  // the screen centre, is its local position.
  GameObject* game = GameObject::Create("GameArea", &canvasRoot);
  GameObject* safe = GameObject::Create("SafeArea", game);
  back->transform().SetSiblingIndex(0);
  game->transform().SetSiblingIndex(1);
  auto* fit = canvasRoot.AddComponent<ScreenFit>();
  fit->Canvas = runtime::Ref<runtime::Canvas>(canvasRoot.GetComponent<runtime::Canvas>());
  fit->GameArea = runtime::Ref<runtime::RectTransform>(&game->transform());
  fit->SafeArea = runtime::Ref<runtime::RectTransform>(&safe->transform());
  Vector2 ref = fit->ReferenceResolution();
  // Starting sizes, in effect until the first Resize replaces them.
  game->transform().SetSizeDelta(ref);
  safe->transform().SetSizeDelta(ref);
  // Makes the safe area the stack's group parent; stack may be null.
  if (stack) stack->GroupParent = runtime::Ref<GameObject>(safe);
  return fit;
}

void ScreenFit::Fields(runtime::FieldVisitor& v) {
  Component::Fields(v);
  v.Reference("Canvas", runtime::SlotFor(Canvas));
  v.Vec2("LandscapeTall", LandscapeResolution.Tall);
  v.Vec2("LandscapeWide", LandscapeResolution.Wide);
  v.Vec2("LandscapeReferenceResolution", LandscapeResolution.ReferenceResolution);
  v.Vec2("PortraitTall", PortraitResolution.Tall);
  v.Vec2("PortraitWide", PortraitResolution.Wide);
  v.Vec2("PortraitReferenceResolution", PortraitResolution.ReferenceResolution);
  v.Bool("BottomMargin", BottomMargin);
  v.Reference("GameArea", runtime::SlotFor(GameArea));
  v.Reference("SafeArea", runtime::SlotFor(SafeArea));
}

void ScreenFit::RemapRefs(const runtime::CloneMap& m) {
  ComponentOf::RemapRefs(m);
  // skinListener is found in Awake and has no entry in Fields, so it is remapped here for a clone.
  m.Remap(skinListener);
}

void RegisterScreenFitComponents() { runtime::ComponentRegistry::Register<ScreenFit>(); }

}  // namespace xq::framework
