#include "runtime/prefs/PlayerPrefs.h"

#include <mutex>

#include "runtime/prefs/DataDir.h"

namespace xq::runtime {
namespace {

std::mutex& StoreMutex() {
  static std::mutex m;
  return m;
}

// Set when the process-wide store has been destroyed at exit. Plain bool, so
// it can still be read by static objects that are destroyed after the store.
constinit bool storeGone = false;

struct StoreHolder {
  std::shared_ptr<PrefsStore> store;
  ~StoreHolder() {
    store.reset();
    storeGone = true;
  }
};

std::shared_ptr<PrefsStore>& Current() {
  static StoreHolder holder;
  return holder.store;
}

}  // namespace

std::shared_ptr<PrefsStore> PlayerPrefs::Store() {
  if (storeGone) {
    // A static object that outlives the store still writes at exit: straight
    // through to the same file, so the value is neither lost nor read from
    // freed memory. Deliberately never destroyed.
    static auto* late = new std::shared_ptr<PrefsStore>(
        std::make_shared<FilePrefsStore>(DataDir() / FilePrefsStore::kDefaultFileName));
    return *late;
  }
  std::lock_guard lock(StoreMutex());
  auto& s = Current();
  if (!s) {
    s = std::make_shared<FilePrefsStore>(DataDir() / FilePrefsStore::kDefaultFileName,
                                         FilePrefsStore::WriteMode::OncePerFrame);
  }
  return s;
}

std::shared_ptr<PrefsStore> PlayerPrefs::Install(std::shared_ptr<PrefsStore> store) {
  std::lock_guard lock(StoreMutex());
  auto previous = std::move(Current());
  Current() = std::move(store);
  return previous;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
  return Store()->GetString(key, def);
}
int PlayerPrefs::GetInt(std::string_view key, int def) { return Store()->GetInt(key, def); }
float PlayerPrefs::GetFloat(std::string_view key, float def) { return Store()->GetFloat(key, def); }
bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  return Store()->SetString(key, value);
}
bool PlayerPrefs::SetInt(std::string_view key, int value) { return Store()->SetInt(key, value); }
bool PlayerPrefs::SetFloat(std::string_view key, float value) {
  return Store()->SetFloat(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) { return Store()->HasKey(key); }
bool PlayerPrefs::DeleteKey(std::string_view key) { return Store()->DeleteKey(key); }
bool PlayerPrefs::DeleteAll() { return Store()->DeleteAll(); }
bool PlayerPrefs::Save() { return Store()->Save(); }

}  // namespace xq::runtime
