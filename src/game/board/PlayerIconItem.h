#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/links/ClientEvent.h"
#include "core/player/FullPlayerInfo.h"
#include "core/player/PlayerInfo.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Input.h"
#include "runtime/scene/Text.h"

namespace xq::game {

// The player widget of the whole client: name, avatar, avatar ring, rank
// title and online status; a tap opens the player's profile. Outside a game
// board it follows the signed-in player's own changes (frame, name, avatar).
class PlayerIconItem : public runtime::ComponentOf<PlayerIconItem>,
                       public runtime::IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "PlayerIconItem";

  runtime::Ref<runtime::Text> nickname;
  runtime::Ref<runtime::Text> rankName;
  runtime::Ref<runtime::Image> avatar;
  runtime::Ref<runtime::Image> ring;
  runtime::Ref<runtime::Text> statusLabel;
  bool canClick = true;
  bool showMineInfo = false;
  int LimitNum = -1;
  std::shared_ptr<core::PlayerInfo> PlayerInfo;
  bool IsLeave = false;

  PlayerIconItem() = default;
  PlayerIconItem(const PlayerIconItem& o);
  ~PlayerIconItem() override;

  void SetDataBasic(const core::PlayerInfo& player);
  void SetData(const core::PlayerInfo& player);
  void SetDataShowStatus(const core::FullPlayerInfo& player);
  // The name, or its first `limit` UTF-16 units followed by "..." when it has
  // that many or more; a character that does not fit whole is left out.
  static std::string LimitName(const std::string& name, int limit);
  // The rank title: ranked score first, then the casual score, then the
  // season score; empty without any.
  static std::string RankTitle(const core::PlayerInfo& player);

  void OnPointerClick(runtime::PointerEventData&) override { Click(); }
  void Click();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // In-game plates replace the own-profile listening with their own.
  virtual bool FollowsOwnProfile() const { return true; }

 private:
  void OnFrameChanged();
  void OnMineChanged();
  void StopListening(bool both);
  core::ListenerHandle onFrame_ = 0, onMine_ = 0;
};

}  // namespace xq::game
