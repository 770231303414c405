#pragma once

#include <map>
#include <memory>
#include <string>

#include "json/JToken.h"

namespace xq::framework {
using json::JObjectPtr;

// What the app root hears of the patch and update flow.
class IUpdateListener {
 public:
  virtual ~IUpdateListener() = default;
  virtual void OnProgress(float progress) = 0;
  virtual void OnMainUpdateFound() = 0;
  virtual void OnPatchUpdateFound() = 0;
  virtual void OnDownloadFail() = 0;
  virtual void OnDownloadFinish() = 0;
  virtual void OnVerifyStart() = 0;
  virtual void OnVerifyFail() = 0;
  virtual void OnVerifySuccess() = 0;
  virtual void OnError(const std::string& error) = 0;
};

struct PatchRecord {
  std::string Name;
  std::string Md5;
  float Size = 0;
};

struct PatchIndex {
  int Version = 0;
  int PatchVersion = 0;
  std::string PatchBaseURL;
  std::string PatchInfo;
  std::map<std::string, PatchRecord> Patches;
  float TotalPatchSize = 0;
};

// The patch and update service that would fill the download folder. The
// client initialises it switched off, so every operation returns at once and
// no patch index is ever loaded; the download and verification flow is not
// part of this client.
class UpdateManager {
 public:
  static constexpr const char* INDEX_FILE_NAME = ".patchIndex";

  static UpdateManager& Ins();

  void Init(int versionCode, bool enable);
  void CheckUpdate(const std::string& url, const JObjectPtr& customData,
                   std::shared_ptr<IUpdateListener> listener);
  void GoToMainUpdate();
  void GotoPatchUpdate();

  bool isEnable() const { return isEnable_; }
  int VersionCode() const { return VersionCode_; }
  // The installed patch index's version, -1 while none is loaded.
  int PatchVersionCode() const { return _patchIndexLocal ? _patchIndexLocal->PatchVersion : -1; }

 private:
  bool isEnable_ = false;
  int VersionCode_ = 0;
  std::unique_ptr<PatchIndex> _patchIndexLocal;
};

}  // namespace xq::framework
