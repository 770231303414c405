/*
 * Fills a player widget from a player record, keeps its own copy of that record and opens the
 * profile on a tap. SetData and SetDataShowStatus both go through SetDataBasic, which stores the
 * copy that Click and the two event listeners read later. OnEnable registers the listeners unless
 * a subclass declines through FollowsOwnProfile. The frame listener ends with each disable, while
 * the own-profile listener lasts until the widget is destroyed.
 */
#include "game/board/PlayerIconItem.h"

#include "base/TextUtil.h"
#include "core/client/Client.h"
#include "core/client/Defines.h"
#include "core/client/EventManager.h"
#include "core/items/ItemType.h"
#include "core/items/SkinModule.h"
#include "core/network/ConnectDialog.h"
#include "core/player/PlayerModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "game/board/AvatarManager.h"
#include "game/board/BoardLinks.h"
#include "runtime/core/Log.h"
#include "runtime/scene/CloneMap.h"

namespace xq::game {

namespace {

std::shared_ptr<core::MeInfo> Me() {
  core::Client* c = core::Client::Ins();
  return c && c->Player ? c->Player->Me() : nullptr;
}

std::optional<runtime::Sprite> RingSprite(int ringId) {
  core::Client* c = core::Client::Ins();
  if (!c || !c->Skin) return std::nullopt;
  return c->Skin->GetSkinSprite(core::ItemType::RingSkin, ringId);
}

// The UTF-16 length of one code point.
size_t Utf16Units(char32_t c) { return c >= 0x10000 ? 2 : 1; }

}  // namespace

// The copy shares the PlayerInfo record with its source until its next SetDataBasic. The listener
// handles are not copied, so the copy registers its own in OnEnable and never removes those of the
// source.
PlayerIconItem::PlayerIconItem(const PlayerIconItem& o)
    : ComponentOf(o), PlayerInfo(o.PlayerInfo), IsLeave(o.IsLeave) {}

PlayerIconItem::~PlayerIconItem() { StopListening(true); }

std::string PlayerIconItem::LimitName(const std::string& name, int limit) {
  // A negative limit, the default of LimitNum, means no limit; it must return before the casts to
  // size_t below.
  if (limit < 0) return name;
  // Walk code points, counting UTF-16 units as the limit is meant.
  size_t units = 0, pos = 0, cut = std::string::npos;
  // With limit 5, "abcd" comes back unchanged, while "abcde" and "abcdef" both give "abcde...".
  // With limit 2, a letter followed by an emoji of two units is cut before the emoji.
  while (pos < name.size()) {
    size_t next = pos;
    char32_t c = 0;
    size_t width = 1;
    if (base::Utf8Decode(name, next, c)) {
      width = Utf16Units(c);
    } else {
      // Bytes that do not decode count as one unit.
      next = base::Utf8Next(name, pos);
    }
    if (cut == std::string::npos && units + width > static_cast<size_t>(limit)) cut = pos;
    units += width;
    pos = next;
  }
  if (units < static_cast<size_t>(limit)) return name;
  if (cut == std::string::npos) cut = name.size();
  return name.substr(0, cut) + "...";
}

std::string PlayerIconItem::RankTitle(const core::PlayerInfo& player) {
  if (player.RScore) return core::Defines::GetRankNameByScore(*player.RScore);
  if (player.NScore) return core::Defines::GetScoreNameByScore(*player.NScore);
  if (player.SScore) return core::Defines::GetSeasonRankNameByScore(*player.SScore);
  return "";
}

void PlayerIconItem::SetDataBasic(const core::PlayerInfo& player) {
  PlayerInfo = std::make_shared<core::PlayerInfo>(player);
  if (nickname) {
    nickname->SetText(LimitName(player.Name, LimitNum));
    AvatarManager::SetAvatarForImage(avatar.get(), player.Avatar, nullptr, showMineInfo);
    auto me = Me();
    const bool noPicture = avatar && !avatar->sprite().valid();
    // For the signed-in player the live profile wins over the passed record. OnMineChanged relies
    // on this: it passes the old record, yet the new name and avatar appear.
    if (me && (player.ID == me->ID || noPicture)) {
      nickname->SetText(LimitName(me->Name, LimitNum));
      AvatarManager::SetAvatarForImage(avatar.get(), me->Avatar, nullptr, showMineInfo);
    }
  }
  if (ring) {
    ring->transform().SetLocalScale({1.1f, 1.1f, 1});
    // Without a sprite for this ring the image keeps the one it has.
    if (auto sprite = RingSprite(player.Ring)) ring->SetSprite(*sprite);
  }
}

void PlayerIconItem::SetData(const core::PlayerInfo& player) {
  SetDataBasic(player);
  // An empty title is set too, which clears the one of the player shown before.
  if (rankName) rankName->SetText(RankTitle(player));
}

void PlayerIconItem::SetDataShowStatus(const core::FullPlayerInfo& player) {
  SetDataBasic(player);
  if (statusLabel)
    statusLabel->SetText(
        framework::LocalizedUtil::t(player.Status ? "PLAYER_ICON_ITEM_SET_DATA_SHOW_STATUS"
                                                  : "PLAYER_ICON_ITEM_SET_DATA_SHOW_STATUS_1"));
}

void PlayerIconItem::Click() {
  if (!canClick) return;
  auto open = [](const core::PlayerInfo& p) {
    if (const auto& openProfile = BoardLinks::Ins().OpenProfile)
      openProfile(p);
    else
      runtime::Log::Info("[Player] UserInfoDialog.Show " + std::to_string(p.ID));
  };
  if (showMineInfo) {
    // The profile is read when the connect step calls back, not at the tap, and nothing opens if
    // there is none by then.
    auto then = [open] {
      if (auto me = Me()) open(*me);
    };
    if (const auto& openConnect = BoardLinks::Ins().OpenConnect)
      openConnect(then);
    else
      core::ConnectDialog::Show(then);
    return;
  }
  // A negative ID marks an empty seat, which has no profile to open.
  if (PlayerInfo && PlayerInfo->ID >= 0) open(*PlayerInfo);
}

void PlayerIconItem::OnEnable() {
  if (!FollowsOwnProfile()) return;
  if (!onFrame_)
    onFrame_ = core::EventManager::AvatarFrame_ChangeAvatarFrameEvent.Register(
        [this](auto&, auto&) { OnFrameChanged(); }, Token());
  // This handle survives a disable, so the check prevents a second registration when the widget is
  // enabled again.
  if (!onMine_)
    onMine_ = core::PlayerModule::EventMineInfoChanged.Register(
        [this](auto&, auto&) { OnMineChanged(); }, Token());
}

void PlayerIconItem::OnDisable() { StopListening(false); }

void PlayerIconItem::OnDestroy() { StopListening(true); }

void PlayerIconItem::StopListening(bool both) {
  if (onFrame_) core::EventManager::AvatarFrame_ChangeAvatarFrameEvent.Remove(onFrame_);
  onFrame_ = 0;
  if (both && onMine_) core::PlayerModule::EventMineInfoChanged.Remove(onMine_);
  if (both) onMine_ = 0;
}

void PlayerIconItem::OnFrameChanged() {
  auto me = Me();
  if (!PlayerInfo || !me || PlayerInfo->ID != me->ID || !ring || !ring->sprite().valid()) return;
  if (auto sprite = RingSprite(me->Ring)) ring->SetSprite(*sprite);
  // The stored record must follow, or the next OnMineChanged would draw the old ring from it.
  PlayerInfo->Ring = me->Ring;
}

void PlayerIconItem::OnMineChanged() {
  if (!PlayerInfo) return;
  // SetDataBasic replaces PlayerInfo while still reading its argument, so it gets a local copy and
  // not a reference into the record being released.
  const core::PlayerInfo shown = *PlayerInfo;
  SetDataBasic(shown);
}

void PlayerIconItem::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("nickname", runtime::SlotFor(nickname));
  v.Reference("rankName", runtime::SlotFor(rankName));
  v.Reference("avatar", runtime::SlotFor(avatar));
  v.Reference("ring", runtime::SlotFor(ring));
  v.Reference("statusLabel", runtime::SlotFor(statusLabel));
  v.Bool("canClick", canClick);
  v.Bool("showMineInfo", showMineInfo);
  v.Int("LimitNum", LimitNum);
}

}  // namespace xq::game
