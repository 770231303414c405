/*
 * Opens the rank dialog on canned ranks, once for each tab. Open creates the Sample, installs its
 * network and sets the model and sign-in hooks before it shows the dialog; Close pops the dialog,
 * clears the hooks and frees the Sample last. The hooks are static and shared, so the two pictures
 * cannot be open together.
 */
#include "EndGameRankShots.h"

#include <memory>
#include <string>

#include "core/links/INetworkReq.h"
#include "framework/rpc/RPCReq.h"
#include "framework/rpc/RPCRouter.h"
#include "framework/ui/UIMod.h"
#include "game/daily/EndGameRankDialog.h"
#include "game/endgame/EndGameModel.h"
#include "json/JToken.h"

namespace xq::gallery {

namespace {

// Answers the rank requests with sample ranks at once.
class SampleRanks final : public core::INetworkReq {
 public:
  void Req(const std::string& action, json::JObjectPtr param, bool, OnDone onDone, bool,
           bool) override {
    json::JTokenPtr ret;
    if (action == "EndGame.GetTotalRank") {
      // The player's own index, 7, lies outside the four rows listed. The first row alone is
      // marked as liked, and the last has zero wins and zero likes.
      ret = json::JToken::Parse(R"({"me": {"index": 7, "maxEndGameWin": 2, "endGameLike": 3},
        "list": [
          {"id": 501, "name": "棋圣", "avatar": 3, "index": 1, "maxEndGameWin": 21, "liked": true,
           "endGameLike": 58},
          {"id": 502, "name": "小卒过河", "avatar": 5, "index": 2, "maxEndGameWin": 14,
           "endGameLike": 31},
          {"id": 503, "name": "马后炮", "avatar": 7, "index": 3, "maxEndGameWin": 9,
           "endGameLike": 12},
          {"id": 504, "name": "RiverBank", "avatar": 9, "index": 4, "maxEndGameWin": 0,
           "endGameLike": 0}]})");
    } else if (action == "EndGame.GetDayRank") {
      // The two days are 86400 seconds apart, newest first. In the first, "my" repeats index 2 and
      // time 123456789 from the row of ID 900; in the second it is empty and that ID has no row.
      ret = json::JToken::Parse(R"([
        {"day": 1767225600, "list": [
          {"id": 501, "name": "棋圣", "avatar": 3, "index": 1, "time": 95000000, "finish": true},
          {"id": 900, "name": "楚河汉界", "avatar": 6, "index": 2, "time": 123456789,
           "finish": true}],
         "my": {"index": 2, "time": 123456789, "finish": true}},
        {"day": 1767139200, "list": [
          {"id": 502, "name": "小卒过河", "avatar": 5, "index": 1, "time": 140000000,
           "finish": true}],
         "my": {}}])");
    }
    std::optional<std::string> error;
    if (!ret) error = "no sample";
    onDone(framework::RPCResp(framework::RPCReq::Make(1, action, std::move(param)), error, ret,
                              nullptr));
  }
  framework::RPCRouter& Router() override { return router_; }

 private:
  framework::RPCRouter router_;
};

struct Sample {
  SampleRanks network;
  game::EndGameModel model;
};
std::unique_ptr<Sample>& Current() {
  static std::unique_ptr<Sample> sample;
  return sample;
}

void Open(int tab) {
  Current() = std::make_unique<Sample>();
  core::INetworkReq::Install(&Current()->network);
  game::TotalRankItem::Model = [] { return &Current()->model; };
  game::TotalRankItem::SignedInId = [] { return 900; };
  // ID, name and avatar match the player's row in the first day's list, so change them together.
  game::EndGameVo::SignedIn = [] {
    core::PlayerInfo me;
    me.ID = 900;
    me.Name = "楚河汉界";
    me.Avatar = json::JToken::Create(6);
    return me;
  };
  game::EndGameRankDialog::Register();
  game::EndGameRankDialog::Show();
  framework::UIGroup* group = game::EndGameRankDialog::Group.get();
  // The total rank keeps the dialog as it opens; the day rank goes on to switch on the second tab
  // button, once it is known to exist.
  if (!group || tab != game::EndGameRankDialog::kDayRank) return;
  for (const auto& it : group->items)
    if (auto* d = it.Instance ? it.Instance->GetComponent<game::EndGameRankDialog>() : nullptr)
      if (d->tabBtns.size() > 1 && d->tabBtns[1]) d->tabBtns[1]->SetActive(true);
}

void Close() {
  if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
  // The installed pointer and the model hook both lead into the sample, so they are cleared before
  // the reset below.
  core::INetworkReq::Install(nullptr);
  game::TotalRankItem::Model = nullptr;
  game::TotalRankItem::SignedInId = nullptr;
  game::EndGameVo::SignedIn = nullptr;
  Current().reset();
}

}  // namespace

std::vector<BoardPartShot> EndGameRankShots() {
  return {
      {"EndGameRankDialogTotal", [](bool) { Open(game::EndGameRankDialog::kTotalRank); }, Close},
      {"EndGameRankDialogDay", [](bool) { Open(game::EndGameRankDialog::kDayRank); }, Close},
  };
}

}  // namespace xq::gallery
