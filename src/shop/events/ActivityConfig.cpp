#include "shop/events/ActivityConfig.h"

#include <exception>

#include "framework/localisation/Localization.h"
#include "framework/storage/CacheFile.h"
#include "runtime/core/Log.h"

namespace xq::shop {

using framework::CacheFile;
using runtime::Log;

namespace {

// The document of one cached activity, or null (logged) when it cannot be used.
json::JObjectPtr ReadDocument(const std::string& path, int32_t id) {
  std::string text;
  if (!CacheFile::Read(path, text)) {
    Log::Error("Load local activity [" + std::to_string(id) + "] cache failed: unreadable");
    return nullptr;
  }
  try {
    json::JObjectPtr doc = json::JToken::Parse(text)->AsObject();
    doc->Item("version")->AsInt();
    return doc;
  } catch (const std::exception& e) {
    Log::Error("Load local activity [" + std::to_string(id) + "] cache failed: " + e.what());
    return nullptr;
  }
}

}  // namespace

std::string ActivityConfig::Folder() {
  return std::string("Activity/") + framework::LanguageName(framework::Localization::Language()) +
         "/";
}

void ActivityConfig::InitConfig(const framework::JsonLiteDB&) {
  activities_.clear();
  const std::string folder = Folder();
  const std::string indexPath = folder + "Index";
  if (!CacheFile::IsFileExist(indexPath)) return;
  std::string text;
  if (!CacheFile::Read(indexPath, text)) {
    Log::Error("Load local activity index failed: unreadable " + indexPath);
    return;
  }
  json::JArrayPtr index;
  try {
    index = json::JToken::Parse(text)->AsArray();
  } catch (const std::exception& e) {
    Log::Error("Load local activity index failed: " + std::string(e.what()));
    return;
  }
  for (int i = 0; i < index->Count(); i++) {
    json::JObjectPtr item = index->Item(i)->GetObject();
    auto id = item ? item->Item("ID")->GetInt() : std::nullopt;
    if (!id) {
      Log::Error("Load local activity index: entry " + std::to_string(i) + " has no ID");
      continue;
    }
    const std::string path = folder + std::to_string(*id);
    if (!CacheFile::IsFileExist(path)) continue;
    json::JObjectPtr doc = ReadDocument(path, *id);
    if (!doc) continue;
    CachedActivity entry{*id, doc->Item("version")->AsInt(), doc};
    bool replaced = false;
    for (auto& a : activities_)
      if (a.ID == *id) {
        a = entry;
        replaced = true;
      }
    if (!replaced) activities_.push_back(std::move(entry));
  }
}

json::JArrayPtr ActivityConfig::QueryList() const {
  auto list = json::JArray::New();
  for (const auto& a : activities_) {
    auto pair = json::JArray::New();
    pair->Add(a.ID);
    pair->Add(a.Version);
    list->Add(pair);
  }
  return list;
}

}  // namespace xq::shop
