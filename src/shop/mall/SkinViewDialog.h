#pragma once

#include <string>
#include <vector>

#include "core/items/ItemData.h"
#include "core/links/ClientEvent.h"
#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Widgets.h"
#include "shop/mall/MallRecords.h"

namespace xq::shop {

// The full-size preview of one background, board or piece skin.
class SkinViewDialog final : public runtime::ComponentOf<SkinViewDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "SkinViewDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/SkinViewDialog"};

  runtime::Ref<runtime::GameObject> bgObj, boardObj, pieceObj;
  // The background shows on every Image under bgViewsRoot.
  runtime::Ref<runtime::GameObject> bgViewsRoot;
  runtime::Ref<runtime::Image> boardView, pieceView;
  runtime::Ref<runtime::Text> labTitle;
  // The way back (and the back key).
  runtime::Ref<runtime::Button> btnClose;

  SkinViewDialog();
  SkinViewDialog(const SkinViewDialog& o);

  static void Register();
  // Without a title.
  static void Show(core::ItemType type, int skinId);
  // With the item's name as the title.
  static void Show(const core::ItemData& data);
  static void Show(const SkinData& data);

  // The picture a preview of the kind shows: the atlas path and sprite name.
  static std::pair<std::string, std::string> Picture(core::ItemType type, int skinId);

  void OnUIShowArgs(int type, int skinId, std::string title);
  void OnCloseClick();
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

// Shows its object only while the background skin in use is skinId.
class ShowBySkinId final : public runtime::ComponentOf<ShowBySkinId> {
 public:
  static constexpr const char* kTypeName = "ShowBySkinId";
  int skinId = 0;

  void OnSkinChange();
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  core::ListenerHandle handle_ = 0;
};

}  // namespace xq::shop
