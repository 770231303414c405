#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Lifetime.h"
#include "runtime/res/Asset.h"

namespace xq::runtime {

class Scene;

// Where resources live on this machine.
struct ResPaths {
  std::string assetsDir;           // the assets built into the application
  std::string persistentDataDir;   // the app's private, persistent data folder
  std::string streamingAssetsDir;  // plain files shipped beside the assets

  // From the environment: XQ_ASSETS_DIR (else XQ_SOURCE_DIR/assets, else
  // ./assets); the app's data folder (runtime/prefs DataDir); streaming
  // assets are assets/StreamingAssets.
  static ResPaths FromEnvironment();
};

// The outcome of reading a plain file (streaming asset or cached web asset).
struct FileRequest {
  std::string url;  // "file://..." for local files
  std::string bytes;
  std::string error;  // empty on success
  bool isDone = true;
  std::string_view text() const { return bytes; }
};

// Loads every resource by path. A downloaded replacement in the download
// folder wins over the built-in asset: its file name is the resource path with
// every "/" replaced by "_!_" (UI/MainBoard -> UI_!_MainBoard), and assets read
// from downloads are cached until the next scene load. Built-in assets are
// read from assetsDir/<path> with the type's extensions when the path has none.
class ResManager {
 public:
  static constexpr std::string_view DOWNLOAD_DIR_NAME = "/Update/";
  static constexpr std::string_view DIR_SPLIT = "_!_";

  using OnAsset = std::function<void(AssetPtr)>;
  using OnFile = std::function<void(const FileRequest&)>;

  // The live manager, created from the environment on first use.
  static ResManager& Ins();
  // Replaces the live manager with one on the given folders (start-up, tests).
  static ResManager& Reset(ResPaths paths);
  // Drops the live manager; the next Ins() makes a new one (tests, shutdown).
  static void Drop();

  explicit ResManager(ResPaths paths);
  ResManager(const ResManager&) = delete;
  ResManager& operator=(const ResManager&) = delete;

  const ResPaths& paths() const { return paths_; }
  std::string DownloadDir() const;

  // The asset of that path and type, or null when there is none.
  AssetPtr Load(std::string_view path, AssetType type = AssetType::Text);
  // Delivers the asset (or null) on a later frame; concurrent requests for the
  // same path share one load.
  void LoadAsync(std::string_view path, AssetType type, OnAsset onDone, OwnerToken owner = {});

  // The downloaded file standing in for that path, or empty.
  std::string ReqFile(std::string_view path) const;
  // Whether a downloaded scene bundle exists for that path. Scenes are built
  // in, so this is true only when a download holds one.
  bool ReqScene(std::string_view path) const;

  FileRequest LoadStreamingAsset(std::string_view path);
  void LoadStreamingAssetAsync(std::string_view path, OnFile onDone, OwnerToken owner = {});

  // The small cache of web assets: the cache file is dir followed by the
  // decimal 32-bit hash of the URL.
  static std::string WebCacheFile(std::string_view dir, std::string_view url);
  static uint32_t UrlHash(std::string_view url);
  // Reads the cached copy; on a miss the request carries the URL and the
  // error "not cached", and the caller fetches it.
  FileRequest LoadCachedAsset(std::string_view dir, std::string_view url) const;
  // Stores bytes only when no cached copy exists yet. False (logged) on failure.
  bool SaveAsset(std::string_view dir, std::string_view url, std::string_view bytes);
  bool RemoveAsset(std::string_view dir, std::string_view url);

  // Re-reads the download folder (after files were added or removed there).
  void RefreshDownloads();
  // The asset cache lives until the next scene load; call after each one.
  void OnSceneLoaded();
  // Calls OnSceneLoaded of the live manager after every load of `scene`.
  static void FollowSceneLoads(Scene& scene);

  size_t CachedCount() const { return CachedObjects.size(); }

  // Resource path -> download file name.
  static std::string DownloadName(std::string_view path);
  // A resource path must stay inside its folder (SafePath::IsRelativePath).
  // Paths can come from config tables and server data.
  static bool IsSafeResourcePath(std::string_view path);

 private:
  AssetPtr loadDownloaded(const std::string& path, AssetType type, const std::string& file);
  AssetPtr loadBuiltin(const std::string& path, AssetType type);
  std::string cacheKey(std::string_view path, AssetType type) const;

  ResPaths paths_;
  // downloaded file name -> full file path
  std::map<std::string, std::string> DownloadedFiles;
  // resource path (and type) -> asset loaded from a download
  std::map<std::string, AssetPtr> CachedObjects;
  // resource path (and type) -> callbacks waiting for one asynchronous load
  std::map<std::string, std::vector<std::pair<OnAsset, OwnerToken>>> AsyncLoadingQueue;
  Lifetime life_;
};

}  // namespace xq::runtime
