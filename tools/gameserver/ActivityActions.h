#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "json/JToken.h"

namespace xq::gameserver {

// The server's own activities, which "Activity.Query" answers from: each an
// activity document in the client's keys, in Chinese and English. It starts
// with a notice, four banners that open screens, one not begun and one
// ended; tests add, change and withdraw activities. Any thread.
class ActivityCatalog {
 public:
  // The activities relative to `now` (server unix seconds).
  explicit ActivityCatalog(int64_t now);

  // Adds or replaces the activity of the document's "_id" (one document for
  // both languages); a change should raise its "version".
  void Put(const json::JObjectPtr& doc);
  // Adds or replaces an activity in both languages.
  void Put(const json::JObjectPtr& zh, const json::JObjectPtr& en);
  void Withdraw(int id);
  // Pictures are given as base + "/activity/<id>.png" (empty: no pictures).
  void SetPictureBase(std::string base);
  std::string PictureBase() const;

  // The reply to a client holding `held` (id -> version): every activity it
  // lacks or holds in an older version, and null for each id it holds that
  // the server no longer has.
  json::JObjectPtr Changes(const std::map<int, int>& held, bool english) const;

  // A banner picture: a small PNG of one colour per id.
  static std::string PictureOf(int id);

 private:
  struct Entry {
    json::JObjectPtr zh, en;
  };
  mutable std::mutex mutex_;
  std::map<int, Entry> entries_;
  std::string pictureBase_;
};

}  // namespace xq::gameserver
