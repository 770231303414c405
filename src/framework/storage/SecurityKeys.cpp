/*
 * Keeps key and IV pairs in one registry shared by the process and guarded by its mutex. Lookup
 * answers from the registry if it can; otherwise it loads the text resource, parses it, checks the
 * sizes and keeps the pair only if it passes. Install puts a pair in directly, ahead of the
 * resource of that name.
 */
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

// Built on the first call, so use during static initialisation in another file still finds it
// ready.
Registry& Keys() {
  static Registry r;
  return r;
}

}  // namespace

std::optional<KeyPair> keys::Lookup(std::string_view kind, bool (*fits)(const KeyPair&),
                                    std::string_view name) {
  Registry& r = Keys();
  // Held across the load too, so two threads asking for the same new name do not both load it.
  std::lock_guard lock(r.mutex);
  if (auto it = r.pairs.find(name); it != r.pairs.end()) return it->second;

  std::string problem;
  std::optional<KeyPair> pair;
  if (auto asset = runtime::ResManager::Ins().Load(name, runtime::AssetType::Text)) {
    pair = ParseKeyResource(asset->text());
    if (!pair) {
      problem = "has no key= and iv= lines";
    } else if (!fits(*pair)) {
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
  // Only the message is limited to once per name. The failure itself is not kept, so the next call
  // tries the resource again.
  if (r.reported.emplace(name).second) {
    Log::Error("[Security] " + std::string(kind) + " key resource \"" + std::string(name) + "\" " +
               problem);
  }
  return std::nullopt;
}

void keys::Install(std::string_view name, KeyPair pair) {
  Registry& r = Keys();
  std::lock_guard lock(r.mutex);
  r.pairs.insert_or_assign(std::string(name), std::move(pair));
  if (auto it = r.reported.find(name); it != r.reported.end()) r.reported.erase(it);
}

std::optional<KeyPair> ParseKeyResource(std::string_view text) {
  std::optional<std::string> key, iv;
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // On the last line nl is npos: the line takes the whole rest and text becomes empty, which
    // ends the loop.
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    // With Windows line endings the '\r' would otherwise join the value and make a 16-byte key 17
    // bytes long.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with('#')) continue;
    // The value is taken as it stands, spaces included, and a later line replaces an earlier one.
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

}  // namespace xq::framework
