#pragma once

#include "core/links/ClientEvent.h"
#include "runtime/scene/Event.h"
#include "runtime/scene/GameObject.h"

namespace xq::shop {

// Sits on the skin backdrop under the root canvas and keeps it showing the
// player's skin of one kind: at start, after every skin change and when
// asked again (each connect). A change replaces the backdrop with the
// template "Skin/{id}" at the same place and raises OnChange.
class SkinListener final : public runtime::ComponentOf<SkinListener> {
 public:
  static constexpr const char* kTypeName = "SkinListener";

  SkinListener() = default;
  SkinListener(const SkinListener& o);

  // The item kind followed (background skins by default).
  int skinType = 101;
  // The backdrop shown now.
  runtime::Ref<runtime::RectTransform> skinObj;
  runtime::Event<> OnChange;

  void Start() override;
  void OnDestroy() override;
  // Shows the kind's current skin when it is not the one shown.
  void Refresh();
  // The skin id shown, 0 before the first.
  int ShownSkin() const { return shown_; }

  void Fields(runtime::FieldVisitor& v) override;

 private:
  void show(int skinId);

  core::ListenerHandle handle_ = 0;
  core::ListenerHandle connectHandle_ = 0;
  int shown_ = 0;
};

// Lets layouts name the component.
void RegisterSkinListener();

}  // namespace xq::shop
