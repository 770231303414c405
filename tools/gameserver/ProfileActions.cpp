// The profile card's calls: reports of players ("User.Black"), feedback
// ("User.Feedback"), a player's game history ("Follow.FetchRecord") and the
// gift codes ("Redeem.Use"); and the account service's terms and privacy
// pages over HTTP.

#include <algorithm>
#include <optional>
#include <string>

#include "gameserver/GameServer.h"
#include "gameserver/HttpServices.h"
#include "gameserver/PlayerItems.h"
#include "gameserver/ProfileBook.h"
#include "gameserver/RecordBook.h"

namespace xq::gameserver {

using json::JArray;
using json::JArrayPtr;
using json::JObject;
using json::JObjectPtr;

namespace {

// The start position of every desk game.
constexpr const char* kStartFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";
// Granted as time on vipUntil, not as a count: "Redeem.Use" skips AddItemAmount for this id.
constexpr int kVipItem = 31;
constexpr int kUndoCardItem = 20;
constexpr int kRenameCardItem = 22;
// Texts a player may send; a longer one is refused rather than cut.
constexpr size_t kMaxTextBytes = 2000;
// Records one history answer lists.
constexpr size_t kMaxHistory = 50;
// The longest gift code the server looks up.
constexpr size_t kMaxCodeBytes = 64;
// Ten years of 365 days, 315,360,000 seconds. It bounds both what one code may carry and the VIP
// time a player may have left after redeeming.
constexpr int64_t kMaxVipSeconds = int64_t{10} * 365 * 86400;

Reply NeedsLogin() { return Reply::Error("请先登录"); }

// An id without a player still gets a card, with the default name and no scores, so a history
// stays readable when an opponent is not known to the server.
JObjectPtr PlayerCard(GameServer& server, int64_t id, Lang lang) {
  JObjectPtr o = JObject::New();
  o->Add("id", id);
  if (const Player* p = server.PlayerById(id)) {
    o->Add("name", ShownName(*p, lang));
    o->Add("avatar", p->avatar);
    o->Add("rScore", p->rScore);
    o->Add("nScore", p->nScore);
    o->Add("ring", p->ring);
  } else {
    o->Add("name", DefaultName(id, lang));
    o->Add("avatar", 1);
    o->Add("ring", 401);
  }
  return o;
}

// One history record in the records wall's form; the viewed player's own
// entry of "players" is null (the client puts its card there).
JObjectPtr HistoryRecord(GameServer& server, const FinishedGame& g, int64_t viewed, Lang lang) {
  JObjectPtr r = JObject::New();
  r->Add("id", g.recordId);
  r->Add("result", g.result);
  // A negative winner is sent as 0 here, while "Record.ViewRecord" sends the stored value
  // unchanged.
  r->Add("winner", std::max(0, g.winner));
  r->Add("mode", g.mode);
  r->Add("fen", kStartFen);
  JArrayPtr moves = JArray::New();
  for (int m : g.moves) moves->Add(m);
  r->Put("moveList", moves);
  r->Add("viewCount", 0);
  JArrayPtr players = JArray::New();
  for (int64_t id : g.players) {
    if (id == viewed) {
      // The null holds the viewed player's place, so the list keeps the length and seat order of
      // g.players.
      players->Add(json::JNull::New());
    } else {
      players->Add(PlayerCard(server, id, lang));
    }
  }
  r->Put("players", players);
  return r;
}

std::optional<int64_t> WholeInRange(const json::JTokenPtr& v, int64_t lo, int64_t hi) {
  return WholeNumber(v, lo, hi);
}

}  // namespace

// Walks order_ from its end, so the records kept last come first. The limit counts matches, not
// records looked at, so a player with few games costs a walk through the whole book. Copies are
// returned because a record may be dropped once the lock is released.
std::vector<FinishedGame> RecordBook::Of(int64_t playerId, size_t max) const {
  std::lock_guard lock(mutex_);
  std::vector<FinishedGame> out;
  for (auto it = order_.rbegin(); it != order_.rend() && out.size() < max; ++it) {
    // at() relies on Keep, which adds and removes an id in order_ and records_ under the same
    // lock.
    const FinishedGame& g = records_.at(*it);
    if (std::find(g.players.begin(), g.players.end(), playerId) != g.players.end())
      out.push_back(g);
  }
  return out;
}

// In "XQVIP7" the item amount 7 is only what the reply shows; the time itself comes from
// vipSeconds, 7 * 86400 = 604,800. The two have to be changed together.
std::vector<RedeemCode> DevelopmentRedeemCodes() {
  return {
      {"XQCOIN500", {{kCoinItem, 500}}, 0},
      {"XQVIP7", {{kVipItem, 7}}, 7 * 86400},
      {"XQCARDS", {{kRenameCardItem, 1}, {kUndoCardItem, 2}}, 0},
  };
}

// All or nothing: the list is built aside in out and moved to *codes only when every entry passed,
// so a failure leaves the caller's codes as they were. Both pointers may be null. Two entries with
// the same text are both kept, and "Redeem.Use" finds the first.
bool ParseRedeemCodes(const std::string& text, std::vector<RedeemCode>* codes, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  JArrayPtr list = JArray::OptParse(text);
  if (!list) return fail("the codes are no JSON array");
  std::vector<RedeemCode> out;
  for (const json::JTokenPtr& e : *list) {
    JObjectPtr o = e->GetObject();
    if (!o || !o->Item("code")->IsString()) return fail("a code without its text");
    RedeemCode c;
    c.code = o->Item("code")->AsString();
    if (c.code.empty() || c.code.size() > kMaxCodeBytes) return fail("a code is empty or too long");
    // Items are optional: without an array here the code carries no items, only its VIP time if it
    // has any.
    if (JArrayPtr items = o->Item("items")->GetArray()) {
      for (const json::JTokenPtr& pair : *items) {
        JArrayPtr p = pair->GetArray();
        // The count is tested before either element is read. [10, 500] gives 500 coins; [10], [10,
        // 0] and [10, 2.5] each refuse the whole list.
        std::optional<int64_t> id =
            p && p->Count() == 2 ? WholeInRange(p->Item(0), 1, INT32_MAX) : std::nullopt;
        std::optional<int64_t> amount =
            p && p->Count() == 2 ? WholeInRange(p->Item(1), 1, kMaxItemAmount) : std::nullopt;
        if (!id || !amount) return fail("code " + c.code + ": an item is no [id, amount]");
        c.items.emplace_back(static_cast<int>(*id), *amount);
      }
    }
    // Find tells an absent field, which leaves the default, from one that is present but not a
    // valid number, which is an error.
    if (o->Find("vipSeconds")) {
      std::optional<int64_t> vip = WholeInRange(o->Item("vipSeconds"), 0, kMaxVipSeconds);
      if (!vip) return fail("code " + c.code + ": vipSeconds is no whole number of seconds");
      c.vipSeconds = *vip;
    }
    out.push_back(std::move(c));
  }
  if (codes) *codes = std::move(out);
  return true;
}

// The report and feedback handlers share ownership of the book, so it lives as long as they do.
// With a null book they get one of their own, which the caller has no way to read.
std::map<std::string, Handler> ProfileActions(const ProfileOptions& options,
                                              std::shared_ptr<ProfileBook> book) {
  if (!book) book = std::make_shared<ProfileBook>();
  std::map<std::string, Handler> a;

  // A report names a known player other than oneself and a whole reason.
  a["User.Black"] = [book](const Call& call, Session& s) {
    if (!s.player) return NeedsLogin();
    std::optional<int64_t> uid = WholeInRange(call.param->Item("uid"), 1, INT64_MAX);
    if (!uid || !s.server.PlayerById(*uid)) return Reply::Error("玩家不存在");
    std::optional<int64_t> reason = WholeInRange(call.param->Item("reason"), 0, INT32_MAX);
    if (!reason) return Reply::Error("参数无效");
    const std::string content = call.param->Item("content")->OptString();
    // size() counts bytes: in UTF-8, 2000 bytes hold 666 Chinese characters of three bytes each.
    if (content.size() > kMaxTextBytes) return Reply::Error("内容过长");
    book->Report({s.player->id, *uid, static_cast<int>(*reason), content});
    return Reply::Ok(JObject::New());
  };

  a["User.Feedback"] = [book](const Call& call, Session& s) {
    if (!s.player) return NeedsLogin();
    const std::string content = call.param->Item("content")->OptString();
    // Feedback is nothing but its text, so an empty one is refused; "User.Black" accepts empty
    // content because the reason number is there too.
    if (content.empty()) return Reply::Error("反馈内容不能为空");
    if (content.size() > kMaxTextBytes) return Reply::Error("内容过长");
    book->Feedback({s.player->id, content});
    return Reply::Ok(JObject::New());
  };

  a["Follow.FetchRecord"] = [](const Call& call, Session& s) {
    if (!s.player) return NeedsLogin();
    std::optional<int64_t> uid = WholeInRange(call.param->Item("uid"), 1, INT64_MAX);
    if (!uid || !s.server.PlayerById(*uid)) return Reply::Error("玩家不存在");
    JArrayPtr list = JArray::New();
    // Of has released the book's lock by the time the cards are built, so the player lookups do
    // not run under it.
    for (const FinishedGame& g : s.server.Records().Of(*uid, kMaxHistory))
      list->Add(HistoryRecord(s.server, g, *uid, s.lang));
    return Reply::Ok(list);
  };

  // A known code grants once per player: each item's new total, and for the
  // VIP item the seconds of VIP left. Unknown codes go on to the
  // activities' development codes.
  Handler others = ActivityActions()["Redeem.Use"];
  // The codes are copied into the handler, so options need not outlive this call.
  a["Redeem.Use"] = [codes = options.codes, others](const Call& call, Session& s) {
    if (!s.player) return NeedsLogin();
    const std::string code = call.param->Item("code")->OptString();
    auto it = std::find_if(codes.begin(), codes.end(),
                           [&](const RedeemCode& c) { return c.code == code; });
    // The configured codes come first, so one with the same text as an activity's code hides it.
    // The handler is tested because the map lookup above yields an empty one when there is no such
    // action.
    if (it == codes.end()) return others ? others(call, s) : Reply::Error("兑换码无效");
    Player& p = *s.player;
    // The mark is made from the code's text, so a code listed twice still grants once, and a
    // renamed code can be redeemed again.
    const std::string mark = "redeem:" + code;
    if (p.claimed.count(mark)) return Reply::Error("兑换码已使用");
    p.claimed.insert(mark);
    const int64_t now = s.server.Now();
    if (it->vipSeconds > 0) {
      // Time is added to what is left, or to now when VIP has run out. With 100 seconds left, a
      // 604,800 second code gives now + 604,900; after expiry it gives now + 604,800. This runs
      // before the item loop so that the replies report the new time.
      p.vipUntil = std::min(std::max(p.vipUntil, now) + it->vipSeconds, now + kMaxVipSeconds);
    }
    JArrayPtr result = JArray::New();
    for (const auto& [id, amount] : it->items) {
      JObjectPtr grant = JObject::New();
      grant->Add("id", id);
      if (id == kVipItem) {
        grant->Add("amount", amount);
      } else {
        AddItemAmount(p, id, amount);
        grant->Add("amount", ItemAmount(p, id));
      }
      // Each grant carries the VIP seconds left, whatever its item; a vipUntil in the past shows
      // as 0.
      grant->Add("vip", std::max<int64_t>(0, p.vipUntil - now));
      result->Add(grant);
    }
    return Reply::Ok(result);
  };
  return a;
}

// Returns the very book the handlers write to, so the caller can read what players sent. A null
// http leaves out the two pages and still installs the actions.
std::shared_ptr<ProfileBook> InstallProfile(GameServer& server, const ProfileOptions& options,
                                            HttpServices* http) {
  auto book = std::make_shared<ProfileBook>();
  for (auto& [action, handler] : ProfileActions(options, book)) server.On(action, handler);
  if (http) {
    http->Route("/ucenter/user/license.html", [](const HttpServiceRequest&) {
      return HttpServiceReply{200, "text/html; charset=utf-8",
                              "<!doctype html><html><head><meta charset=\"utf-8\">"
                              "<title>用户协议</title></head><body><h1>用户协议</h1>"
                              "<p>本地开发服务器的用户协议示例页面。</p></body></html>"};
    });
    http->Route("/ucenter/user/privacy.html", [](const HttpServiceRequest&) {
      return HttpServiceReply{200, "text/html; charset=utf-8",
                              "<!doctype html><html><head><meta charset=\"utf-8\">"
                              "<title>隐私政策</title></head><body><h1>隐私政策</h1>"
                              "<p>本地开发服务器的隐私政策示例页面。</p></body></html>"};
    });
  }
  return book;
}

}  // namespace xq::gameserver
