#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/platform/DownloadTexture.h"
#include "json/JToken.h"

namespace xq::shop {

// What tapping an activity's banner does.
enum class GoToType : int { None = 0, GotoDialog = 1, GotoContent = 2 };

enum class ActivityState : int { Before = 0, Started = 1, Ended = 2 };

// The common part of a server-defined activity, read from its document (the
// server's activity object, which is also what the cache keeps). "_id",
// "sortId" and "version" must be whole numbers and "beginTime" and "endTime"
// numbers, else the constructor throws the JSON library's type error; the
// texts and "gotoType" are optional.
class ActivityInfoBase {
 public:
  explicit ActivityInfoBase(const json::JObject& json);
  ActivityInfoBase(const ActivityInfoBase&) = delete;
  ActivityInfoBase& operator=(const ActivityInfoBase&) = delete;
  virtual ~ActivityInfoBase() = default;

  int32_t ID = 0;
  int32_t Index = 0;  // the sort key; lower first
  int32_t Version = 0;
  std::optional<std::string> Title;
  int64_t StartTime = 0;
  int64_t EndTime = 0;  // 0: no end
  // The banner picture's loader, null when the document has no picture.
  std::unique_ptr<framework::DownloadTexture> AdvPic;
  GoToType GotoType = GoToType::None;
  bool _IsShow = true;
  bool isLoaded = false;

  // Started, not ended and not switched off, by the device clock.
  virtual bool IsShow() const;
  bool IsBegin() const;
  bool IsForever() const { return EndTime == 0; }
  ActivityState GetState() const;
  // The document in the cache's member order.
  virtual json::JObjectPtr ToJson() const;

  // Delivers the banner picture (null without one, or when the download
  // failed): at once when there is nothing to fetch, else on a later frame.
  // isLoaded is set before the callback runs.
  void LoadTexture(std::function<void(runtime::AssetPtr)> callback);

  // The folder the pictures are kept in: the data folder + "/Activity/".
  static std::string PictureDir();

 private:
  std::optional<std::string> image_;
};

class ActivityInfo final : public ActivityInfoBase {
 public:
  explicit ActivityInfo(const json::JObject& json);

  std::optional<std::string> Content;
  std::optional<std::string> GotoViewName;
  std::optional<std::string> GotoViewArgs;

  std::optional<std::string> GetGotoViewArgs() const { return GotoViewArgs; }
  json::JObjectPtr ToJson() const override;
};

using ActivityInfoPtr = std::shared_ptr<ActivityInfo>;

}  // namespace xq::shop
