/*
 * Turns an activity's JSON document into an object and back, and answers whether the activity runs
 * now. The base constructor reads the common members and makes a loader when a picture is named;
 * the derived class adds its own texts. ToJson writes the keys the constructors read, so a saved
 * document can be loaded again. LoadTexture hands out the picture and marks the activity loaded.
 */
#include "shop/events/ActivityInfo.h"

#include <utility>

#include "framework/localisation/TimeUtil.h"
#include "framework/storage/CacheFile.h"

namespace xq::shop {

namespace {

// A text member: none when missing or null; anything else must be text.
std::optional<std::string> OptText(const json::JObject& json, const char* key) {
  json::JTokenPtr v = json.Item(key);
  if (!v->IsValid()) return std::nullopt;
  return v->AsString();
}

// Writes an absent text as an explicit null, which OptText reads back as absent, so the key stays
// in the document.
void PutText(json::JObject& out, const char* key, const std::optional<std::string>& v) {
  if (v)
    out.Add(key, *v);
  else
    out.Put(key, json::JNull::New());
}

}  // namespace

// GotoType is cast without a range check, so a number outside the enum is kept and written back by
// ToJson unchanged.
ActivityInfoBase::ActivityInfoBase(const json::JObject& json)
    : ID(json.Item("_id")->AsInt()),
      Index(json.Item("sortId")->AsInt()),
      Version(json.Item("version")->AsInt()),
      Title(OptText(json, "title")),
      StartTime(json.Item("beginTime")->AsLong()),
      EndTime(json.Item("endTime")->AsLong()),
      GotoType(static_cast<GoToType>(json.Item("gotoType")->OptInt(0))),
      image_(OptText(json, "image")) {
  // An empty name counts as no picture: no loader is made and ToJson writes null.
  if (image_ && image_->empty()) image_.reset();
  if (image_) AdvPic = std::make_unique<framework::DownloadTexture>(PictureDir(), *image_);
}

std::string ActivityInfoBase::PictureDir() { return framework::CacheFile::RootDir() + "Activity/"; }

// The start is inclusive and the end exclusive: with 100 and 200, it runs from 100 to 199.
bool ActivityInfoBase::IsBegin() const {
  const int64_t now = framework::TimeUtil::Timestamp();
  return now >= StartTime && (EndTime == 0 || now < EndTime);
}

// _IsShow is not in the document, so an activity rebuilt from JSON is switched on again.
bool ActivityInfoBase::IsShow() const { return IsBegin() && _IsShow; }

ActivityState ActivityInfoBase::GetState() const {
  const int64_t now = framework::TimeUtil::Timestamp();
  if (now < StartTime) return ActivityState::Before;
  if (EndTime != 0 && now >= EndTime) return ActivityState::Ended;
  return ActivityState::Started;
}

json::JObjectPtr ActivityInfoBase::ToJson() const {
  json::JObjectPtr o = json::JObject::New();
  o->Add("_id", ID);
  o->Add("version", Version);
  o->Add("sortId", Index);
  PutText(*o, "title", Title);
  o->Add("beginTime", StartTime);
  o->Add("endTime", EndTime);
  PutText(*o, "image", image_);
  o->Add("gotoType", static_cast<int>(GotoType));
  return o;
}

void ActivityInfoBase::LoadTexture(std::function<void(runtime::AssetPtr)> callback) {
  if (!AdvPic || AdvPic->Pic) {
    isLoaded = true;
    if (callback) callback(AdvPic ? AdvPic->Pic : nullptr);
    return;
  }
  // The loader dies with this activity and then never calls back.
  AdvPic->LoadAsync([this, callback = std::move(callback)] {
    // Set even when Pic is null, so a failed download does not count as still loading.
    isLoaded = true;
    if (callback) callback(AdvPic->Pic);
  });
}

ActivityInfo::ActivityInfo(const json::JObject& json)
    : ActivityInfoBase(json),
      Content(OptText(json, "content")),
      GotoViewName(OptText(json, "gotoViewName")),
      GotoViewArgs(OptText(json, "gotoViewArgs")) {}

json::JObjectPtr ActivityInfo::ToJson() const {
  json::JObjectPtr o = ActivityInfoBase::ToJson();
  PutText(*o, "content", Content);
  PutText(*o, "gotoViewName", GotoViewName);
  PutText(*o, "gotoViewArgs", GotoViewArgs);
  return o;
}

}  // namespace xq::shop
