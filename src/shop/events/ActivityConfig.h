#pragma once

#include <map>
#include <string>

#include "core/links/BaseConfig.h"
#include "json/JToken.h"
#include "shop/events/ActivityInfo.h"

namespace xq::shop {

// The activities the client holds for the display language chosen at start,
// and their cache: "Activity/<lang>/Index" (a JSON array of {"ID": id}) and
// one document "Activity/<lang>/<id>" per activity, so that the login query
// can tell the server which activities and versions are held already.
class ActivityConfig : public core::BaseConfig {
 public:
  // Loads the cache. A missing index holds nothing; an index entry without a
  // file is skipped; a damaged document is logged and deleted; a damaged or
  // unreadable index is logged and the whole "Activity" folder (every
  // language and the pictures) deleted, so the next query fetches everything.
  void InitConfig(const framework::JsonLiteDB& db) override;

  // "Activity/" + the member name of the display language + "/".
  static std::string Folder();

  ActivityInfoPtr Item(int id) const;
  // Replaces any activity of that id with one built from json and, when save
  // is set, writes its document. A malformed document throws and changes
  // nothing. True once added.
  bool AddActivity(int id, const json::JObject& json, bool save);
  // False (logged) when the id is not held; else drops it and its file.
  bool RemoveActivity(int id);
  // Writes the index of every held activity in id order.
  void SaveIndex() const;

  // Held activities by id.
  const std::map<int, ActivityInfoPtr>& activityDict() const { return activityDict_; }
  // {"list": [[ID, Version], ...]} in id order, the activity query's parameters.
  json::JArrayPtr QueryList() const;

 private:
  void loadIndex(const std::string& folder, const std::string& text);

  std::map<int, ActivityInfoPtr> activityDict_;
  std::string folder_;
};

}  // namespace xq::shop
