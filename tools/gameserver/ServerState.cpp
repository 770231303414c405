/*
 * Converts players and login states to JSON and back, and reads and replaces state files on disk.
 * A write goes to a temporary file beside the target, which then takes the target's name, so a
 * failure on the way leaves the old file in place. A read tells an absent file from a loaded and a
 * damaged one, and tries to move unusable content aside so that a later write does not destroy it.
 * The converters check numbers against their ranges before narrowing them, and each member written
 * by one must stay readable by its partner. Nothing here locks: two writers of one path would
 * share the same temporary name, so callers must take turns.
 */
#include "gameserver/ServerState.h"

#include <fcntl.h>
#include <openssl/sha.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace xq::gameserver {
using json::JArray;
using json::JObject;
using json::JObjectPtr;
using json::JToken;
using json::JTokenPtr;

namespace {

// Reads errno when called, so it must run before any cleanup call such as close or unlink, which
// may overwrite the value.
std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// One write may take only part of the text: if 10 bytes are asked for and 4 are taken, the next
// round starts at offset 4 with 6 left. An empty text succeeds without a write.
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A result of zero also ends the loop, since retrying without progress could spin for ever.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A whole number member within [lo, hi]; none for anything else.
std::optional<int64_t> Whole(const JTokenPtr& t, int64_t lo, int64_t hi) {
  if (!t || !t->IsNumber()) return std::nullopt;
  std::optional<int64_t> v = t->GetLong();
  std::optional<double> d = t->GetDouble();
  // The value read as an integer must equal the value read as a double, so a fraction such as 1.5
  // is refused instead of being cut to 1.
  if (!v || !d || static_cast<double>(*v) != *d || *v < lo || *v > hi) return std::nullopt;
  return v;
}

// Stays below the int limit of 2,147,483,647 in both signs, so values checked against it can be
// cast to int without loss.
constexpr int64_t kMaxAmount = 2'000'000'000;

// A member name that is a positive decimal id.
std::optional<int64_t> IdName(const std::string& name) {
  // Nine digits reach at most 999,999,999, so the sum below cannot overflow and the callers' casts
  // to int lose nothing.
  if (name.empty() || name.size() > 9) return std::nullopt;
  int64_t v = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  // Zero is refused, but leading zeros are not: "007" gives 7, the same id as "7".
  return v > 0 ? std::optional<int64_t>(v) : std::nullopt;
}

}  // namespace

// Returns false with a reason, if the caller wants one, for any failure up to and including the
// rename; until then the file at path is untouched.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const std::string tmp = path + ".tmp";
  // A leftover temporary file may be anything, a link included: it goes, and
  // the new one is created exclusively, so nothing is ever written through it.
  if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) {
    // unlink fails on a directory, for one, so whatever stands there is removed with its contents.
    std::error_code ec;
    std::filesystem::remove_all(tmp, ec);
    if (ec) return fail("cannot remove " + tmp + ": " + ec.message());
  }
  // Mode 0600 leaves the file to its owner alone, and the rename carries that mode over to path
  // whatever the old file had.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return fail(Errno("cannot create " + tmp));
  // The data must reach the disk before the rename; otherwise a crash could leave the new name on
  // an incomplete file.
  if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
    std::string why = Errno("cannot write " + tmp);
    ::close(fd);
    ::unlink(tmp.c_str());
    return fail(why);
  }
  if (::close(fd) != 0) {
    std::string why = Errno("cannot close " + tmp);
    ::unlink(tmp.c_str());
    return fail(why);
  }
  // The temporary file lies in the same directory, so the rename replaces the target in one step
  // and a reader finds either the old text or the new.
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    std::string why = Errno("cannot rename " + tmp);
    ::unlink(tmp.c_str());
    return fail(why);
  }
  // Syncing the directory makes the rename itself last through a crash. A bare file name has an
  // empty parent, which means the current directory. A failure here is not reported, because the
  // new file is already in place.
  std::filesystem::path dir = std::filesystem::path(path).parent_path();
  if (dir.empty()) dir = ".";
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

// Returns the new path, or an empty string when the rename failed and the file still stands at its
// old place.
std::string KeepAside(const std::string& path, int64_t nowUnixSeconds) {
  std::string aside = path + ".damaged-" + std::to_string(nowUnixSeconds);
  // rename would silently replace an earlier copy, so a free name is sought: "x.damaged-100", then
  // "x.damaged-100-1", "x.damaged-100-2". symlink_status does not follow links, so a dangling link
  // also counts as taken.
  for (int i = 1; std::filesystem::exists(std::filesystem::symlink_status(aside)); i++) {
    aside = path + ".damaged-" + std::to_string(nowUnixSeconds) + "-" + std::to_string(i);
  }
  if (::rename(path.c_str(), aside.c_str()) != 0) return {};
  return aside;
}

StateFileRead ReadStateFile(const std::string& path, int64_t nowUnixSeconds) {
  StateFileRead r;
  struct stat st {};
  // lstat looks at the link itself, so a symbolic link fails the regular-file test below and is
  // set aside even if its target is sound.
  if (::lstat(path.c_str(), &st) != 0) {
    // An absent file is no damage: the result keeps its initial outcome. Any other lstat error is
    // reported as damaged, but without trying to move the file.
    if (errno == ENOENT) return r;
    r.outcome = StateFileRead::Damaged;
    r.reason = Errno("cannot read " + path);
    return r;
  }
  auto damaged = [&](std::string why) {
    r.outcome = StateFileRead::Damaged;
    r.reason = std::move(why);
    // May be empty after a failed rename; the damaged file is then still at path, and the next
    // write there would replace it.
    r.keptAs = KeepAside(path, nowUnixSeconds);
    return r;
  };
  if (!S_ISREG(st.st_mode)) return damaged("not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return damaged(Errno("cannot open"));
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  JObjectPtr state;
  try {
    // A null result and an exception are treated alike; only the exception adds its message to the
    // reason.
    state = JObject::OptParse(text.str(), nullptr);
  } catch (const std::exception& e) {
    state = nullptr;
    error = e.what();
  }
  if (!state) return damaged("not a JSON object" + (error.empty() ? "" : ": " + error));
  r.outcome = StateFileRead::Loaded;
  r.state = state;
  return r;
}

std::string TokenHash(const std::string& token) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
  static const char* hex = "0123456789abcdef";
  std::string out;
  // Each byte gives two lowercase digits, high half first: 0xAF becomes "af", and the 32 bytes
  // make 64 characters.
  for (unsigned char c : digest) {
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

// Members at their default, such as a zero vipUntil, are left out, and PlayerFromJson fills them
// in again. A new member needs the same treatment there, or players stored without it will be
// refused.
JObjectPtr PlayerToJson(const Player& p) {
  JObjectPtr o = JObject::New();
  o->Add("id", p.id);
  o->Add("name", p.name);
  o->Add("tokenHash", p.tokenHash);
  o->Add("account", p.account);
  o->Add("lang", p.lang);
  o->Add("nScore", p.nScore);
  o->Add("rScore", p.rScore);
  o->Add("ring", p.ring);
  o->Add("avatar", p.avatar);
  o->Add("coins", p.coins);
  o->Add("bamboo", p.bamboo);
  JObjectPtr items = JObject::New();
  for (const auto& [id, owned] : p.items) {
    JObjectPtr i = JObject::New();
    i->Add("amount", owned.amount);
    i->Add("validTime", owned.validTime);
    i->Add("state", owned.state);
    // The id becomes a member name, which IdName accepts only from 1 to 999,999,999; one id
    // outside that range would make the whole player unreadable.
    items->Put(std::to_string(id), i);
  }
  o->Put("items", items);
  json::JArrayPtr claimed = JArray::New();
  for (const std::string& c : p.claimed) claimed->Add(c);
  o->Put("claimed", claimed);
  o->Add("endGame", p.endGame);
  if (p.location) o->Add("location", *p.location);
  if (p.newAccount) o->Add("newAccount", true);
  JObjectPtr ads = JObject::New();
  for (const auto& [order, t] : p.adClaims) ads->Add(std::to_string(order), t);
  o->Put("adClaims", ads);
  JObjectPtr grants = JObject::New();
  for (const auto& [rule, g] : p.grants) {
    JObjectPtr i = JObject::New();
    i->Add("day", g.day);
    i->Add("count", g.count);
    i->Add("total", g.total);
    i->Add("last", g.last);
    grants->Put(rule, i);
  }
  o->Put("grants", grants);
  if (p.vipUntil) o->Add("vipUntil", p.vipUntil);
  if (p.firstPayTimes) o->Add("firstPayTimes", p.firstPayTimes);
  return o;
}

// Stops at the first bad member and returns no player at all, so a half-read one never reaches the
// caller; why then names the member.
std::optional<Player> PlayerFromJson(const JToken& t, std::string* why) {
  auto bad = [&](const std::string& what) -> std::optional<Player> {
    if (why) *why = "player: " + what;
    return std::nullopt;
  };
  if (!t.IsObject()) return bad("not an object");
  Player p;
  std::optional<int64_t> id = Whole(t.Item("id"), 1, INT32_MAX);
  if (!id) return bad("id");
  p.id = *id;
  if (!t.Item("name")->IsString() || !t.Item("account")->IsString()) return bad("name or account");
  p.name = t.Item("name")->AsString();
  p.account = t.Item("account")->AsString();
  p.tokenHash = t.Item("tokenHash")->OptString();
  p.lang = t.Item("lang")->OptString();
  struct IntField {
    const char* name;
    int* field;
    int64_t lo, hi;
  } fields[] = {{"nScore", &p.nScore, -kMaxAmount, kMaxAmount},
                {"rScore", &p.rScore, -kMaxAmount, kMaxAmount},
                {"ring", &p.ring, 0, INT32_MAX},
                {"coins", &p.coins, 0, kMaxAmount},
                {"bamboo", &p.bamboo, 0, kMaxAmount}};
  // All five are required: a missing one fails Whole just as a fraction or an out-of-range value
  // does. The bounds fit an int, which makes the cast below lossless.
  for (const IntField& f : fields) {
    std::optional<int64_t> v = Whole(t.Item(f.name), f.lo, f.hi);
    if (!v) return bad(f.name);
    *f.field = static_cast<int>(*v);
  }
  // Files written before avatars were kept hold none: the default picture.
  if (std::optional<int64_t> avatar = Whole(t.Item("avatar"), 1, 15))
    p.avatar = static_cast<int>(*avatar);
  // Drops any items a fresh Player may start with, so that the player ends up with exactly those
  // in the file.
  p.items.clear();
  if (JObjectPtr items = t.Item("items")->GetObject()) {
    for (const JTokenPtr& i : *items) {
      std::optional<int64_t> itemId = IdName(i->Name());
      std::optional<int64_t> amount = Whole(i->Item("amount"), 0, kMaxAmount);
      std::optional<int64_t> valid = Whole(i->Item("validTime"), -1, INT64_MAX);
      std::optional<int64_t> state = Whole(i->Item("state"), 0, 2);
      // One bad item refuses the player instead of being skipped, which would lose it for good at
      // the next save.
      if (!itemId || !amount || !valid || !state) return bad("item " + i->Name());
      p.items[static_cast<int>(*itemId)] = {static_cast<int>(*amount), *valid,
                                            static_cast<int>(*state)};
    }
  }
  if (json::JArrayPtr claimed = t.Item("claimed")->GetArray()) {
    for (const JTokenPtr& c : *claimed) p.claimed.insert(c->OptString());
  }
  p.endGame = t.Item("endGame")->OptString("{}");
  if (t.Item("location")->IsString()) p.location = t.Item("location")->AsString();
  // Players stored before the flag existed have chosen their names.
  p.newAccount = t.Item("newAccount")->OptBool(false);
  if (JObjectPtr ads = t.Item("adClaims")->GetObject()) {
    for (const JTokenPtr& a : *ads) {
      std::optional<int64_t> order = IdName(a->Name());
      std::optional<int64_t> when = Whole(a, 0, INT64_MAX);
      if (!order || !when) return bad("ad claim " + a->Name());
      p.adClaims[static_cast<int>(*order)] = *when;
    }
  }
  if (JObjectPtr grants = t.Item("grants")->GetObject()) {
    for (const JTokenPtr& g : *grants) {
      std::optional<int64_t> day = Whole(g->Item("day"), -1, INT64_MAX);
      std::optional<int64_t> count = Whole(g->Item("count"), 0, INT32_MAX);
      std::optional<int64_t> total = Whole(g->Item("total"), 0, INT64_MAX);
      std::optional<int64_t> last = Whole(g->Item("last"), 0, INT64_MAX);
      if (!day || !count || !total || !last) return bad("grant " + g->Name());
      p.grants[g->Name()] = {*day, static_cast<int>(*count), *total, *last};
    }
  }
  std::optional<int64_t> vipUntil = Whole(t.Item("vipUntil"), 0, INT64_MAX);
  std::optional<int64_t> firstPay = Whole(t.Item("firstPayTimes"), 0, INT32_MAX);
  // Absent means 0, but a member that is present and invalid, such as -5, refuses the player
  // instead of quietly becoming 0.
  if (!t.Item("vipUntil")->IsNone() && !vipUntil) return bad("vipUntil");
  if (!t.Item("firstPayTimes")->IsNone() && !firstPay) return bad("firstPayTimes");
  p.vipUntil = vipUntil.value_or(0);
  p.firstPayTimes = static_cast<int>(firstPay.value_or(0));
  return p;
}

JObjectPtr LoginStateToJson(const LoginState& s) {
  JObjectPtr o = JObject::New();
  o->Add("desk", s.deskJson);
  o->Add("stallId", s.stallId);
  o->Add("stallDeskId", s.stallDeskId);
  // Left out when unset, so that after reading back "no value" stays distinct from a stored 0.
  if (s.rewardCoin) o->Add("rewardCoin", *s.rewardCoin);
  return o;
}

// Only the desk text is required, and it is kept as a string without being parsed here; the two
// ids fall back to 0.
std::optional<LoginState> LoginStateFromJson(const JToken& t, std::string* why) {
  if (!t.IsObject() || !t.Item("desk")->IsString()) {
    if (why) *why = "login state: not an object with a desk";
    return std::nullopt;
  }
  LoginState s;
  s.deskJson = t.Item("desk")->AsString();
  s.stallId = t.Item("stallId")->OptInt(0);
  s.stallDeskId = t.Item("stallDeskId")->OptInt(0);
  if (t.Item("rewardCoin")->IsNumber()) s.rewardCoin = t.Item("rewardCoin")->OptLong(0);
  return s;
}

}  // namespace xq::gameserver
