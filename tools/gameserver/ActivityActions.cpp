// The activities the server announces ("Activity.Query"), their banner
// pictures over HTTP, and a development gift code ("Redeem.Use") that grants
// a timed avatar frame.

#include "gameserver/ActivityActions.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "gameserver/GameServer.h"
#include "gameserver/HttpServices.h"

namespace xq::gameserver {

using json::JArrayPtr;
using json::JObject;

namespace {

// The most [id, version] pairs a query may list; the rest is ignored.
constexpr int kMaxListed = 1000;
// The frame the development gift code grants, and its longest time.
constexpr int kTimedFrame = 402;
// Comes to 2592000, a seven-digit number. The digit limit in "Redeem.Use" relies on that, so a cap
// with more digits needs a wider limit there too.
constexpr int64_t kMaxFrameSeconds = 30LL * 86400;
constexpr int64_t kDefaultFrameSeconds = 3600;
constexpr const char* kFrameCode = "TIMEDFRAME";

// Builds one activity document in one language. Empty content or view leaves its key out entirely,
// and the version starts at 1, so a client that reports version 1 is not sent the document again
// until the version is raised.
json::JObjectPtr Activity(int id, int sortId, int64_t begin, int64_t end, const std::string& title,
                          int gotoType, const std::string& content, const std::string& view) {
  json::JObjectPtr o = JObject::New();
  o->Add("_id", id);
  o->Add("version", 1);
  o->Add("sortId", sortId);
  o->Add("title", title);
  o->Add("beginTime", begin);
  o->Add("endTime", end);
  o->Add("gotoType", gotoType);
  if (!content.empty()) o->Add("content", content);
  if (!view.empty()) o->Add("gotoViewName", view);
  return o;
}

// Takes 3.0 as 3 and gives none for 3.5, for a non-number and for a missing token. The range is
// tested before the cast because converting a double outside int's range is undefined; NaN already
// fails the floor comparison.
std::optional<int> WholeInt(const json::JTokenPtr& v) {
  if (!v || !v->IsNumber()) return std::nullopt;
  std::optional<double> d = v->GetDouble();
  if (!d || *d != std::floor(*d) || *d < std::numeric_limits<int>::min() ||
      *d > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(*d);
}

// CRC-32 of the PNG chunks and Adler-32 of the zlib stream.
uint32_t Crc32(const std::string& bytes, size_t from) {
  // Built once, on the first call; initialisation of a local static is thread-safe, so concurrent
  // picture requests can share it. The constant is the bit-reversed CRC-32 polynomial, which
  // matches the right shifts here and below.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; n++) {
      uint32_t c = n;
      for (int k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = from; i < bytes.size(); i++)
    c = table[(c ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Appends the most significant byte first, as PNG and the zlib checksum require: 64 becomes 00 00
// 00 40.
void Be32(std::string& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
}

void Chunk(std::string& png, const char* type, const std::string& data) {
  Be32(png, static_cast<uint32_t>(data.size()));
  // Taken after the length is written, because a PNG chunk's CRC covers the type and the data but
  // not the length.
  const size_t start = png.size();
  png += type;
  png += data;
  Be32(png, Crc32(png, start));
}

}  // namespace

ActivityCatalog::ActivityCatalog(int64_t now) {
  const int64_t day = 86400;
  auto both = [this](json::JObjectPtr zh, json::JObjectPtr en) {
    Put(std::move(zh), std::move(en));
  };
  both(Activity(1, 1, now - day, 0, "新版本公告", 2,
                "欢迎来到象棋！新版本带来活动横幅与限时头像框。", ""),
       Activity(1, 1, now - day, 0, "What's new", 2,
                "Welcome! This version brings activity banners and timed avatar frames.", ""));
  both(Activity(2, 2, now - day, now + 30 * day, "商城特惠", 1, "", "StoreBoard"),
       Activity(2, 2, now - day, now + 30 * day, "Store offers", 1, "", "StoreBoard"));
  both(Activity(3, 3, now - day, 0, "会员特权", 1, "", "VipDialog"),
       Activity(3, 3, now - day, 0, "VIP rewards", 1, "", "VipDialog"));
  both(Activity(4, 4, now - day, 0, "首充礼包", 1, "", "FirstPayDialog"),
       Activity(4, 4, now - day, 0, "First purchase gift", 1, "", "FirstPayDialog"));
  both(Activity(5, 5, now - day, 0, "每日签到", 1, "", " DailySignDialog "),
       Activity(5, 5, now - day, 0, "Daily sign-in", 1, "", " DailySignDialog "));
  both(Activity(6, 6, now + 7 * day, 0, "即将开始", 2, "敬请期待。", ""),
       Activity(6, 6, now + 7 * day, 0, "Coming soon", 2, "Stay tuned.", ""));
  both(Activity(7, 7, now - 30 * day, now - day, "已结束", 2, "活动已结束。", ""),
       Activity(7, 7, now - 30 * day, now - day, "Ended", 2, "This event has ended.", ""));
}

// The same document serves both languages, but the entry still gets a copy for each.
void ActivityCatalog::Put(const json::JObjectPtr& doc) { Put(doc, doc); }

void ActivityCatalog::Put(const json::JObjectPtr& zh, const json::JObjectPtr& en) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The key comes from the Chinese document alone, so both documents should carry the same "_id".
  // An entry already under that id is replaced whole, in both languages.
  entries_[zh->Item("_id")->AsInt()] = {zh->Copy(), en->Copy()};
}

// An unknown id is ignored. Clients learn of a withdrawal on their next query, when Changes
// answers null for an id they still hold.
void ActivityCatalog::Withdraw(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.erase(id);
}

void ActivityCatalog::SetPictureBase(std::string base) {
  std::lock_guard<std::mutex> lock(mutex_);
  pictureBase_ = std::move(base);
}

std::string ActivityCatalog::PictureBase() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pictureBase_;
}

// Builds the reply in two passes under one lock: first the entries the client needs, then the ids
// it should drop. Begin and end times play no part here, so activities not yet begun or already
// ended are sent as well.
json::JObjectPtr ActivityCatalog::Changes(const std::map<int, int>& held, bool english) const {
  std::lock_guard<std::mutex> lock(mutex_);
  json::JObjectPtr out = JObject::New();
  for (const auto& [id, entry] : entries_) {
    const json::JObjectPtr& doc = english ? entry.en : entry.zh;
    auto h = held.find(id);
    // With version 1 held, a document at version 1 is skipped and one at version 2 is sent. The
    // version is read from the document of the chosen language, so a change should raise it in
    // both.
    if (h != held.end() && h->second >= doc->Item("version")->OptInt(0)) continue;
    // The picture address goes into a copy, so the stored document never carries it and a new base
    // applies from the next query. A document with its own "image" keeps it.
    json::JObjectPtr sent = doc->Copy();
    if (!pictureBase_.empty() && !sent->Find("image")) {
      sent->Add("image", pictureBase_ + "/activity/" + std::to_string(id) + ".png");
    }
    out->Put(std::to_string(id), sent);
  }
  for (const auto& [id, version] : held) {
    if (!entries_.count(id)) out->Put(std::to_string(id), json::JNull::New());
  }
  return out;
}

std::string ActivityCatalog::PictureOf(int id) {
  // 64x20 pixels of one colour, in stored (uncompressed) deflate blocks.
  constexpr uint32_t w = 64, h = 20;
  // Multiplication and remainder bind before the addition, so id 1 gives 107, 173, 149. The
  // highest possible sums are 249, 239 and 249, so each fits in a byte.
  const uint8_t rgb[3] = {static_cast<uint8_t>(60 + id * 47 % 190),
                          static_cast<uint8_t>(90 + id * 83 % 150),
                          static_cast<uint8_t>(120 + id * 29 % 130)};
  std::string raw;
  for (uint32_t y = 0; y < h; y++) {
    // Each PNG row starts with a filter byte, 0 for no filter. The data is therefore 20 rows of 1
    // + 64 * 3 bytes, 3860 in all.
    raw += '\0';
    for (uint32_t x = 0; x < w; x++) raw.append(reinterpret_cast<const char*>(rgb), 3);
  }
  std::string z = "\x78\x01";
  // A stored block has a 16-bit length, hence the 65535 limit. Its header is a byte that is 1 on
  // the last block, then the length and its complement, low byte first: 3860 gives 01 14 0F EB F0.
  for (size_t at = 0; at < raw.size();) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    z += static_cast<char>(at + n == raw.size() ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z.append(raw, at, n);
    at += n;
  }
  // Adler-32 over the uncompressed bytes, not the blocks: a starts at 1, b sums the values of a,
  // and b ends up in the high half.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Be32(z, (b << 16) | a);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  Be32(ihdr, w);
  Be32(ihdr, h);
  // The length is given explicitly because the zero bytes would otherwise end the string early.
  // The values are 8 bits per channel, colour type 2 (RGB), and default compression, filter and no
  // interlace.
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", "");
  return png;
}

// The query handler holds the catalog by shared pointer, so it stays alive as long as the handler
// does, even if the caller drops its own.
std::map<std::string, Handler> ActivityActions(std::shared_ptr<ActivityCatalog> catalog) {
  if (!catalog) catalog = std::make_shared<ActivityCatalog>(GameServer::NowUnixSeconds());
  std::map<std::string, Handler> a;

  // {"list": [[id, version], ...]}: the held activities. Pairs that are not
  // two whole numbers are ignored; a list that is not an array holds nothing.
  a["Activity.Query"] = [catalog](const Call& call, Session& s) {
    if (!s.player) return Reply::Error("请先登录");
    std::map<int, int> held;
    if (JArrayPtr list = call.param->Item("list")->GetArray()) {
      for (int i = 0; i < list->Count() && i < kMaxListed; i++) {
        JArrayPtr pair = list->Item(i)->GetArray();
        if (!pair || pair->Count() != 2) continue;
        std::optional<int> id = WholeInt(pair->Item(0)), version = WholeInt(pair->Item(1));
        // When an id is listed twice, the later pair wins.
        if (id && version) held[*id] = *version;
      }
    }
    return Reply::Ok(catalog->Changes(held, s.lang == Lang::En));
  };

  // Development gift codes: "TIMEDFRAME" grants frame 402 for an hour,
  // "TIMEDFRAME<n>" for n seconds (at most 30 days). The frame is kept in
  // the bag with its end time, so later logins carry it too.
  a["Redeem.Use"] = [](const Call& call, Session& s) {
    if (!s.player) return Reply::Error("请先登录");
    std::optional<std::string> code = call.param->Item("code")->GetString();
    const std::string prefix = kFrameCode;
    if (!code || code->compare(0, prefix.size(), prefix) != 0) return Reply::Error("兑换码无效");
    int64_t seconds = kDefaultFrameSeconds;
    const std::string digits = code->substr(prefix.size());
    if (!digits.empty()) {
      // The length test comes before the conversion so that std::stoll can't overflow and throw.
      // Leading zeros count as digits: "TIMEDFRAME00000060" is refused.
      if (digits.size() > 7 || digits.find_first_not_of("0123456789") != std::string::npos)
        return Reply::Error("兑换码无效");
      seconds = std::stoll(digits);
      if (seconds < 1 || seconds > kMaxFrameSeconds) return Reply::Error("兑换码无效");
    }
    // Creates the item if the player has none. Using a code again does not add time: the end is
    // set anew from now, so "TIMEDFRAME60" can also shorten a frame that had an hour left.
    OwnedItem& frame = s.player->items[kTimedFrame];
    frame.amount = 1;
    frame.validTime = s.server.Now() + seconds;
    json::JObjectPtr grant = JObject::New();
    grant->Add("id", kTimedFrame);
    grant->Add("amount", 1);
    grant->Add("vip", int64_t{0});
    grant->Add("validTime", frame.validTime);
    json::JArrayPtr result = json::JArray::New();
    result->Add(grant);
    return Reply::Ok(result);
  };
  return a;
}

// Without http no picture base is set, and activities go out without an added "image". The
// returned catalog is the one the handler reads, so later changes to it show in the next query.
std::shared_ptr<ActivityCatalog> InstallActivities(GameServer& server, HttpServices* http) {
  auto catalog = std::make_shared<ActivityCatalog>(server.Now());
  for (auto& [action, handler] : ActivityActions(catalog)) server.On(action, handler);
  if (http) {
    catalog->SetPictureBase(http->Url());
    http->Route("/activity", [](const HttpServiceRequest& req) {
      // "/activity/<id>.png", nothing else.
      const std::string name = req.path.substr(std::string("/activity/").size() - 1);
      int id = 0;
      // Demands a slash, at least one digit and ".png", with the first non-digit exactly at the
      // dot. The total stays under 12 characters, which leaves at most six digits, so std::stoi
      // can't overflow. The id need not be in the catalog.
      if (name.size() > 5 && name[0] == '/' && name.ends_with(".png") &&
          name.find_first_not_of("0123456789", 1) == name.size() - 4 && name.size() < 12) {
        id = std::stoi(name.substr(1, name.size() - 5));
        return HttpServiceReply{200, "image/png", ActivityCatalog::PictureOf(id)};
      }
      return HttpServiceReply::Text("not found", 404);
    });
  }
  return catalog;
}

}  // namespace xq::gameserver
