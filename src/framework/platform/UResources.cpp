/*
 * Forwards plain-path loads to the resource manager and adds the network step for web assets.
 * LoadAssetAsync tries the download cache first and falls back to HttpManager, but it does not
 * store what it downloads; the caller passes the result to SaveAsset for that. Asynchronous
 * answers built here from local data are put off to the next frame.
 */
#include "framework/platform/UResources.h"

#include "framework/platform/HttpManager.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"

namespace xq::framework {

using runtime::FileRequest;
using runtime::ResManager;

runtime::AssetPtr UResources::Load(std::string_view path, runtime::AssetType type) {
  return ResManager::Ins().Load(path, type);
}

void UResources::LoadAsync(std::string_view path, runtime::AssetType type,
                           ResManager::OnAsset onDone, runtime::OwnerToken owner) {
  ResManager::Ins().LoadAsync(path, type, std::move(onDone), std::move(owner));
}

std::string UResources::ReqFile(std::string_view path) { return ResManager::Ins().ReqFile(path); }

FileRequest UResources::LoadStreamingAsset(std::string_view path) {
  return ResManager::Ins().LoadStreamingAsset(path);
}

void UResources::LoadStreamingAssetAsync(std::string_view path, OnFile onDone,
                                         runtime::OwnerToken owner) {
  ResManager::Ins().LoadStreamingAssetAsync(path, std::move(onDone), std::move(owner));
}

bool UResources::ReqScene(std::string_view path) { return ResManager::Ins().ReqScene(path); }

void UResources::ReqSceneAsync(std::string_view path, std::function<void(bool)> onDone,
                               runtime::OwnerToken owner) {
  // The lookup happens now and only the answer waits, so onDone does not run inside this call.
  const bool found = ReqScene(path);
  runtime::FrameLoop::Ins().NextFrame(
      [onDone = std::move(onDone), found] {
        if (onDone) onDone(found);
      },
      std::move(owner));
}

FileRequest UResources::LoadAsset(std::string_view dir, std::string_view url) {
  return ResManager::Ins().LoadCachedAsset(dir, url);
}

void UResources::LoadAssetAsync(std::string_view dir, std::string_view url, OnFile onDone,
                                runtime::OwnerToken owner) {
  FileRequest cached = ResManager::Ins().LoadCachedAsset(dir, url);
  // An empty error marks a cache hit. It is still delivered a frame later, so callers see
  // asynchronous behaviour on a hit too.
  if (cached.error.empty()) {
    runtime::FrameLoop::Ins().NextFrame(
        [onDone = std::move(onDone), cached = std::move(cached)] {
          if (onDone) onDone(cached);
        },
        std::move(owner));
    return;
  }
  // The request needs its own copy, since the text behind the string_view may be gone when the
  // reply comes.
  const std::string address(url);
  HttpManager::Ins().Get(
      address, [onDone = std::move(onDone), owner, address](const std::optional<std::string>& error,
                                                            const runtime::WebTransfer& www) {
        // Get is not given the owner, so the check that NextFrame receives through its token is
        // made by hand here.
        if (!onDone || !runtime::OwnerAlive(owner)) return;
        FileRequest req;
        req.url = address;
        if (error)
          req.error = *error;
        else
          req.bytes = www.Text();
        onDone(req);
      });
}

bool UResources::SaveAsset(std::string_view dir, std::string_view url, const FileRequest& www) {
  // A failed request has no usable bytes, and storing them would make later loads find a broken
  // cached copy.
  if (!www.error.empty()) {
    runtime::Log::Error("[Res] not caching " + std::string(url) + ": " + www.error);
    return false;
  }
  return ResManager::Ins().SaveAsset(dir, url, www.bytes);
}

bool UResources::RemoveAsset(std::string_view dir, std::string_view url) {
  return ResManager::Ins().RemoveAsset(dir, url);
}

}  // namespace xq::framework
