/*
 * Keeps the daily endgame's state in memory, in maps by puzzle day and player, and answers each
 * action from it with a JSON value or a Reply. One mutex guards the maps: public methods that
 * touch them take it once, and the private helpers expect it to be held already. An attempt runs
 * from StartGame, which marks it started, to Success or Fail, which refuse a player with no
 * started attempt and clear the mark. Pass counts, places and streaks are not stored but
 * recomputed from the attempts on each request.
 */
#include "gameserver/EndGameWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace xq::gameserver {
using json::JArray;
using json::JObject;

namespace {

constexpr int64_t kDaySeconds = 86400;
constexpr int64_t kZoneSeconds = 8 * 3600;
// Days the day rank reaches back, today included.
constexpr int kRankDays = 7;
// Entries of one list at most.
constexpr size_t kRankSize = 50;

// Whole percent of joined players who passed. With nobody joined the divisor becomes 1, so the
// rate is 0 instead of a division by zero. In the default rounding mode nearbyint takes halves to
// the even number: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38.
int PassRate(int pass, int join) {
  const double divisor = join == 0 ? 1.0 : static_cast<double>(join);
  return static_cast<int>(std::nearbyint(pass * 100.0 / divisor));
}

}  // namespace

EndGameWorld::EndGameWorld(std::function<int64_t()> now) : now_(std::move(now)) {
  if (!now_) now_ = &GameServer::NowUnixSeconds;
}

// The zone shift comes before the division so that the day turns at midnight UTC+8: at 57600
// (16:00 UTC) the sum is 86400, which is day 1. DayStart(1) gives 57600 back.
int EndGameWorld::Today() const { return static_cast<int>((now_() + kZoneSeconds) / kDaySeconds); }

int64_t EndGameWorld::DayStart(int day) { return int64_t{day} * kDaySeconds - kZoneSeconds; }

void EndGameWorld::SetVip(int64_t id, bool vip) {
  std::lock_guard lock(mutex_);
  if (vip) {
    vip_.insert(id);
  } else {
    vip_.erase(id);
  }
}

// Seeding the same player and day twice keeps the faster time. At least one used attempt is
// recorded, so a seeded pass looks like one that was played.
void EndGameWorld::SeedPass(const EndGameCard& card, int day, int64_t time) {
  std::lock_guard lock(mutex_);
  cards_[card.id] = card;
  Attempts& a = days_[day][card.id];
  a.used = std::max(a.used, 1);
  a.best = a.best > 0 ? std::min(a.best, time) : time;
}

void EndGameWorld::SeedLike(int64_t from, int64_t to) {
  std::lock_guard lock(mutex_);
  likes_[to].insert(from);
}

// Takes no lock itself, because SeedPass and SeedLike each lock the mutex and it is not recursive.
// The first card gets a streak of four days ending yesterday, the second two and the third one;
// today starts without passes.
void EndGameWorld::SeedSamples() {
  const int today = Today();
  const EndGameCard cards[] = {
      {90001, "棋圣", 3, "广东"}, {90002, "小卒过河", 5, "北京"}, {90003, "马后炮", 7, ""}};
  for (int back = 1; back <= 4; ++back) SeedPass(cards[0], today - back, 95'000'000 + back);
  SeedPass(cards[1], today - 1, 140'000'000);
  SeedPass(cards[1], today - 2, 180'000'000);
  SeedPass(cards[2], today - 1, 260'000'000);
  SeedLike(90002, 90001);
  SeedLike(90003, 90001);
}

// Refreshes the caller's card at the start of each action, so ranks show the latest name and
// avatar and a player who passes has a card. Call it with the mutex held.
void EndGameWorld::Note(const Player& p) {
  EndGameCard& card = cards_[p.id];
  card.id = p.id;
  card.name = p.name;
  card.avatar = p.avatar;
  card.location = p.location.value_or("");
}

// Each purchase adds a whole pack: 3 daily attempts and one purchase of 3 make 6.
int EndGameWorld::Total(const Attempts& a) const {
  return EndGameRules::DailyTotal + a.bought * EndGameRules::EndGameBuyTimes;
}

int EndGameWorld::PassCount(const Day& day) const {
  return static_cast<int>(
      std::count_if(day.begin(), day.end(), [](const auto& e) { return e.second.best > 0; }));
}

// An entry alone doesn't count as joining, since BuyTicket creates one before anything is played.
// The started and best checks are there for VIP players, whose used count StartGame leaves alone.
int EndGameWorld::JoinCount(const Day& day) const {
  return static_cast<int>(std::count_if(day.begin(), day.end(), [](const auto& e) {
    return e.second.used > 0 || e.second.started || e.second.best > 0;
  }));
}

std::vector<std::pair<int64_t, int64_t>> EndGameWorld::Passes(const Day& day) const {
  std::vector<std::pair<int64_t, int64_t>> out;  // (time, id)
  for (const auto& [id, a] : day)
    if (a.best > 0) out.emplace_back(a.best, id);
  std::sort(out.begin(), out.end());
  return out;
}

// Relies on days_ being ordered by day number. Passes on days 10, 11 and 13 give runs of 1, 2 and
// 1, so the result is 2; a day without a pass is skipped and breaks the run through the gap in the
// numbers.
int EndGameWorld::Streak(int64_t id) const {
  int best = -1;
  int run = 0;
  int last = 0;
  for (const auto& [number, day] : days_) {
    auto it = day.find(id);
    if (it == day.end() || it->second.best <= 0) continue;
    run = run > 0 && number == last + 1 ? run + 1 : 1;
    last = number;
    best = std::max(best, run);
  }
  return best;
}

JObjectPtr EndGameWorld::CardJson(int64_t id) const {
  JObjectPtr o = JObject::New();
  o->Add("id", id);
  auto it = cards_.find(id);
  o->Add("name", it == cards_.end() ? std::string() : it->second.name);
  o->Add("avatar", it == cards_.end() ? 1 : it->second.avatar);
  return o;
}

std::optional<int> EndGameWorld::ReadDay(const JToken& day) const {
  if (!day.IsNumber()) return std::nullopt;
  auto value = day.GetInt();
  if (!value) return std::nullopt;
  return *value;
}

JTokenPtr EndGameWorld::Query(const Player& p) {
  std::lock_guard lock(mutex_);
  Note(p);
  const int today = Today();
  // Creates today's entry when it is missing, which the counts below read as an empty day.
  const Day& day = days_[today];
  // A copy with defaults, so a player who only looks gets 0 used of 3 and no entry in the day.
  Attempts mine;
  if (auto it = day.find(p.id); it != day.end()) mine = it->second;
  JObjectPtr r = JObject::New();
  r->Add("day", today);
  r->Add("dailyTotal", Total(mine));
  r->Add("dailyTimes", mine.used);
  r->Add("joinCount", JoinCount(day));
  r->Add("passCount", PassCount(day));
  if (p.location && !p.location->empty()) {
    r->Add("local", *p.location);
    int local = 0;
    for (const auto& [id, a] : day) {
      auto card = cards_.find(id);
      if (a.best > 0 && card != cards_.end() && card->second.location == *p.location) ++local;
    }
    r->Add("localPass", local);
  } else {
    r->Add("localPass", 0);
  }
  return r;
}

Reply EndGameWorld::StartGame(const Player& p, const JToken& dayParam) {
  std::lock_guard lock(mutex_);
  Note(p);
  const std::optional<int> day = ReadDay(dayParam);
  if (!day || *day != Today()) return Reply::Error("不是今天的残局");
  Attempts& a = days_[*day][p.id];
  // VIP players skip both the limit and the count. For others the attempt is spent here, at the
  // start, so one that is never reported stays spent.
  if (!vip_.count(p.id)) {
    if (a.used >= Total(a)) return Reply::Error("挑战次数不足");
    ++a.used;
  }
  a.started = true;
  JObjectPtr r = JObject::New();
  // Read after the attempt is marked, but only entries with a best time appear, so before the
  // day's first pass the reply is an empty object.
  const auto passes = Passes(days_[*day]);
  if (!passes.empty()) {
    r->Add("nickname", cards_[passes.front().second].name);
    r->Add("fastTime", passes.front().first);
  }
  return Reply::Ok(r);
}

Reply EndGameWorld::Success(Player& p, const JToken& dayParam, const JToken& timeParam) {
  std::lock_guard lock(mutex_);
  Note(p);
  const std::optional<int> day = ReadDay(dayParam);
  const std::optional<int64_t> time = timeParam.IsNumber() ? timeParam.GetLong() : std::nullopt;
  // Any day with an entry is accepted, not just today, so an attempt started before midnight can
  // still be reported after it.
  if (!day || !days_.count(*day)) return Reply::Error("没有这一天的挑战");
  if (!time || *time <= 0) return Reply::Error("用时无效");
  Day& d = days_[*day];
  auto it = d.find(p.id);
  if (it == d.end() || !it->second.started) return Reply::Error("没有进行中的挑战");
  Attempts& a = it->second;
  // Cleared only once day and time have passed their checks: a refused report leaves the attempt
  // running, while a second report of the same pass is refused.
  a.started = false;
  // Must be read before best is overwritten, since it decides the reward. Later passes of that day
  // can improve the time but pay nothing.
  const bool first = a.best <= 0;
  a.best = first ? *time : std::min(a.best, *time);
  if (first) p.coins += EndGameRules::DailyEndGameWin;
  const auto passes = Passes(d);
  int place = 0;
  for (size_t i = 0; i < passes.size(); ++i)
    if (passes[i].second == p.id) place = static_cast<int>(i) + 1;
  JObjectPtr r = JObject::New();
  r->Add("rank", place);
  r->Add("passRate", PassRate(PassCount(d), JoinCount(d)));
  r->Add("firstToday", first);
  return Reply::Ok(r);
}

Reply EndGameWorld::Fail(const Player& p, const JToken& dayParam) {
  std::lock_guard lock(mutex_);
  Note(p);
  const std::optional<int> day = ReadDay(dayParam);
  if (!day || !days_.count(*day)) return Reply::Error("没有这一天的挑战");
  Day& d = days_[*day];
  auto it = d.find(p.id);
  if (it == d.end() || !it->second.started) return Reply::Error("没有进行中的挑战");
  it->second.started = false;
  ++it->second.failures;
  JObjectPtr r = JObject::New();
  r->Add("passRate", PassRate(PassCount(d), JoinCount(d)));
  // The server keeps no friend lists of its own here.
  r->Add("friendPass", 0);
  return Reply::Ok(r);
}

Reply EndGameWorld::BuyTicket(Player& p) {
  std::lock_guard lock(mutex_);
  Note(p);
  // Price per attempt times pack size: 150 * 3 = 450 coins for one purchase.
  const int cost = EndGameRules::EndGameTicketPrice * EndGameRules::EndGameBuyTimes;
  if (p.coins < cost) return Reply::Error("金币不足");
  p.coins -= cost;
  Attempts& a = days_[Today()][p.id];
  ++a.bought;
  JObjectPtr r = JObject::New();
  r->Add("dailyTotal", Total(a));
  r->Add("coin", p.coins);
  return Reply::Ok(r);
}

JTokenPtr EndGameWorld::DayRank(const Player& p) {
  std::lock_guard lock(mutex_);
  Note(p);
  json::JArrayPtr out = JArray::New();
  const int today = Today();
  for (int number = today; number > today - kRankDays; --number) {
    auto found = days_.find(number);
    const bool any = found != days_.end() && PassCount(found->second) > 0;
    // Today is listed even when nobody has passed; earlier days without a pass are left out.
    if (number != today && !any) continue;
    JObjectPtr day = JObject::New();
    day->Add("day", DayStart(number));
    json::JArrayPtr list = JArray::New();
    JObjectPtr my = JObject::New();
    if (found != days_.end()) {
      const auto passes = Passes(found->second);
      for (size_t i = 0; i < passes.size(); ++i) {
        const int place = static_cast<int>(i) + 1;
        if (passes[i].second == p.id) {
          my->Add("index", place);
          my->Add("time", passes[i].first);
          my->Add("finish", true);
        }
        // The loop goes on past the list's limit so that the caller's own place is found: someone
        // in place 73 is missing from the list but still gets index 73 in "my".
        if (i >= kRankSize) continue;
        JObjectPtr entry = CardJson(passes[i].second);
        entry->Add("index", place);
        entry->Add("time", passes[i].first);
        entry->Add("finish", true);
        list->Append(entry);
      }
    }
    day->Put("list", list);
    day->Put("my", my);
    out->Append(day);
  }
  return out;
}

JTokenPtr EndGameWorld::TotalRank(const Player& p) {
  std::lock_guard lock(mutex_);
  Note(p);
  struct Row {
    int streak;
    int likes;
    int64_t id;
  };
  std::vector<Row> rows;
  for (const auto& [id, card] : cards_) {
    const int streak = Streak(id);
    if (streak <= 0) continue;
    auto liked = likes_.find(id);
    rows.push_back(
        {streak, liked == likes_.end() ? 0 : static_cast<int>(liked->second.size()), id});
  }
  // Longest streak first, then more likes; the id settles what is left, so the order is the same
  // on each request.
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (a.streak != b.streak) return a.streak > b.streak;
    if (a.likes != b.likes) return a.likes > b.likes;
    return a.id < b.id;
  });
  auto likesOf = [&](int64_t id) {
    auto it = likes_.find(id);
    return it == likes_.end() ? 0 : static_cast<int>(it->second.size());
  };
  json::JArrayPtr list = JArray::New();
  // Stays 0 for a caller who has never passed, for whom Streak gives -1 below.
  int myPlace = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].id == p.id) myPlace = static_cast<int>(i) + 1;
    if (i >= kRankSize) continue;
    JObjectPtr entry = CardJson(rows[i].id);
    entry->Add("index", static_cast<int>(i) + 1);
    entry->Add("maxEndGameWin", rows[i].streak);
    auto liked = likes_.find(rows[i].id);
    entry->Add("liked", liked != likes_.end() && liked->second.count(p.id) > 0);
    entry->Add("endGameLike", rows[i].likes);
    list->Append(entry);
  }
  JObjectPtr me = JObject::New();
  me->Add("index", myPlace);
  me->Add("maxEndGameWin", Streak(p.id));
  me->Add("endGameLike", likesOf(p.id));
  JObjectPtr r = JObject::New();
  r->Put("me", me);
  r->Put("list", list);
  return r;
}

Reply EndGameWorld::Like(const Player& p, const JToken& idParam) {
  std::lock_guard lock(mutex_);
  Note(p);
  const std::optional<int64_t> id = idParam.IsNumber() ? idParam.GetLong() : std::nullopt;
  if (!id) return Reply::Error("玩家无效");
  if (*id == p.id) return Reply::Error("不能给自己点赞");
  if (!cards_.count(*id)) return Reply::Error("玩家不存在");
  std::set<int64_t>& who = likes_[*id];
  // A toggle: erase returns 0 when the caller had no like here, and only then is one added. The
  // set keeps it to one like per player.
  if (!who.erase(p.id)) who.insert(p.id);
  return Reply::Ok(json::JToken::Create(static_cast<int>(who.size())));
}

}  // namespace xq::gameserver
