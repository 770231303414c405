#pragma once

#include <any>
#include <array>
#include <memory>

#include "core/links/ClientEvent.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/Text.h"
#include "shop/events/AvatarFrameModel.h"

namespace xq::shop {

// One cell of the avatar picker's frame list: the ring, its state text (the
// "{0}:{1}:{2}" countdown of a timed frame, not owned, or permanent) and the
// mark of the selected frame. A tap selects the frame in every cell; a timed
// frame that runs out turns to not owned and fires AvatarFrame_RefreshEvent.
class AvatarFraneItem final
    : public runtime::ComponentOf<AvatarFraneItem, runtime::SimpleCellView> {
 public:
  static constexpr const char* kTypeName = "AvatarFraneItem";

  runtime::Ref<runtime::Image> ring;
  // By AvatarFrameStateType: 0 the countdown, 1 not owned, 2 permanent.
  std::array<runtime::Ref<runtime::Text>, 3> timeTexts;
  runtime::Ref<runtime::GameObject> userObj;
  bool _isUser = false;
  std::shared_ptr<AvatarFrameData> _data;
  int _type = static_cast<int>(AvatarFrameStateType::Node);

  AvatarFraneItem() = default;
  AvatarFraneItem(const AvatarFraneItem& o) : ComponentOf(o) {}
  ~AvatarFraneItem() override;

  // A row that is no frame keeps what the cell showed.
  void UpdateCell(runtime::SimpleScroller& holder, const std::any& row) override;
  // Shows the frame of the row (what UpdateCell does, for lists of their own).
  void Bind(const std::shared_ptr<AvatarFrameData>& data);
  void SetData();
  void OnClick();
  // The listener of AvatarFrame_OnClickEvent.
  void r(const core::ClientEvent& evt, const core::EventArgs& args);
  // One tick of the countdown.
  void OnTimeClick();
  bool CountingDown() const { return countdown_ != 0; }

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void stopCountdown();
  core::ListenerHandle onClick_ = 0;
  runtime::TimerId countdown_ = 0;
};

}  // namespace xq::shop
