#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/links/ClientEvent.h"
#include "framework/ui/UIBehaviour.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"
#include "shop/events/AvatarFrameModel.h"

namespace xq::lobby {

class ChangeAvatarDialog;

// One cell of the avatar grid.
class Avatar final : public runtime::ComponentOf<Avatar> {
 public:
  static constexpr const char* kTypeName = "Avatar";
  runtime::Ref<runtime::GameObject> iCheck;
  int avatarId = 0;
  runtime::Ref<runtime::Image> image;

  Avatar() = default;
  Avatar(const Avatar& o) : ComponentOf(o) {}
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

// One cell of the frame list: its ring; a tap selects the frame.
class AvatarFrameItem final : public runtime::ComponentOf<AvatarFrameItem> {
 public:
  static constexpr const char* kTypeName = "AvatarFrameItem";
  runtime::Ref<runtime::Image> ring;
  runtime::Ref<runtime::GameObject> selected;
  int frameId = 0;

  AvatarFrameItem() = default;
  AvatarFrameItem(const AvatarFrameItem& o) : ComponentOf(o), frameId(o.frameId) {}
  void Set(int id);
  void OnClick();
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  core::ListenerHandle onClick_ = 0;
};

// The own avatar and avatar frame: a grid of the built-in avatars to choose
// from, and the frames with their state, to buy or wear.
class ChangeAvatarDialog final
    : public runtime::ComponentOf<ChangeAvatarDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "ChangeAvatarDialog";
  static constexpr const char* kUIName = "UI/ChangeAvatarDialog";
  static constexpr const char* kChangeAction = "User.ChangeAvatar";

  runtime::Ref<runtime::RectTransform> content;
  runtime::Ref<runtime::GameObject> template_;
  runtime::Ref<runtime::GameObject> templates;
  std::array<runtime::Ref<runtime::Button>, 2> tabs;
  std::array<runtime::Ref<runtime::Text>, 4> texts;
  bool inited = false;
  runtime::Ref<Avatar> currentSelect;
  int currentID = 0;
  int index = 0;
  runtime::Ref<runtime::GameObject> framePanel;
  runtime::Ref<runtime::RectTransform> AvaterFrames;
  runtime::Ref<runtime::GameObject> frameTemplate;
  runtime::Ref<runtime::Image> ring;
  runtime::Ref<runtime::Image> avatar;
  runtime::Ref<runtime::Text> NameText, userTime, GetDesc, buyCoin;
  runtime::Ref<runtime::Button> userBtn, buyBtn, confirmBtn, closeBtn;
  std::shared_ptr<shop::AvatarFrameData> _frameData;

  ChangeAvatarDialog() = default;
  ChangeAvatarDialog(const ChangeAvatarDialog& o);

  // Makes the dialog and its cells known to layouts (once).
  static void Register();
  static void Show();
  // The open dialog, or null.
  static ChangeAvatarDialog* Open() { return open_; }

  void OnUIShow(const framework::UIArgs& args) override;
  void OnAvatarClick(Avatar* cell);
  void OnConfirmClick();
  void OnTabClick(bool isOn, const std::string& arg);
  void OnBuyAvatarFrameClick();
  void UserAvatarFrame();
  void SetData();
  void SetAvatarFrameData(int frameId);
  // Frame cells shown in the list, in table order.
  int FrameCellCount() const;

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnUIClose() override;

 private:
  void BuildGrid();
  void StartCountdown();
  void StopCountdown();
  core::ListenerHandle onClick_ = 0, onRefresh_ = 0;
  runtime::TimerId countdown_ = 0;
  static inline ChangeAvatarDialog* open_ = nullptr;
};

}  // namespace xq::lobby
