#pragma once

#include "runtime/scene/Canvas.h"
#include "runtime/scene/DrawList.h"
#include "runtime/scene/Event.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Math.h"

namespace xq::framework {

class UIStack;

// The aspect limits and reference size of one screen shape. Aspects are
// width : height.
struct AdaptorResolution {
  runtime::Vector2 Tall;                 // the tallest allowed aspect
  runtime::Vector2 Wide;                 // the widest aspect
  runtime::Vector2 ReferenceResolution;  // the canvas reference size
};

// What the screen fit needs of the board-skin backdrop under the root
// canvas: the backdrop rectangle in use and an event raised after each swap.
// The skins module's listener implements it.
class ISkinListener {
 public:
  virtual ~ISkinListener() = default;
  virtual runtime::RectTransform* skinObj() const = 0;
  virtual runtime::Event<>& OnChange() = 0;
};

// Fits the root canvas to the device screen: the reference resolution of
// the current shape, the game area (clamped to the tallest allowed aspect),
// the board-skin backdrop and a safe area that avoids notches and bars. It
// fits first once the platform reports a safe area, then again whenever the
// canvas rectangle changes or the skin is swapped.
class ScreenFit final : public runtime::ComponentOf<ScreenFit> {
 public:
  static constexpr const char* kTypeName = "ScreenFit";
  static constexpr const char* kBadRates = "ScreenFit: Tall rate < Wide rate!";

  // Raised with no arguments after every fit.
  static runtime::Event<>& OnViewSizeChange();
  // The active instance, or null.
  static ScreenFit* Ins();

  runtime::Ref<runtime::Canvas> Canvas;
  AdaptorResolution LandscapeResolution{{4, 3}, {21, 9}, {1920, 1080}};
  AdaptorResolution PortraitResolution{{9, 19.5f}, {3, 4}, {720, 1280}};
  bool BottomMargin = true;
  runtime::Ref<runtime::RectTransform> GameArea;
  runtime::Ref<runtime::RectTransform> SafeArea;
  runtime::Vector2 lastSize;
  bool fited = false;

  // The values of the current shape.
  runtime::Vector2 Tall() const;
  runtime::Vector2 Wide() const;
  runtime::Vector2 ReferenceResolution() const;

  // The screen size in pixels.
  static runtime::Vector2 GetMainGameViewSize();
  // Whether the first fit may run.
  bool Check();
  void Resize();
  // The platform's safe area in canvas units around the screen centre,
  // intersected with gameRect (the zero rectangle when they do not overlap).
  runtime::Rect GetSafeAreaRect(float scale, const runtime::Rect& gameRect) const;

  // Builds the fit on a root canvas (which has its canvas scaler): a
  // backdrop of that colour filling the whole canvas, the game area centred
  // on it with the safe area inside (both below what the canvas already
  // holds), and the fit itself. The stack, when
  // given, makes its screens in the safe area. Returns the fit.
  static ScreenFit* Install(runtime::GameObject& canvasRoot, UIStack* stack,
                            runtime::Color backdrop);

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  runtime::Ref<runtime::CanvasScaler> CanvasScale;
  runtime::Ref<runtime::Component> skinListener;
  runtime::Vector2 lastCanvasSize_;
  bool dimensionsDirty_ = false;
  bool badRatesLogged_ = false;
};

void RegisterScreenFitComponents();

}  // namespace xq::framework
