#include "framework/storage/SecurityKeys.h"

#include <map>
#include <mutex>
#include <set>

#include "runtime/core/Log.h"
#include "runtime/res/ResManager.h"

namespace xq::framework {
namespace {

using runtime::Log;

struct Registry {
  std::mutex mutex;
  std::map<std::string, KeyPair, std::less<>> pairs;
  std::set<std::string, std::less<>> reported;
};

Registry& Keys() {
  static Registry r;
  return r;
}

bool SizesFit(std::string_view kind, const KeyPair& p) {
  if (kind == "AES") {
    return (p.key.size() == 16 || p.key.size() == 24 || p.key.size() == 32) && p.iv.size() == 16;
  }
  return p.key.size() == 8 && p.iv.size() == 8;
}

std::optional<KeyPair> Lookup(std::string_view kind, std::string_view name) {
  Registry& r = Keys();
  std::lock_guard lock(r.mutex);
  if (auto it = r.pairs.find(name); it != r.pairs.end()) return it->second;

  std::string problem;
  std::optional<KeyPair> pair;
  if (auto asset = runtime::ResManager::Ins().Load(name, runtime::AssetType::Text)) {
    pair = ParseKeyResource(asset->text());
    if (!pair) {
      problem = "has no key= and iv= lines";
    } else if (!SizesFit(kind, *pair)) {
      problem = "has a key or IV of the wrong size";
      pair.reset();
    }
  } else {
    problem = "is missing";
  }
  if (pair) {
    r.pairs.emplace(std::string(name), *pair);
    return pair;
  }
  if (r.reported.emplace(name).second) {
    Log::Error("[Security] " + std::string(kind) + " key resource \"" + std::string(name) + "\" " +
               problem);
  }
  return std::nullopt;
}

void Install(std::string_view name, KeyPair pair) {
  Registry& r = Keys();
  std::lock_guard lock(r.mutex);
  r.pairs.insert_or_assign(std::string(name), std::move(pair));
  if (auto it = r.reported.find(name); it != r.reported.end()) r.reported.erase(it);
}

}  // namespace

std::optional<KeyPair> ParseKeyResource(std::string_view text) {
  std::optional<std::string> key, iv;
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with('#')) continue;
    if (line.starts_with("key=")) key = std::string(line.substr(4));
    if (line.starts_with("iv=")) iv = std::string(line.substr(3));
  }
  if (!key || !iv) return std::nullopt;
  return KeyPair{std::move(*key), std::move(*iv)};
}

void ResetSecurityKeys() {
  Registry& r = Keys();
  std::lock_guard lock(r.mutex);
  r.pairs.clear();
  r.reported.clear();
}

std::optional<KeyPair> AESKey::Get(std::string_view name) { return Lookup("AES", name); }
void AESKey::Set(std::string_view name, KeyPair pair) { Install(name, std::move(pair)); }
std::optional<std::string> AESKey::Field(std::string_view name, bool key) {
  auto p = Get(name);
  if (!p) return std::nullopt;
  return key ? p->key : p->iv;
}

std::optional<KeyPair> DESKey::Get(std::string_view name) { return Lookup("DES", name); }
void DESKey::Set(std::string_view name, KeyPair pair) { Install(name, std::move(pair)); }
std::optional<std::string> DESKey::Field(std::string_view name, bool key) {
  auto p = Get(name);
  if (!p) return std::nullopt;
  return key ? p->key : p->iv;
}

}  // namespace xq::framework
