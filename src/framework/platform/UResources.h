#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/res/ResManager.h"

namespace xq::framework {

// Loads by plain path through the resource manager: a downloaded replacement
// wins over the built-in asset. The language-aware twin is LResources.
class UResources {
 public:
  using OnFile = runtime::ResManager::OnFile;

  static runtime::AssetPtr Load(std::string_view path,
                                runtime::AssetType type = runtime::AssetType::Text);
  static void LoadAsync(std::string_view path, runtime::AssetType type,
                        runtime::ResManager::OnAsset onDone, runtime::OwnerToken owner = {});
  static std::string ReqFile(std::string_view path);
  static runtime::FileRequest LoadStreamingAsset(std::string_view path);
  static void LoadStreamingAssetAsync(std::string_view path, OnFile onDone,
                                      runtime::OwnerToken owner = {});
  static bool ReqScene(std::string_view path);
  static void ReqSceneAsync(std::string_view path, std::function<void(bool)> onDone,
                            runtime::OwnerToken owner = {});

  // Web assets through the download cache: the cached copy, or the URL itself.
  // The synchronous form answers from the cache only (the main thread never
  // blocks on the network); on a miss the request carries the error "not
  // cached" and the caller uses the asynchronous form.
  static runtime::FileRequest LoadAsset(std::string_view dir, std::string_view url);
  static void LoadAssetAsync(std::string_view dir, std::string_view url, OnFile onDone,
                             runtime::OwnerToken owner = {});
  // Stores a downloaded asset unless a cached copy exists; false (logged) on
  // a failed download or write.
  static bool SaveAsset(std::string_view dir, std::string_view url,
                        const runtime::FileRequest& www);
  static bool RemoveAsset(std::string_view dir, std::string_view url);
};

}  // namespace xq::framework
