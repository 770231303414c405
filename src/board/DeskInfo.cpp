/*
 * Builds a desk from server JSON, checking values before they are stored. Any bad member throws
 * out of the constructor, so a desk is either complete or not created; FromJson turns that into a
 * log line and null. Seats and lists are optional and stay unset when their member has another
 * type.
 */
#include "board/DeskInfo.h"

#include "board/CChessRecord.h"
#include "json/JsonException.h"
#include "runtime/core/Log.h"

namespace xq::board {

namespace {

[[noreturn]] void OutOfRange(const char* member, int value) {
  throw json::JInvalidTypeException(std::string(member) +
                                    " out of range: " + std::to_string(value));
}

}  // namespace

DeskInfo::DeskInfo(const json::JToken& json) {
  id = json["id"]->AsInt();
  int st = json["state"]->AsInt();
  // Checked as an int before the cast, so state cannot hold a value outside Prepare to End.
  if (st < static_cast<int>(engine::GameState::Prepare) ||
      st > static_cast<int>(engine::GameState::End)) {
    OutOfRange("state", st);
  }
  state = static_cast<engine::GameState>(st);
  int md = json["mode"]->AsInt();
  if (md < static_cast<int>(engine::OnlineGameMode::Rank) ||
      md > static_cast<int>(engine::OnlineGameMode::StallGame)) {
    OutOfRange("mode", md);
  }
  mode = static_cast<engine::OnlineGameMode>(md);
  watcher = json["watcher"]->AsInt();
  // A seat that is an object but has bad values throws and refuses the whole desk, unlike an
  // absent seat, which stays null.
  if (auto p = json["myPlayer"]; p->IsObject()) myPlayer = std::make_shared<DeskPlayerInfo>(*p);
  if (auto p = json["oppPlayer"]; p->IsObject()) oppPlayer = std::make_shared<DeskPlayerInfo>(*p);
  if (auto list = json["moveList"]; list->IsArray()) {
    std::vector<int> moves;
    for (const auto& item : *list->AsArray()) moves.push_back(item->AsInt());
    // The moves are replayed on a board: each must be a legal move in turn.
    if (std::string reason = CChessRecord::CheckMoves({}, moves); !reason.empty()) {
      throw json::JInvalidTypeException("moveList: " + reason);
    }
    moveList = std::move(moves);
  }
  if (auto list = json["watcherInfo"]; list->IsArray()) {
    for (const auto& item : *list->AsArray()) watcherInfo.emplace_back(*item->AsObject());
  }
  result = static_cast<engine::GameResult>(json["result"]->OptInt(0));
  winner = json["winner"]->OptInt(engine::SIDE_NONE);
  // SIDE_NONE is the lower bound, so the default for an absent winner passes.
  if (winner < engine::SIDE_NONE || winner > engine::SIDE_BLACK) OutOfRange("winner", winner);
  recordID = json["recordID"]->OptInt(0);
}

std::shared_ptr<DeskInfo> DeskInfo::FromJson(const json::JToken& json) {
  try {
    return std::make_shared<DeskInfo>(json);
  } catch (const json::JsonException& e) {
    runtime::Log::Error(std::string("[Desk] desk refused: ") + e.what());
    return nullptr;
  }
}

}  // namespace xq::board
