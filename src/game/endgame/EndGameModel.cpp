#include "game/endgame/EndGameModel.h"

#include <memory>

#include "board/GameInfo.h"
#include "core/client/Client.h"
#include "core/items/ItemModule.h"
#include "core/player/PlayerModule.h"
#include "game/endgame/EndGameUnlockServer.h"
#include "json/JToken.h"
#include "runtime/core/Log.h"

namespace xq::game {

using runtime::Log;

namespace {

core::PlayerModule* Player() {
  core::Client* client = core::Client::Ins();
  return client ? client->Player : nullptr;
}

}  // namespace

EndGameModel::EndGameModel() {
  auto vo = std::make_unique<EndGameVo>();
  auto proxy = std::make_unique<EndGameProxy>(vo.get());
  auto config = std::make_unique<EndGameConfig>();
  vo_ = vo.get();
  proxy_ = proxy.get();
  config_ = config.get();
  RegisterVPC(std::move(vo), std::move(proxy), std::move(config));
}

EndGameModel::~EndGameModel() {
  if (meRegistered_) board::GameInfo::SetMeSource(nullptr);
}

void EndGameModel::Init(const framework::JsonLiteDB& db, Done done) {
  // The progress lives in the player record, which a login replaces.
  book_.SetProgressSource([]() -> json::JObjectPtr {
    core::PlayerModule* player = Player();
    return player ? player->UnlockedEndGame : nullptr;
  });
  book_.SetUploadProgress([](const json::JObject&) {
    if (core::PlayerModule* player = Player()) player->UploadEndGame();
  });
  book_.SetServer(std::make_shared<EndGameUnlockServer>(proxy_));
  book_.SetApplyItems(&EndGameModel::ApplyItems);
  board::GameInfo::SetMeSource([]() -> board::PlayerInfo {
    core::PlayerModule* player = Player();
    if (!player || !player->Me()) return {};
    return *player->Me();
  });
  meRegistered_ = true;
  BaseModel::Init(db, std::move(done));
}

void EndGameModel::Destroy() {
  BaseModel::Destroy();
  if (meRegistered_) board::GameInfo::SetMeSource(nullptr);
  meRegistered_ = false;
}

void EndGameModel::ApplyItems(const json::JToken& amounts) {
  core::Client* client = core::Client::Ins();
  core::ItemModule* items = client ? client->Item : nullptr;
  if (!items) {
    Log::Error("[EndGame] no item module: item amounts not applied");
    return;
  }
  if (!amounts.IsObject()) {
    Log::Error("[EndGame] item amounts are not an object: " + amounts.ToString());
    return;
  }
  if (amounts["id"]->IsNumber()) {
    items->SetAmount(amounts);
    return;
  }
  for (const json::JTokenPtr& item : *amounts.AsObject()) {
    if (!item->IsObject()) {
      Log::Error("[EndGame] item amount " + item->Name() + " is not an item object, ignored");
      continue;
    }
    items->SetAmount(*item);
  }
}

}  // namespace xq::game
