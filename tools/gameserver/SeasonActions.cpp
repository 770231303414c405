// The season actions: a season clock (the current season's number and the
// days left), the two leaderboards, the settlement of an ended season, the
// ticket purchase and the season history. The tier and reward tables come
// from the client's own config tables, so both sides agree on the bands.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "gameserver/DeskWorld.h"
#include "gameserver/GameServer.h"
#include "gameserver/PlayerItems.h"

namespace xq::gameserver {
using json::JArray;
using json::JObject;

namespace {

// A ceiling kept on every path: a fresh record starts with this many, Clear refills to it,
// SetTickets clamps to it and BuyTicket refuses once it is reached.
constexpr int kMaxTicket = 3;
// The most rows one leaderboard answer lists.
constexpr int kMaxCount = 100;

// One row of the "SeasonReward" table. Grants tests minScore alone, so a high final score collects
// the lower rows as well; skinKind is matched against SeasonSkin::kind.
struct RewardRow {
  int minScore = 0;
  int maxScore = 0;
  int itemId = 0;
  int amount = 0;
  int skinKind = 0;  // 0: no skin
};

// A skin item tied to one season. The kind comes from the item's "Type" cell, and the season is
// what follows "2|" in its "Param" cell.
struct SeasonSkin {
  int kind = 0;
  int season = 0;
  int itemId = 0;
};

// What the server keeps of one player's seasons.
struct PlayerSeason {
  // Lags behind the world's season after EndSeason until Clear settles the record; being smaller
  // than the current season is what marks a score as unsettled.
  int season = 0;  // the season the score belongs to
  int score = 0;
  int tickets = kMaxTicket;
  std::vector<std::pair<int, int>> log;  // (season, final score)
};

// Made-up players that fill the boards of a fresh development server.
struct SeededPlayer {
  int64_t id;
  const char* name;
  int rScore;
  int nScore;
  int fans;
  int sScore;
};

constexpr SeededPlayer kSeeded[] = {
    {900001, "棋圣", 2650, 2100, 310, 2600},  {900002, "Flying Horse", 2410, 1980, 120, 2050},
    {900003, "江东客", 2280, 2300, 95, 1700}, {900004, "Cannon Fire", 2105, 1720, 64, 1400},
    {900005, "楚河", 1980, 1650, 40, 1010},   {900006, "Quiet River", 1820, 1590, 22, 760},
    {900007, "汉界", 1700, 1500, 15, 420},    {900008, "Red General", 1560, 1430, 8, 180},
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The client's config tables: the file of the options, else the assets
// folder the client itself would read (the settings, then an "assets"
// folder beside the program or above it).
std::string DataFile(const SeasonOptions& options) {
  // The first setting that is present wins without a check that its file exists, so a wrong path
  // shows up as the warning in LoadTables and does not fall through to the next place.
  if (!options.dataFile.empty()) return options.dataFile;
  const char* assets = std::getenv("XQ_ASSETS_DIR");
  if (assets && *assets) return std::string(assets) + "/Data.json";
  const char* src = std::getenv("XQ_SOURCE_DIR");
  if (src && *src) return std::string(src) + "/assets/Data.json";
  std::error_code ec;
  // The link names the running program on Linux. Where it cannot be read, ec is set, the loop is
  // skipped and the relative path at the end is used.
  std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  // Starts at the program's own folder and climbs at most 8 folders: /a/b/prog tries /a/b/assets,
  // /a/assets and then /assets.
  for (int up = 0; !ec && up < 8 && !dir.empty(); up++, dir = dir.parent_path()) {
    if (std::filesystem::exists(dir / "assets" / "Data.json", ec)) {
      return (dir / "assets" / "Data.json").string();
    }
    // The parent of the root is the root itself, so without this stop the same folder would be
    // tried until the count runs out.
    if (dir == dir.root_path()) break;
  }
  return "assets/Data.json";
}

// A column that Column did not find arrives as -1 and reads as 0, as does a row that is too short.
// A table lacking "UnlockSkin" thus still loads, with skinKind 0 in its rows.
int Cell(const json::JTokenPtr& row, int column) {
  if (!row->IsArray() || column < 0 || column >= row->Count()) return 0;
  return row->Item(column)->OptInt(0);
}

// A table holds its column names in "Columns" and its rows in "Values". Looking positions up by
// name lets the columns be reordered; a null table or an unknown name gives -1.
int Column(const JObjectPtr& table, const char* name) {
  json::JArrayPtr columns = table ? table->Item("Columns")->GetArray() : nullptr;
  if (!columns) return -1;
  for (int i = 0; i < columns->Count(); i++)
    if (columns->Item(i)->OptString() == name) return i;
  return -1;
}

}  // namespace

// The season state of one server: shared by its season handlers, changed by
// tests and the program's options from other threads.
class SeasonWorld {
 public:
  // Out-of-range options are raised to the nearest valid value: season 0 becomes 1, and -3 days
  // become 0. The tables are loaded here, before another thread can hold the object, so LoadTables
  // takes no lock.
  explicit SeasonWorld(const SeasonOptions& options)
      : season_(std::max(options.season, 1)),
        seasonDays_(std::max(options.daysLeft, 0)),
        daysLeft_(seasonDays_),
        seeded_(options.seedPlayers) {
    LoadTables(DataFile(options));
  }

  // Touches no player record. With season 3 ending, a record stays at 3 with its score until that
  // player's Clear. If two seasons end before that, Clear still settles once: season 3 is logged
  // and the record jumps straight to 5.
  void EndSeason() {
    std::lock_guard lock(mutex_);
    season_++;
    daysLeft_ = seasonDays_;
  }
  int Season() const {
    std::lock_guard lock(mutex_);
    return season_;
  }
  int DaysLeft() const {
    std::lock_guard lock(mutex_);
    return daysLeft_;
  }
  void SetScore(int64_t playerId, int score) {
    std::lock_guard lock(mutex_);
    Of(playerId).score = score;
  }
  // Not const, because Of makes a record for a player it has not met; asking for a score can
  // therefore add one.
  int Score(int64_t playerId) {
    std::lock_guard lock(mutex_);
    return Of(playerId).score;
  }
  void SetTickets(int64_t playerId, int tickets) {
    std::lock_guard lock(mutex_);
    Of(playerId).tickets = std::clamp(tickets, 0, kMaxTicket);
  }
  int Tickets(int64_t playerId) {
    std::lock_guard lock(mutex_);
    return Of(playerId).tickets;
  }
  // Needs no lock: the cost is written while the constructor loads the tables and is not changed
  // afterwards.
  int RankTicketCost() const { return ticketCost_; }
  // The test and the decrement share one lock, so two desks starting at once cannot both spend a
  // player's last ticket.
  bool SpendTicket(int64_t playerId) {
    std::lock_guard lock(mutex_);
    PlayerSeason& rec = Of(playerId);
    if (rec.tickets <= 0) return false;
    rec.tickets--;
    return true;
  }
  // Goes to whatever season the record is in. Between EndSeason and Clear, a change still counts
  // toward the score about to be settled.
  void AddScore(int64_t playerId, int change) {
    std::lock_guard lock(mutex_);
    Of(playerId).score += change;
  }

  // The login's season numbers: the season the player's score belongs to and
  // the current one.
  std::pair<int, int> LoginSeasons(int64_t playerId) {
    std::lock_guard lock(mutex_);
    return {Of(playerId).season, season_};
  }

  // Settles the player's ended season if there is one, and answers the current state either way. A
  // repeated call finds the record up to date and answers last -1 with an empty reward list, so
  // rewards are not granted twice.
  Reply Clear(Player& p) {
    std::lock_guard lock(mutex_);
    PlayerSeason& rec = Of(p.id);
    int last = -1;
    json::JArrayPtr rewards = JArray::New();
    if (rec.season < season_) {
      // Settled once: the record moves to the current season at once.
      last = rec.score;
      // The log entry and the grants need the ended season's number, so both must come before
      // rec.season is moved on below.
      rec.log.emplace_back(rec.season, rec.score);
      for (const auto& [id, change] : Grants(rec.season, last)) {
        // The amount is read again for each grant, so an item named by two rows adds up: 10 held,
        // with rows of 5 and 7, goes to 15 and then 22.
        SetItemAmount(p, id, ItemAmount(p, id) + change);
        rewards->Append(ItemJson(p, id, change));
      }
      rec.season = season_;
      rec.score = StartScore(last);
      rec.tickets = kMaxTicket;
    }
    JObjectPtr r = JObject::New();
    r->Add("last", last);
    r->Add("cur", rec.score);
    r->Add("remain", daysLeft_);
    r->Add("curId", season_);
    r->Add("ticket", rec.tickets);
    r->Put("rewards", rewards);
    return Reply::Ok(r);
  }

  // Both refusals come before the first change, so a refused purchase costs nothing. At a cost of
  // 100, a player with 2 tickets and 250 coins ends with 3 tickets and 150 coins, and the answer
  // carries the change as -100.
  Reply BuyTicket(Player& p) {
    std::lock_guard lock(mutex_);
    PlayerSeason& rec = Of(p.id);
    if (rec.tickets >= kMaxTicket) return Reply::Error("门票已满");
    if (ItemAmount(p, kCoinItem) < ticketCost_) return Reply::Error("金币不足");
    SetItemAmount(p, kCoinItem, ItemAmount(p, kCoinItem) - ticketCost_);
    rec.tickets++;
    return Reply::Ok(ItemJson(p, kCoinItem, -ticketCost_));
  }

  Reply SeasonLog(const Player& p) {
    std::lock_guard lock(mutex_);
    json::JArrayPtr list = JArray::New();
    for (const auto& [season, score] : Of(p.id).log) {
      JObjectPtr e = JObject::New();
      e->Add("id", season);
      e->Add("score", score);
      list->Append(e);
    }
    return Reply::Ok(list);
  }

  // {me, list} over every player by the key (1 rScore, 2 nScore, 3 fans,
  // 4 the season score); "index" counts from 1, the own row's is 0 when it
  // is not among the first count rows.
  Reply Board(GameServer& server, const Player& me, int key, int count) {
    struct Row {
      int64_t id;
      std::string name;
      int rScore, nScore, fans, sScore;
    };
    std::vector<Row> rows;
    {
      // Held just while the rows are gathered; they are copies, so sorting and building the answer
      // run unlocked. PlayerById is called under this lock, so it must not lead back into
      // SeasonWorld: the mutex is not recursive.
      std::lock_guard lock(mutex_);
      if (seeded_) {
        for (const SeededPlayer& s : kSeeded)
          rows.push_back({s.id, s.name, s.rScore, s.nScore, s.fans, s.sScore});
      }
      // Player ids are handed out in sequence from the first one.
      for (int64_t id = 100001;; id++) {
        Player* p = server.PlayerById(id);
        if (!p) break;
        // Of gives each player found here a season record, even one who has not used a season
        // action yet.
        rows.push_back({p->id, p->name, p->rScore, p->nScore, 0, Of(p->id).score});
      }
    }
    auto value = [key](const Row& r) {
      return key == 2 ? r.nScore : key == 3 ? r.fans : key == 4 ? r.sScore : r.rScore;
    };
    // Stable, so equal scores keep the order they were gathered in: seeded players first, then
    // real players by ascending id.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const Row& a, const Row& b) { return value(a) > value(b); });
    auto rowJson = [](const Row& r, int index) {
      JObjectPtr o = JObject::New();
      o->Add("id", r.id);
      o->Add("name", r.name);
      // Derived from the id, which keeps it the same in every answer and within 1 to 15: id 900001
      // leaves 1 when divided by 15 and gets avatar 2.
      o->Add("avatar", 1 + static_cast<int>(r.id % 15));
      o->Add("rScore", r.rScore);
      o->Add("nScore", r.nScore);
      o->Add("sScore", r.sScore);
      o->Add("fans", r.fans);
      o->Add("ring", 401);
      o->Add("index", index);
      return o;
    };
    json::JArrayPtr list = JArray::New();
    JObjectPtr mine;
    // Runs past the listed rows because the player's own row may lie further down: with count 50,
    // a player in place 73 still gets a "me" row, with index 0.
    for (size_t i = 0; i < rows.size(); i++) {
      const int index = static_cast<int>(i) + 1;
      const bool listed = index <= count;
      if (listed) list->Append(rowJson(rows[i], index));
      if (rows[i].id == me.id) mine = rowJson(rows[i], listed ? index : 0);
    }
    JObjectPtr r = JObject::New();
    r->Put("me", mine ? mine : rowJson({me.id, me.name, me.rScore, me.nScore, 0, 0}, 0));
    r->Put("list", list);
    return Reply::Ok(r);
  }

 private:
  // The caller must hold mutex_; locking here again would deadlock. The reference stays valid
  // while other records are added, since a std::map does not move its elements.
  PlayerSeason& Of(int64_t playerId) {
    auto [it, fresh] = records_.try_emplace(playerId);
    // A newcomer starts in the current season. Left at the default 0, their first Clear would
    // settle a season they had no part in.
    if (fresh) it->second.season = season_;
    return it->second;
  }

  // Every reward row the final score reaches, with the season skin of its
  // kind for the ended season: (item id, amount) in table order.
  std::vector<std::pair<int, int>> Grants(int season, int finalScore) const {
    std::vector<std::pair<int, int>> out;
    for (const RewardRow& row : rewards_) {
      // Skips the row and reads on, so the table may be in any order. With minimum scores 0, 100
      // and 200, a final score of 150 earns the first two rows.
      if (row.minScore > finalScore) continue;
      out.emplace_back(row.itemId, row.amount);
      for (const SeasonSkin& skin : skins_)
        if (skin.kind == row.skinKind && skin.season == season) out.emplace_back(skin.itemId, 1);
    }
    return out;
  }

  // A new season starts at the first row of the tier below the final one.
  int StartScore(int finalScore) const {
    // Rows of one tier must be adjacent, as a new start is noted whenever the tier number changes.
    // Rows (1,0), (1,100), (2,200), (2,300), (3,400) give starts 0, 200, 400: a final 450 restarts
    // at 200, and a final 250 at 0.
    std::vector<int> tierStarts;  // first Score of each tier, ascending
    int lastTier = -1;
    for (const auto& [tier, score] : tiers_) {
      if (tier != lastTier) tierStarts.push_back(score);
      lastTier = tier;
    }
    int reached = -1;
    for (size_t i = 0; i < tierStarts.size(); i++)
      if (tierStarts[i] <= finalScore) reached = static_cast<int>(i);
    // The lowest tier, or a score below it, restarts at the first tier's start; with no tiers
    // loaded the new season starts at 0.
    return reached > 0 ? tierStarts[static_cast<size_t>(reached - 1)]
                       : (tierStarts.empty() ? 0 : tierStarts[0]);
  }

  // Each table is read on its own, so a missing one leaves its defaults (an empty list, or a
  // ticket cost of 100) and the others still load. An unreadable file is reported but does not
  // stop the server.
  void LoadTables(const std::string& path) {
    JObjectPtr db = JObject::OptParse(ReadText(path));
    if (!db || db->Count() == 0) {
      std::fprintf(stderr, "gameserver: season tables not read from %s: no rewards\n",
                   path.c_str());
      return;
    }
    JObjectPtr rank = db->Item("SeasonRank")->GetObject();
    if (json::JArrayPtr values = rank ? rank->Item("Values")->GetArray() : nullptr) {
      const int t = Column(rank, "RankType"), s = Column(rank, "Score");
      for (const auto& row : *values) tiers_.emplace_back(Cell(row, t), Cell(row, s));
    }
    JObjectPtr reward = db->Item("SeasonReward")->GetObject();
    if (json::JArrayPtr values = reward ? reward->Item("Values")->GetArray() : nullptr) {
      const int mn = Column(reward, "MinScore"), mx = Column(reward, "MaxScore"),
                id = Column(reward, "ItemID"), am = Column(reward, "ItemAmount"),
                sk = Column(reward, "UnlockSkin");
      for (const auto& row : *values)
        rewards_.push_back(
            {Cell(row, mn), Cell(row, mx), Cell(row, id), Cell(row, am), Cell(row, sk)});
    }
    JObjectPtr item = db->Item("Item")->GetObject();
    if (json::JArrayPtr values = item ? item->Item("Values")->GetArray() : nullptr) {
      const int id = Column(item, "ID"), type = Column(item, "Type"), param = Column(item, "Param");
      for (const auto& row : *values) {
        if (!row->IsArray() || param < 0 || param >= row->Count()) continue;
        // Season skins carry "2|season" in their parameter.
        const std::string text = row->Item(param)->OptString();
        // Searching backwards from position 0 can match just at the start, which makes this a
        // prefix test.
        if (text.rfind("2|", 0) != 0) continue;
        // The number is read from behind the two prefix characters: "2|7" gives season 7. Text
        // that is no number gives 0 and is dropped by the next line.
        SeasonSkin skin{Cell(row, type), std::atoi(text.c_str() + 2), Cell(row, id)};
        if (skin.season > 0) skins_.push_back(skin);
      }
    }
    JObjectPtr misc = db->Item("MiscConfig")->GetObject();
    if (json::JArrayPtr values = misc ? misc->Item("Values")->GetArray() : nullptr) {
      const int k = Column(misc, "Key"), v = Column(misc, "Value");
      for (const auto& row : *values) {
        if (!row->IsArray() || k < 0 || v < 0 || std::max(k, v) >= row->Count()) continue;
        // The value is parsed from its text and kept from going below zero, so a purchase cannot
        // add coins: "250" costs 250, "-5" costs 0.
        if (row->Item(k)->OptString() == "RankTicketCost")
          ticketCost_ = std::max(0, std::atoi(row->Item(v)->OptString().c_str()));
      }
    }
  }

  // Guards season_, daysLeft_ and records_; the remaining members keep their values once the
  // constructor is done.
  mutable std::mutex mutex_;
  int season_;
  // The full length of a season, from which EndSeason restarts daysLeft_.
  int seasonDays_;
  int daysLeft_;
  bool seeded_;
  int ticketCost_ = 100;
  // StartScore relies on this order: scores ascending, with the rows of a tier together.
  std::vector<std::pair<int, int>> tiers_;  // (RankType, Score) in table order
  std::vector<RewardRow> rewards_;
  std::vector<SeasonSkin> skins_;
  std::map<int64_t, PlayerSeason> records_;
};

void SeasonClock::EndSeason() { world_->EndSeason(); }
int SeasonClock::Season() const { return world_->Season(); }
int SeasonClock::DaysLeft() const { return world_->DaysLeft(); }
void SeasonClock::SetScore(int64_t playerId, int score) { world_->SetScore(playerId, score); }
// Const here although SeasonWorld::Score is not: the constness of the clock does not extend to the
// world it points to, and the call may add a record.
int SeasonClock::Score(int64_t playerId) const { return world_->Score(playerId); }
void SeasonClock::SetTickets(int64_t playerId, int tickets) {
  world_->SetTickets(playerId, tickets);
}
int SeasonClock::Tickets(int64_t playerId) const { return world_->Tickets(playerId); }
int SeasonClock::RankTicketCost() const { return world_->RankTicketCost(); }

// Each call makes a world of its own, which its handlers and the optional clock share and keep
// alive. Handlers from two calls therefore do not see each other's scores or tickets.
std::map<std::string, Handler> SeasonActions(const SeasonOptions& options,
                                             std::shared_ptr<SeasonClock>* clock) {
  auto world = std::make_shared<SeasonWorld>(options);
  if (clock) *clock = std::shared_ptr<SeasonClock>(new SeasonClock(world));
  std::map<std::string, Handler> a;

  a["Season.Clear"] = [world](const Call&, Session& s) {
    if (!s.player) return Reply::Error("未登录");
    return world->Clear(*s.player);
  };
  a["Season.BuyTicket"] = [world](const Call&, Session& s) {
    if (!s.player) return Reply::Error("未登录");
    return world->BuyTicket(*s.player);
  };
  a["Season.SeasonLog"] = [world](const Call&, Session& s) {
    if (!s.player) return Reply::Error("未登录");
    return world->SeasonLog(*s.player);
  };
  a["Season.FetchRankList"] = [world](const Call& call, Session& s) {
    if (!s.player) return Reply::Error("未登录");
    // A missing count means 50, 500 is cut to 100, and a negative one becomes 0, which lists
    // nobody but still answers the "me" row.
    const int count = std::clamp(call.param->Item("count")->OptInt(50), 0, kMaxCount);
    return world->Board(s.server, *s.player, 4, count);
  };
  a["User.FetchRankList"] = [world](const Call& call, Session& s) {
    if (!s.player) return Reply::Error("未登录");
    int type = call.param->Item("type")->OptInt(1);
    // Key 4, the season score, is not offered through this action; any number outside 1 to 3 falls
    // back to the rScore board.
    if (type < 1 || type > 3) type = 1;
    return world->Board(s.server, *s.player, type, 50);
  };
  return a;
}

// Puts one shared world behind the season actions, the desks and the logins. Handlers registered
// earlier under these names are replaced, so an override of one of them has to be set after this
// call.
std::shared_ptr<SeasonClock> InstallSeason(GameServer& server, const SeasonOptions& options) {
  std::shared_ptr<SeasonClock> clock;
  for (auto& [action, handler] : SeasonActions(options, &clock)) server.On(action, handler);
  // The logins carry the clock's season numbers in place of the built-in ones.
  std::map<std::string, Handler> base = BuiltInActions();
  std::shared_ptr<SeasonWorld> world = clock->world_;
  // The season-match desks read and change this state.
  SeasonSeats seats;
  // Each callback holds the world by shared pointer, so the desks can go on using it after the
  // returned clock is dropped.
  seats.score = [world](int64_t id) { return world->Score(id); };
  seats.tickets = [world](int64_t id) { return world->Tickets(id); };
  seats.spendTicket = [world](int64_t id) { return world->SpendTicket(id); };
  seats.addScore = [world](int64_t id, int change) { world->AddScore(id, change); };
  server.Desks().UseSeason(std::move(seats));
  for (const char* login : {"User.Online", "User.Login", "User.Reconnect"}) {
    auto it = base.find(login);
    if (it == base.end()) continue;
    Handler inner = it->second;
    server.On(login, [inner, world](const Call& call, Session& s) {
      Reply r = inner(call, s);
      JObjectPtr result = r.result ? r.result->GetObject() : nullptr;
      // The player is found through the id in the reply. An answer without one, such as the
      // guest's "User.Online", looks up id 0 and passes through unchanged when no player has it.
      Player* p = result ? s.server.PlayerById(result->Item("id")->OptLong(0)) : nullptr;
      if (!r.error && p) {
        auto [last, cur] = world->LoginSeasons(p->id);
        result->Add("lastSeason", last);
        result->Add("curSeason", cur);
      }
      return r;
    });
  }
  return clock;
}

}  // namespace xq::gameserver
