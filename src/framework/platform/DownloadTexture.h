#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "runtime/core/Lifetime.h"
#include "runtime/res/Asset.h"
#include "runtime/res/ResManager.h"

namespace xq::framework {

// A picture from a web address, kept in the resource manager's web-asset
// cache under Dir (the file name is a hash of the address), so that the next
// use is local. Only http and https addresses are fetched; an answer larger
// than kMaxBytes, a failed transfer or bytes that do not decode as a picture
// leave Pic empty and nothing in the cache. Requests for the same address
// that overlap share one download.
class DownloadTexture {
 public:
  static constexpr std::size_t kMaxBytes = 2 * 1024 * 1024;
  static constexpr double kTimeoutSeconds = 20.0;

  DownloadTexture(std::string dir, std::string url);
  DownloadTexture(const DownloadTexture&) = delete;
  DownloadTexture& operator=(const DownloadTexture&) = delete;

  std::string URL;
  std::string Dir;
  // The decoded picture once loaded (Picture() is non-null), else empty.
  runtime::AssetPtr Pic;

  // Loads the picture unless it is loaded already or URL is empty, then runs
  // the completion: at once when nothing is to be loaded or the address is
  // refused, else on a later frame. The completion does not run once this
  // object is gone.
  void LoadAsync(std::function<void()> completion);
  // The same from the cache only: the main thread never waits on the network,
  // so an address not cached yet fails ("not cached") and LoadAsync fetches it.
  void Load();

  // Downloads in flight (for tests).
  static std::size_t InFlight();

 private:
  struct Flight;

  // Stores a good result and caches it; logs a failure and leaves Pic empty.
  void SetPic(const runtime::AssetPtr& pic, const std::string& error, bool fromCache);
  // The decoded picture of a request's bytes, or the reason it is refused.
  static runtime::AssetPtr Accept(const runtime::FileRequest& req, std::string& error);
  static bool IsWebAddress(const std::string& url);

  // address -> the download running for it; a download whose request was
  // dropped (its HTTP service destroyed) reads as expired and is replaced.
  static std::map<std::string, std::weak_ptr<Flight>>& Flights();

  runtime::Lifetime life_;
};

}  // namespace xq::framework
