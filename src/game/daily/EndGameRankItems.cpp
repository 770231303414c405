/*
 * Draws the rows of both rankings and sends likes. RankCrown is a plain part of each row, not a
 * component, so the row has to forward Fields and RemapRefs to it. A day row is filled once from
 * an entry, through SetData or SetMyData. A total row keeps its entry in info and redraws from
 * that, so changes go into info first and Redraw follows. The two free functions at the top supply
 * the player and module when no override is set.
 */
#include "game/daily/EndGameRankItems.h"

#include <cstdio>
#include <utility>

#include "core/client/Client.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "game/board/AvatarManager.h"
#include "game/endgame/EndGameModel.h"
#include "runtime/core/Log.h"
#include "runtime/scene/CloneMap.h"

namespace xq::game {

using framework::LocalizedUtil;

int SignedInPlayerId() {
  core::Client* client = core::Client::Ins();
  // Checks each link before following it; 0 stands for nobody signed in.
  if (!client || !client->Player || !client->Player->Me()) return 0;
  return client->Player->Me()->ID;
}

EndGameModel* ClientEndGame() {
  core::Client* client = core::Client::Ins();
  // The cast also yields null when the client has no endgame module or one of another type, so
  // callers need just one null check.
  return client ? dynamic_cast<EndGameModel*>(client->EndGame) : nullptr;
}

// --- place marks

void RankCrown::Show(int rank) {
  // Rank 2 shows the crown with spriteFrames[1]; rank 7 shows notCrownNode with "7"; rank 0 shows
  // notCrownNode and noRank. Each part is switched both on and off, so a row can be drawn again
  // with another rank.
  const bool ranked = rank > 0;
  if (noRank) noRank->SetActive(!ranked);
  if (crown) crown->gameObject().SetActive(ranked && rank < 4);
  if (notCrownNode) notCrownNode->SetActive(!ranked || rank > 3);
  if (rankNumLabel) {
    rankNumLabel->gameObject().SetActive(ranked && rank > 3);
    if (ranked && rank > 3) rankNumLabel->SetText(std::to_string(rank));
  }
  // Ranks count from 1 and the list from 0. With too few names the crown stays visible and keeps
  // the sprite it had.
  if (ranked && rank < 4 && crown && static_cast<size_t>(rank) <= spriteFrames.size())
    crown->SetSprite(crownAtlas, spriteFrames[static_cast<size_t>(rank) - 1]);
}

void RankCrown::Fields(runtime::FieldVisitor& v) {
  // These names are visited alongside the owning row's own, so neither may reuse a name of the
  // other.
  v.Strings("spriteFrames", spriteFrames);
  v.String("crownAtlas", crownAtlas);
  v.Reference("crown", runtime::SlotFor(crown));
  v.Reference("notCrownNode", runtime::SlotFor(notCrownNode));
  v.Reference("rankNumLabel", runtime::SlotFor(rankNumLabel));
  v.Reference("noRank", runtime::SlotFor(noRank));
}

void RankCrown::RemapRefs(const runtime::CloneMap& m) {
  m.Remap(crown);
  m.Remap(notCrownNode);
  m.Remap(rankNumLabel);
  m.Remap(noRank);
}

// --- the day rank's row

std::string TimeRankItem::TimeText(int64_t spendTime) {
  // Computed in single precision, as the shown figure always was.
  const float seconds = static_cast<float>(spendTime) / 10000.0f / 1000.0f;
  // The two divisions turn ticks into milliseconds and then seconds: 123,456,789 ticks become
  // about 12.346 and print as "12.35". Even the largest int64_t gives about 16 characters, which
  // fits the buffer.
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(seconds));
  return text;
}

std::string TimeRankItem::RankedRecord(const TimeRankPlayerInfo& entry) const {
  const std::string time = TimeText(entry.SpendTime);
  // First place has a text of its own that takes both name and time; other places put the name and
  // a comma before the translated time.
  if (entry.Rank == 1)
    return LocalizedUtil::t("TimeRankItem_Champion_Tip", {entry.PlayerInfo.Name, time});
  return entry.PlayerInfo.Name + "," + LocalizedUtil::t("TimeRankItem_Sec", {time});
}

void TimeRankItem::ShowPlayer(const TimeRankPlayerInfo& entry) {
  if (player) player->SetData(entry.PlayerInfo);
}

void TimeRankItem::SetData(const TimeRankPlayerInfo& entry) {
  ShowPlayer(entry);
  // A rank of 0 or less means not passed here, and the mark is forced to 0 whatever the negative
  // value.
  if (entry.Rank <= 0) {
    if (record) record->SetText(LocalizedUtil::t("TimeRankItem_NotPass"));
    marks.Show(0);
  } else {
    if (record) record->SetText(RankedRecord(entry));
    marks.Show(entry.Rank);
  }
  if (avatar) AvatarManager::SetAvatarForImage(avatar.get(), entry.PlayerInfo.Avatar, {}, false);
}

void TimeRankItem::SetMyData(const TimeRankPlayerInfo& entry) {
  ShowPlayer(entry);
  // The own row goes by Finish instead of the rank, so a finished entry shows its time even if its
  // rank is 0.
  if (entry.Finish) {
    if (record) record->SetText(RankedRecord(entry));
    marks.Show(entry.Rank);
  } else {
    if (record) record->SetText(entry.PlayerInfo.Name + LocalizedUtil::t("TimeRankItem_NotPass"));
    marks.Show(0);
  }
  // SetData never puts the ordinary background back, so a row filled here should not be reused for
  // another player.
  if (bg) bg->SetSprite(runtime::SpriteSheetLibrary::GetSprite(kOwnAtlas, kOwnSprite));
  if (avatar) AvatarManager::SetAvatarForImage(avatar.get(), entry.PlayerInfo.Avatar, {}, false);
}

void TimeRankItem::OnClick() {
  if (player) player->Click();
}

void TimeRankItem::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  marks.Fields(v);
  v.Reference("avatar", runtime::SlotFor(avatar));
  v.Reference("record", runtime::SlotFor(record));
  v.Reference("bg", runtime::SlotFor(bg));
  v.Reference("player", runtime::SlotFor(player));
}

void TimeRankItem::RemapRefs(const runtime::CloneMap& m) {
  marks.RemapRefs(m);
  m.Remap(avatar);
  m.Remap(record);
  m.Remap(bg);
  m.Remap(player);
}

// --- the total rank's row

void TotalRankItem::UpdateCell(runtime::SimpleScroller&, const std::any& row) {
  // The entry is copied, so the row does not depend on the lifetime of the scroller's data.
  if (const auto* entry = std::any_cast<TotalRankPlayerInfo>(&row)) info = *entry;
  Redraw();
}

void TotalRankItem::Show(const TotalRankPlayerInfo& row) {
  info = row;
  Redraw();
}

void TotalRankItem::Redraw() {
  marks.Show(info.Rank);
  if (thumbNum) thumbNum->SetText(std::to_string(info.Likes));
  if (thumb) {
    // The like and liked images serve as sources: thumb borrows the sprite of whichever fits the
    // state.
    runtime::Image* look = info.Liked ? liked.get() : like.get();
    if (look) thumb->SetSprite(look->sprite());
  }
  if (highestRecord) {
    // The parent is switched so that whatever surrounds the number disappears with it; a label
    // without a parent is switched itself. A record of 0 is still shown, a negative one hides the
    // field.
    runtime::RectTransform* parent = highestRecord->gameObject().transform().parent();
    runtime::GameObject& field = parent ? parent->gameObject() : highestRecord->gameObject();
    field.SetActive(info.MaxEndGameWin >= 0);
    if (info.MaxEndGameWin >= 0) highestRecord->SetText(std::to_string(info.MaxEndGameWin));
  }
  if (player) player->SetData(info.PlayerInfo);
}

void TotalRankItem::Awake() {
  ComponentOf::Awake();
  if (likeBtn) likeBtn->onClick.AddListener([this] { Like(); }, Token());
}

void TotalRankItem::OnClick() {
  if (player) player->Click();
}

void TotalRankItem::Like() {
  const int me = SignedInId ? SignedInId() : SignedInPlayerId();
  // Players cannot like themselves; they get a tip and no request is sent.
  if (info.PlayerInfo.ID == me) {
    framework::CommonTip::Show(LocalizedUtil::t("DailyEndGame_Rank_Thumb_Tip"));
    return;
  }
  runtime::Spawn(SendLike(info.PlayerInfo), Token());
}

// The player is taken by value because the coroutine still needs it after co_await, when a
// reference could have gone stale.
runtime::Task<void> TotalRankItem::SendLike(core::PlayerInfo who) {
  EndGameModel* model = Model ? Model() : ClientEndGame();
  if (!model) {
    runtime::Log::Error("[EndGame] no endgame module: the like is not sent");
    co_return;
  }
  const framework::RPCResp resp = co_await model->Proxy().OnLike(who);
  // A refused like leaves info and the drawn row untouched.
  if (!resp.Success()) co_return;
  info.Liked = !info.Liked;
  // The new count is read from the module's list, not worked out here; a player missing from that
  // list keeps the old count.
  for (const TotalRankPlayerInfo& entry : model->Vo().TotalRankInfosList)
    if (entry.PlayerInfo.ID == who.ID) {
      info.Likes = entry.Likes;
      break;
    }
  Redraw();
}

void TotalRankItem::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  marks.Fields(v);
  v.Reference("player", runtime::SlotFor(player));
  v.Reference("highestRecord", runtime::SlotFor(highestRecord));
  v.Reference("thumbNum", runtime::SlotFor(thumbNum));
  v.Reference("thumb", runtime::SlotFor(thumb));
  v.Reference("like", runtime::SlotFor(like));
  v.Reference("liked", runtime::SlotFor(liked));
  v.Reference("likeBtn", runtime::SlotFor(likeBtn));
}

void TotalRankItem::RemapRefs(const runtime::CloneMap& m) {
  // The marks hold references too, so without this call a cloned row would switch the crown and
  // number of its source.
  marks.RemapRefs(m);
  m.Remap(player);
  m.Remap(highestRecord);
  m.Remap(thumbNum);
  m.Remap(thumb);
  m.Remap(like);
  m.Remap(liked);
  m.Remap(likeBtn);
}

}  // namespace xq::game
