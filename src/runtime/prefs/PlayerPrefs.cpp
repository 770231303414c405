#include "runtime/prefs/PlayerPrefs.h"

#include <mutex>

#include "runtime/prefs/DataDir.h"

namespace xq::runtime {
namespace {

std::mutex& StoreMutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<PrefsStore>& Current() {
  static std::shared_ptr<PrefsStore> store;
  return store;
}

}  // namespace

std::shared_ptr<PrefsStore> PlayerPrefs::Store() {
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
