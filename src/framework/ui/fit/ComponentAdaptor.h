#pragma once

#include <any>
#include <memory>
#include <optional>
#include <vector>

#include "framework/ui/ISimpleScroller.h"
#include "framework/ui/RuntimeScrollerView.h"
#include "framework/ui/fit/AdaptConfig.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Layout.h"

namespace xq::framework {

// An element that holds values for both screen shapes. It registers with
// the adaptor manager when it starts (and is applied then) and leaves it
// when it is destroyed.
class ComponentAdaptor : public runtime::Component {
 public:
  virtual void ApplyConfig() = 0;
  // The same as ApplyConfig, for bindings.
  void OnChange() { ApplyConfig(); }

 protected:
  ComponentAdaptor() = default;
  ComponentAdaptor(const ComponentAdaptor&) = default;
  void Start() override;
  void OnDestroy() override;
};

// Portrait and landscape placement of the element's own rectangle.
class RectTransformAdaptor final
    : public runtime::ComponentOf<RectTransformAdaptor, ComponentAdaptor> {
 public:
  static constexpr const char* kTypeName = "RectTransformAdaptor";
  RectTransformAdaptConfig LandscapeConfig;
  RectTransformAdaptConfig PortraitConfig;
  const RectTransformAdaptConfig& CurrentConfig() const;
  void ApplyConfig() override;
  void Fields(runtime::FieldVisitor& v) override;
};

// Portrait and landscape values of the element's grid layout.
class LayoutAdaptor final : public runtime::ComponentOf<LayoutAdaptor, ComponentAdaptor> {
 public:
  static constexpr const char* kTypeName = "LayoutAdaptor";
  LayoutAdaptorConfig LandscapeConfig;
  LayoutAdaptorConfig PortraitConfig;
  const LayoutAdaptorConfig& CurrentConfig() const;
  void ApplyConfig() override;
  void Fields(runtime::FieldVisitor& v) override;

 private:
  runtime::GridLayoutGroup* Grid();
  runtime::Ref<runtime::GridLayoutGroup> component_;
};

// Whether the element takes part in its parent's layout, per shape.
class LayoutElementAdaptor final
    : public runtime::ComponentOf<LayoutElementAdaptor, ComponentAdaptor> {
 public:
  static constexpr const char* kTypeName = "LayoutElementAdaptor";
  std::optional<LayoutElementConfig> LandscapeConfig;
  std::optional<LayoutElementConfig> PortraitConfig;
  const std::optional<LayoutElementConfig>& CurrentConfig() const;
  void ApplyConfig() override;
  void Fields(runtime::FieldVisitor& v) override;

 private:
  runtime::Ref<runtime::LayoutElement> component_;
};

// Decorations of one shape: `edge` is shown exactly in landscape, `bottom`
// exactly in portrait.
class BorderAdaptor final : public runtime::ComponentOf<BorderAdaptor, ComponentAdaptor> {
 public:
  static constexpr const char* kTypeName = "BorderAdaptor";
  runtime::Ref<runtime::GameObject> bottom;
  runtime::Ref<runtime::GameObject> edge;
  void ApplyConfig() override;
  void Fields(runtime::FieldVisitor& v) override;
};

// Two scroll layouts of which the one of the current shape is shown.
class ScrollAdaptor final : public runtime::ComponentOf<ScrollAdaptor, ComponentAdaptor> {
 public:
  static constexpr const char* kTypeName = "ScrollAdaptor";
  runtime::Ref<runtime::GameObject> LandscapeLayout;
  runtime::Ref<runtime::GameObject> PortraitLayout;
  void ApplyConfig() override;
  void Fields(runtime::FieldVisitor& v) override;
};

// Two virtualised lists, one per shape. A turn hands the rows to the list
// of the new shape, so a filled list stays filled.
class SimplerScrollAdaptor final
    : public runtime::ComponentOf<SimplerScrollAdaptor, ComponentAdaptor> {
 public:
  static constexpr const char* kTypeName = "SimplerScrollAdaptor";
  // The runtime's virtualised lists, or components that implement ISimpleScroller.
  runtime::Ref<runtime::Component> Landscape;
  runtime::Ref<runtime::Component> Portrait;
  // The list of the current shape, of either kind; null when it is unset.
  ISimpleScroller* SimpleScroller() const;
  void ApplyConfig() override;
  void Fields(runtime::FieldVisitor& v) override;

 private:
  // Serves a runtime list through the common interface.
  mutable RuntimeScrollerView runtimeView_;
};

// Fits an element to its parent's height once, when it starts: by its scale
// (ScaleObject) or by its size.
class ScaleTools final : public runtime::ComponentOf<ScaleTools> {
 public:
  static constexpr const char* kTypeName = "ScaleTools";
  runtime::Ref<runtime::RectTransform> rect;
  runtime::Ref<runtime::RectTransform> parentRect;
  float scale = 1;
  bool ScaleObject = false;
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Start() override;
};

// Makes the adaptor components known to layout files.
void RegisterAdaptorComponents();

}  // namespace xq::framework
