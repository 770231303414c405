// The endgame actions the game server serves by itself: the unlock of a
// puzzle chapter (paid in coins, kept in the player's progress) and the
// daily puzzle's query, attempts, results, purchases, ranks and likes (the
// state lives in EndGameWorld).

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "gameserver/EndGameWorld.h"
#include "gameserver/GameServer.h"

namespace xq::gameserver {
using json::JArray;
using json::JObject;

namespace {

constexpr int kCoin = 10;
// Coins an unlock costs; chapter 1 is always open.
constexpr int kUnlockCost = EndGameRules::UnlockChapterCost;
// Chapter numbers this server accepts.
constexpr int kMaxChapter = 99;

struct DailyPuzzle {
  const char* fen;
  std::array<const char*, 5> moves;  // move texts, ending at the first null
};

// Forced mates for red; the puzzle of a day goes round this list.
constexpr DailyPuzzle kPuzzles[] = {
    {"3aka3/9/9/1N7/9/8R/9/9/9/3K5 w", {"13-21", "40-41", "85-81"}},
    {"4k4/4a4/9/4P4/9/9/8R/9/9/3K5 w", {"86-80", "41-50", "43-42"}},
    {"3k1a3/4a4/2P6/9/2N6/C8/9/9/9/5K3 w", {"59-49", "30-40", "24-32", "40-30", "05-35"}},
};

JObjectPtr CoinJson(const Player& p) {
  JObjectPtr o = JObject::New();
  o->Add("id", kCoin);
  o->Add("amount", p.coins);
  o->Add("validTime", int64_t{-1});
  return o;
}

// {"FEN": ..., "moveList": [{"v": ...}, ...]} as text, as the query sends it.
std::string ChessboardText(const DailyPuzzle& puzzle) {
  JObjectPtr board = JObject::New();
  board->Add("FEN", puzzle.fen);
  json::JArrayPtr moves = JArray::New();
  for (const char* text : puzzle.moves) {
    if (!text) break;
    JObjectPtr move = JObject::New();
    move->Add("v", text);
    moves->Append(move);
  }
  board->Put("moveList", moves);
  return board->ToString();
}

}  // namespace

std::map<std::string, Handler> EndGameActions() {
  auto world = std::make_shared<EndGameWorld>();
  world->SeedSamples();
  return EndGameActions(std::move(world));
}

std::map<std::string, Handler> EndGameActions(std::shared_ptr<EndGameWorld> world) {
  std::map<std::string, Handler> a;

  // A locked chapter is unlocked for its cost; an open one costs nothing.
  // The reply holds the player's new item amounts.
  a["User.UnlockEndGameChapter"] = [](const Call& call, Session& s) {
    if (!s.player) return Reply::Error("未登录");
    Player& p = *s.player;
    json::JTokenPtr index = call.param->Item("index");
    const int chapter = index->IsNumber() ? index->OptInt(0) : 0;
    if (chapter < 1 || chapter > kMaxChapter) return Reply::Error("章节无效");
    JObjectPtr progress = JObject::OptParse(p.endGame);
    const std::string key = std::to_string(chapter);
    const bool open = chapter == 1 || progress->Item(key)->OptInt(0) > 0;
    if (!open) {
      if (p.coins < kUnlockCost) return Reply::Error("金币不足");
      p.coins -= kUnlockCost;
      progress->Add(key, 1);
      p.endGame = progress->ToString();
    }
    JObjectPtr r = JObject::New();
    r->Put(std::to_string(kCoin), CoinJson(p));
    return Reply::Ok(r);
  };

  // The daily puzzle with the player's attempts and the day's real counts.
  a["EndGame.Query"] = [world](const Call&, Session& s) {
    if (!s.player) return Reply::Error("未登录");
    JTokenPtr r = world->Query(*s.player);
    const int day = r->Item("day")->AsInt();
    r->AsObject()->Add("chessboard", ChessboardText(kPuzzles[day % std::size(kPuzzles)]));
    return Reply::Ok(r);
  };
  // An attempt at today's puzzle: used unless VIP, refused with none left;
  // answers the day's fastest.
  a["EndGame.StartGame"] = [world](const Call& call, Session& s) {
    if (!s.player) return Reply::Error("未登录");
    return world->StartGame(*s.player, *call.param->Item("day"));
  };
  // The pass of a started attempt: the best time is kept, a first pass of
  // the day is rewarded.
  a["EndGame.Success"] = [world](const Call& call, Session& s) {
    if (!s.player) return Reply::Error("未登录");
    return world->Success(*s.player, *call.param->Item("day"), *call.param->Item("time"));
  };
  a["EndGame.Fail"] = [world](const Call& call, Session& s) {
    if (!s.player) return Reply::Error("未登录");
    return world->Fail(*s.player, *call.param->Item("day"));
  };
  // More attempts for today, paid in coins.
  a["EndGame.BuyTicket"] = [world](const Call&, Session& s) {
    if (!s.player) return Reply::Error("未登录");
    return world->BuyTicket(*s.player);
  };
  a["EndGame.GetDayRank"] = [world](const Call&, Session& s) {
    if (!s.player) return Reply::Error("未登录");
    return Reply::Ok(world->DayRank(*s.player));
  };
  a["EndGame.GetTotalRank"] = [world](const Call&, Session& s) {
    if (!s.player) return Reply::Error("未登录");
    return Reply::Ok(world->TotalRank(*s.player));
  };
  // Likes a player, or takes the like back; answers the new count.
  a["EndGame.Like"] = [world](const Call& call, Session& s) {
    if (!s.player) return Reply::Error("未登录");
    return world->Like(*s.player, *call.param->Item("id"));
  };

  return a;
}

}  // namespace xq::gameserver
