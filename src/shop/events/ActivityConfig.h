#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/links/BaseConfig.h"
#include "json/JToken.h"

namespace xq::shop {

// One activity held in the cache: its id, version and cached document.
struct CachedActivity {
  int32_t ID = 0;
  int32_t Version = 0;
  json::JObjectPtr Document;
};

// The activities feature's config: the activity documents cached for the
// display language, which tell the server what the client already holds.
class ActivityConfig : public core::BaseConfig {
 public:
  // Loads "Activity/<lang>/Index" (a JSON array of {"ID": id}) and the
  // document "Activity/<lang>/<id>" of each entry. A missing index holds
  // nothing; a missing document is skipped; an unreadable index or document is
  // logged and left out.
  void InitConfig(const framework::JsonLiteDB& db) override;

  // "Activity/" + the member name of the display language + "/".
  static std::string Folder();

  // In index order.
  const std::vector<CachedActivity>& Activities() const { return activities_; }
  // [[ID, Version], ...] in index order, the list the activity query sends.
  json::JArrayPtr QueryList() const;

 private:
  std::vector<CachedActivity> activities_;
};

}  // namespace xq::shop
