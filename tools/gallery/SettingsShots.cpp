/*
 * Opens the settings and profile dialogs, most of them with a bare Show that one step back closes.
 * The city list needs a province chosen first, the history needs a sample network, and the rename
 * dialog needs a link that tells whether the account is new. What an opener installs in shared
 * places is taken out by its closer, after the dialog has been stepped back from.
 */
#include "SettingsShots.h"

#include <string>

#include "core/links/INetworkReq.h"
#include "core/links/StartLinks.h"
#include "core/player/FullPlayerInfo.h"
#include "framework/rpc/RPCReq.h"
#include "framework/rpc/RPCRouter.h"
#include "framework/ui/UIMod.h"
#include "json/JToken.h"
#include "lobby/profile/CDKeyDialog.h"
#include "lobby/profile/ChangeNickDialog.h"
#include "lobby/profile/GuideBtnShow.h"
#include "lobby/profile/HistoryDialog.h"
#include "lobby/profile/InformDialog.h"
#include "lobby/profile/LocationDialog.h"
#include "lobby/settings/ChooseLangDialog.h"
#include "lobby/settings/ReportDialog.h"
#include "lobby/settings/SettingDialog.h"

namespace xq::gallery {

namespace {

// Answers a player's history with three sample games.
class SampleHistory final : public core::INetworkReq {
 public:
  bool zh = true;
  void Req(const std::string& action, json::JObjectPtr param, bool, OnDone onDone, bool,
           bool) override {
    json::JTokenPtr ret;
    // Only the history fetch has a sample; another action leaves ret null and is answered with an
    // error.
    if (action == "Follow.FetchRecord") {
      const std::string a = zh ? "江东客" : "East River";
      const std::string b = zh ? "小卒过河" : "Little Pawn";
      // The games differ on purpose in shape: the null seat is first, second and first again, and
      // the time comes as postTime, as finishTime or not at all. The names are pasted in
      // unescaped, so they must hold no quotes.
      ret = json::JToken::Parse(
          R"([{"id":1,"result":1,"winner":0,"viewCount":12,"postTime":1700000000,"moveList":[1],
               "players":[null,{"id":900002,"name":")" +
          a + R"(","avatar":3}]},
              {"id":2,"result":2,"winner":0,"viewCount":4,"finishTime":1700000000,"moveList":[1],
               "players":[{"id":900003,"name":")" +
          b + R"(","avatar":5},null]},
              {"id":3,"result":4,"winner":1,"viewCount":0,"moveList":[1],
               "players":[null,{"id":900002,"name":")" +
          a + R"(","avatar":3}]}])");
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

void Back() {
  if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
}

void Rename(bool zh, bool newAccount) {
  // Set before Show, so the dialog can ask from the start. The flag is captured by value because
  // the link outlives this call.
  core::StartLinks::Ins().NewAccount = [newAccount] { return newAccount; };
  lobby::ChangeNickDialog::Show(zh ? "楚河汉界" : "RiverBank");
}

void EndRename() {
  Back();
  // Cleared only after the step back, so the link stays in place as long as the dialog is up.
  core::StartLinks::Ins().NewAccount = nullptr;
}

}  // namespace

std::vector<SettingsShot> SettingsShots() {
  return {
      {"LocationProvinces", [](bool) { lobby::LocationDialog::Show(); }, Back},
      {"LocationCities",
       [](bool zh) {
         lobby::LocationDialog::Show();
         if (lobby::LocationDialog* d = lobby::LocationDialog::Open()) {
           // The province is set first because the default city is derived from it, and the tab is
           // switched last, when both are ready. Its name follows the picture's language.
           d->curProvince = {zh ? "广东" : "Guangdong"};
           d->SetDefaultCityByProvince();
           d->tabBtns[1]->SetActive(true);
         }
       },
       Back},
      {"SettingDialog", [](bool) { lobby::SettingDialog::Show(); }, Back},
      {"ChooseLangDialog", [](bool) { lobby::ChooseLangDialog::Show(); }, Back},
      {"IntroDialog",
       [](bool) {
         if (framework::UIMod<>* menu = framework::AppStacks::Menu())
           menu->Overlay(lobby::SettingDialog::IntroNames);
       },
       Back},
      {"InformDialog", [](bool) { lobby::InformDialog::Show(900002); }, Back},
      {"ReportDialog", [](bool) { lobby::ReportDialog::Show(); }, Back},
      {"HistoryDialog",
       [](bool zh) {
         // Static because the network stays installed after the opener returns. The language is
         // therefore set anew on each opening.
         static SampleHistory network;
         network.zh = zh;
         // Installed before Show, so that the dialog's request for the record already finds the
         // sample.
         core::INetworkReq::Install(&network);
         core::FullPlayerInfo viewed(*json::JToken::Parse(
             std::string(R"({"id":900001,"avatar":6,"name":")") + (zh ? "棋圣" : "Sage") + "\"}"));
         lobby::HistoryDialog::Show(viewed);
       },
       [] {
         Back();
         // Uninstalled after the step back, so the dialog never outlives its network.
         core::INetworkReq::Install(nullptr);
       }},
      {"GuideMobileDialog", [](bool) { lobby::GuideMobileDialog::Show(); }, Back},
      {"ChangeNickNew", [](bool zh) { Rename(zh, true); }, EndRename},
      {"ChangeNickOld", [](bool zh) { Rename(zh, false); }, EndRename},
      {"CDKeyDialog", [](bool) { lobby::CDKeyDialog::Show(); }, Back},
  };
}

}  // namespace xq::gallery
