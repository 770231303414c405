/*
 * Keeps activities in memory by ID and mirrors them on disk, as one file per activity plus an
 * "Index" file listing the IDs, in a folder per language. InitConfig reads the index first and
 * then the files it names. AddActivity and RemoveActivity change memory and the activity files but
 * not the index, so SaveIndex has to follow a batch of changes for the next start to find them.
 * QueryList reports what is held.
 */
#include "shop/events/ActivityConfig.h"

#include <exception>
#include <utility>

#include "framework/localisation/Localization.h"
#include "framework/storage/CacheFile.h"
#include "runtime/core/Log.h"

namespace xq::shop {

using framework::CacheFile;
using runtime::Log;

std::string ActivityConfig::Folder() {
  return std::string("Activity/") + framework::LanguageName(framework::Localization::Language()) +
         "/";
}

void ActivityConfig::InitConfig(const framework::JsonLiteDB&) {
  activityDict_.clear();
  folder_ = Folder();
  const std::string indexPath = folder_ + "Index";
  // No index simply means nothing has been cached for this language, which is not a failure.
  if (!CacheFile::IsFileExist(indexPath)) return;
  std::string text;
  bool ok = CacheFile::Read(indexPath, text);
  if (ok) {
    try {
      loadIndex(folder_, text);
      return;
    } catch (const std::exception& e) {
      Log::Error(std::string("Load local activity index: ") + e.what());
    }
  }
  // Reached when the read fails or loadIndex throws. Entries loaded before the throw go too, and
  // the delete covers the folders of all languages.
  activityDict_.clear();
  Log::Error("Load local activity index failed! Clear all local cache.");
  CacheFile::DeleteDir("Activity");
}

void ActivityConfig::loadIndex(const std::string& folder, const std::string& text) {
  json::JArrayPtr index = json::JToken::Parse(text)->AsArray();
  for (int i = 0; i < index->Count(); i++) {
    // An entry without a whole-number "ID" makes the index unusable.
    const int id = index->Item(i)->Item("ID")->AsInt();
    const std::string path = folder + std::to_string(id);
    if (!CacheFile::IsFileExist(path)) continue;
    std::string doc;
    bool loaded = false;
    if (CacheFile::Read(path, doc)) {
      // Caught per entry, so one bad document costs only its own file and the rest still load.
      try {
        json::JObjectPtr obj = json::JToken::Parse(doc)->AsObject();
        loaded = AddActivity(id, *obj, false);
      } catch (const std::exception& e) {
        Log::Error("Load local activity [" + std::to_string(id) + "]: " + e.what());
      }
    }
    if (!loaded) {
      Log::Error("Load local activity [" + std::to_string(id) +
                 "] cache failed! Delete the cache.");
      CacheFile::DeleteFile(path);
    }
  }
}

ActivityInfoPtr ActivityConfig::Item(int id) const {
  auto it = activityDict_.find(id);
  return it == activityDict_.end() ? nullptr : it->second;
}

bool ActivityConfig::AddActivity(int id, const json::JObject& json, bool save) {
  if (folder_.empty()) folder_ = Folder();
  // Built first: a malformed document throws and leaves the held one alone.
  auto info = std::make_shared<ActivityInfo>(json);
  // For id 5 and a document whose ID is 7, a held 5 and a held 7 are both dropped and then 7 is
  // stored. Checking first avoids the error RemoveActivity logs for an unknown id.
  if (activityDict_.count(id)) RemoveActivity(id);
  // The document's own id keys the map, the file and the index alike, so a
  // document filed under another member name is still found at the next start.
  if (info->ID != id && activityDict_.count(info->ID)) RemoveActivity(info->ID);
  activityDict_[info->ID] = info;
  if (save) CacheFile::Save(folder_ + std::to_string(info->ID), info->ToJson()->ToString());
  return true;
}

bool ActivityConfig::RemoveActivity(int id) {
  auto it = activityDict_.find(id);
  if (it == activityDict_.end()) {
    Log::Error("RemoveActivity id=" + std::to_string(id) + " not exists!");
    return false;
  }
  activityDict_.erase(it);
  CacheFile::DeleteFile(folder_ + std::to_string(id));
  return true;
}

void ActivityConfig::SaveIndex() const {
  auto index = json::JArray::New();
  for (const auto& [id, info] : activityDict_) {
    auto entry = json::JObject::New();
    entry->Add("ID", id);
    index->Add(entry);
  }
  // folder_ is still empty when neither InitConfig nor AddActivity has run.
  CacheFile::Save((folder_.empty() ? Folder() : folder_) + "Index", index->ToString());
}

// Gives one [ID, Version] pair per held activity, as an array of arrays; the outer array is empty
// when none is held.
json::JArrayPtr ActivityConfig::QueryList() const {
  auto list = json::JArray::New();
  for (const auto& [id, info] : activityDict_) {
    auto pair = json::JArray::New();
    pair->Add(info->ID);
    pair->Add(info->Version);
    list->Add(pair);
  }
  return list;
}

}  // namespace xq::shop
