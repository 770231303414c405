/*
 * Shows the online lobby and two dialogs over it on sample data, with no server behind them. An
 * opener sets the flags of one shared sample network, installs it, and only then registers and
 * shows the lobby, so requests sent while it opens are already answered. The closers step back as
 * many levels as their opener stacked and then uninstall the network.
 */
#include "OnlineLobbyShots.h"

#include <optional>
#include <string>

#include "core/links/INetworkReq.h"
#include "engine/GameEnums.h"
#include "framework/rpc/RPCReq.h"
#include "framework/rpc/RPCRouter.h"
#include "framework/ui/UIMod.h"
#include "game/online/ChooseFieldDialog.h"
#include "game/online/OnlineSelectBoard.h"
#include "json/JToken.h"

namespace xq::gallery {

namespace {

// Answers the lobby's requests at once: player counts and a live list of
// three desks, or an empty one.
class SampleLobby final : public core::INetworkReq {
 public:
  bool zh = true;
  bool empty = false;

  // Calls onDone before returning, so the caller has its answer within the request itself. An
  // action without a sample leaves ret null and is answered with an error, not with silence.
  void Req(const std::string& action, json::JObjectPtr param, bool, OnDone onDone, bool,
           bool) override {
    json::JTokenPtr ret;
    if (action == "Desk.GetPlayerCount") {
      ret = json::JToken::Parse(R"({"1":12,"2":35,"3":58,"4":21})");
    } else if (action == "Desk.GetList") {
      // The empty list is an array without rows, not a null, so it goes out as a success.
      ret = empty ? json::JToken::Parse("[]") : Rows();
    }
    std::optional<std::string> error;
    if (!ret) error = "no sample";
    onDone(framework::RPCResp(framework::RPCReq::Make(1, action, std::move(param)), error, ret,
                              nullptr));
  }
  framework::RPCRouter& Router() override { return router_; }

 private:
  json::JTokenPtr Rows() const {
    const char* zhNames[] = {"棋圣", "小卒过河", "马后炮", "楚河汉界", "江东客", "铁车"};
    const char* enNames[] = {"Sage",      "Little Pawn", "Horse Cannon",
                             "RiverBank", "East River",  "Iron Rook"};
    auto list = json::JArray::New();
    // Each row takes two neighbouring names: i = 1 uses names 2 and 3, with player ids 702 and 703
    // and avatars 3 and 4. Three rows use up the six names, so a fourth row would need two more in
    // both arrays.
    for (int i = 0; i < 3; i++) {
      auto row = json::JObject::New();
      row->Add("id", 9001 + i);
      row->Add("mode", 2 + i);
      row->Add("watcher", 3 * i + 1);
      row->Add("steps", 12 + 17 * i);
      row->Add("playTime", 95 + 240 * i);
      auto players = json::JArray::New();
      for (int side = 0; side < 2; side++) {
        auto p = json::JObject::New();
        p->Add("id", 700 + 2 * i + side);
        p->Add("name", zh ? zhNames[2 * i + side] : enNames[2 * i + side]);
        p->Add("avatar", 1 + 2 * i + side);
        players->Add(p);
      }
      row->Put("players", players);
      list->Add(row);
    }
    return list;
  }
  framework::RPCRouter router_;
};

SampleLobby& Network() {
  // Static because the installed pointer must stay valid after the opener returns.
  static SampleLobby network;
  return network;
}

game::OnlineSelectBoard* Lobby(bool zh, bool empty = false) {
  // Both flags are written on every opening, or the shared network would keep those of the
  // previous picture.
  Network().zh = zh;
  Network().empty = empty;
  core::INetworkReq::Install(&Network());
  game::OnlineSelectBoard::Register();
  game::OnlineSelectBoard::Show();
  return game::OnlineSelectBoard::Ins();
}

void Watch(bool zh, bool empty, bool filter) {
  game::OnlineSelectBoard* lobby = Lobby(zh, empty);
  if (!lobby || !lobby->watchBtn) return;
  lobby->watchBtn->SetActive(true);
  // The filter belongs to the watch tab, so that tab is turned on first.
  if (filter) lobby->OnSearchNodeClick();
}

void Back(int times) {
  for (int i = 0; i < times; i++)
    if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
  // The network goes last, so it is still there while the screens close.
  core::INetworkReq::Install(nullptr);
}

}  // namespace

std::vector<BoardPartShot> OnlineLobbyShots() {
  return {
      {"OnlineLobbyMatch", [](bool zh) { Lobby(zh); }, [] { Back(1); }},
      {"OnlineLobbyWatch", [](bool zh) { Watch(zh, false, false); }, [] { Back(1); }},
      {"OnlineLobbyFilter", [](bool zh) { Watch(zh, false, true); }, [] { Back(1); }},
      {"OnlineLobbyEmptyList", [](bool zh) { Watch(zh, true, false); }, [] { Back(1); }},
      {"ChooseFieldDialog",
       [](bool zh) {
         Lobby(zh);
         game::ChooseFieldDialog::Show(engine::OnlineGameMode::Normal10);
       },
       [] { Back(2); }},
      {"CoinNotEnoughDialog",
       [](bool zh) {
         // Stacks three levels, the lobby and two dialogs, which is why the closer steps back
         // three times.
         Lobby(zh);
         game::ChooseFieldDialog::Show(engine::OnlineGameMode::Normal10);
         game::CoinNotEnoughDialog::Show(engine::OnlineGameMode::Normal10);
       },
       [] { Back(3); }},
  };
}

}  // namespace xq::gallery
