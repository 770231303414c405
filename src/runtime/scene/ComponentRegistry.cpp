/*
 * Keeps one table from type name to factory and builds components from it. The table fills itself
 * with the runtime's own widgets the first time a call needs it; Register then adds to it, and Has
 * and Create look names up.
 */
#include "runtime/scene/ComponentRegistry.h"

#include <map>

#include "runtime/scene/Canvas.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Layout.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/ScrollRect.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::runtime {

namespace {
// A function-local static is built on first use, so a Register call made during static
// initialisation elsewhere still finds a ready map.
std::map<std::string, ComponentRegistry::Factory>& Factories() {
  static std::map<std::string, ComponentRegistry::Factory> f = [] {
    std::map<std::string, ComponentRegistry::Factory> m;
    // The pointer argument only lets the compiler deduce T; it is null and must not be
    // dereferenced.
    auto add = [&m]<class T>(T*) { m[T::kTypeName] = [] { return std::make_unique<T>(); }; };
    add(static_cast<Canvas*>(nullptr));
    add(static_cast<CanvasScaler*>(nullptr));
    add(static_cast<CanvasGroup*>(nullptr));
    add(static_cast<Image*>(nullptr));
    add(static_cast<RawImage*>(nullptr));
    add(static_cast<Shape*>(nullptr));
    add(static_cast<Text*>(nullptr));
    add(static_cast<RectMask2D*>(nullptr));
    add(static_cast<LayoutElement*>(nullptr));
    add(static_cast<HorizontalLayoutGroup*>(nullptr));
    add(static_cast<VerticalLayoutGroup*>(nullptr));
    add(static_cast<GridLayoutGroup*>(nullptr));
    add(static_cast<ContentSizeFitter*>(nullptr));
    add(static_cast<Button*>(nullptr));
    add(static_cast<Toggle*>(nullptr));
    add(static_cast<ToggleGroup*>(nullptr));
    add(static_cast<Slider*>(nullptr));
    add(static_cast<Scrollbar*>(nullptr));
    add(static_cast<InputField*>(nullptr));
    add(static_cast<Dropdown*>(nullptr));
    add(static_cast<ScrollRect*>(nullptr));
    add(static_cast<SimpleScroller*>(nullptr));
    add(static_cast<SimpleCellView*>(nullptr));
    return m;
  }();
  return f;
}
}  // namespace

// A name already present gets the new factory, built-in widgets included.
void ComponentRegistry::Register(const std::string& type, Factory make) {
  Factories()[type] = std::move(make);
}
bool ComponentRegistry::Has(const std::string& type) { return Factories().count(type) > 0; }
// Each call runs the factory again, so the caller owns a fresh component.
std::unique_ptr<Component> ComponentRegistry::Create(const std::string& type) {
  auto it = Factories().find(type);
  return it == Factories().end() ? nullptr : it->second();
}

}  // namespace xq::runtime
