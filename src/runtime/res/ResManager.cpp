/*
 * Resolves resource paths to files and hands their content out, now or on a later frame. A request
 * is checked, then looked up among cached downloads, the index of downloaded files and the
 * built-in folder, in that order. The index is a snapshot taken by RefreshDownloads, so files
 * added later stay unseen until it runs again. Asynchronous calls go through FrameLoop and end in
 * the same synchronous loads. A separate set of methods keeps web assets in files named by a hash
 * of their URL, independent of the index and the object cache.
 */
#include "runtime/res/ResManager.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/prefs/DataDir.h"
#include "runtime/res/SafePath.h"
#include "runtime/scene/Scene.h"

namespace fs = std::filesystem;

namespace xq::runtime {

namespace {

// Ins, Reset and Drop all work on this one pointer, so a reference obtained from Ins() dangles
// after Reset or Drop.
std::unique_ptr<ResManager>& Slot() {
  static std::unique_ptr<ResManager> ins;
  return ins;
}

// Assigns out only after a successful read, so a failed call leaves it untouched. An empty file
// sets the fail bit on ss rather than on in, and so counts as success.
bool ReadWhole(const std::string& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return false;
  out = std::move(ss).str();
  return true;
}

bool IsRegular(const std::string& file) {
  std::error_code ec;
  // With an error_code a missing or unreachable file gives false instead of an exception.
  return fs::is_regular_file(file, ec);
}

// Extensions tried, in order, for a path given without one.
const std::vector<std::string>& Extensions(AssetType type) {
  // The first file that exists wins: with both a.txt and a.json present, "a" loaded as Text gives
  // a.txt.
  static const std::vector<std::string> text{".txt", ".json", ".bytes"};
  static const std::vector<std::string> bytes{".bytes", ".bin", ".txt", ".json"};
  static const std::vector<std::string> layout{".json"};
  static const std::vector<std::string> picture{".png"};
  static const std::vector<std::string> font{".ttf", ".ttc", ".otf"};
  static const std::vector<std::string> audio{".ogg", ".wav", ".mp3"};
  switch (type) {
    case AssetType::Text:
      return text;
    case AssetType::Bytes:
      return bytes;
    case AssetType::Layout:
      return layout;
    case AssetType::Picture:
      return picture;
    case AssetType::Font:
      return font;
    case AssetType::Audio:
      return audio;
  }
  return text;
}

// Fonts and audio are opened from their file by the libraries that use them.
bool KeepsBytes(AssetType type) { return type != AssetType::Font && type != AssetType::Audio; }

// A variable that is set but empty counts as unset.
std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : fallback;
}

}  // namespace

ResPaths ResPaths::FromEnvironment() {
  ResPaths p;
  std::string src = EnvOr("XQ_SOURCE_DIR", "");
  p.assetsDir = EnvOr("XQ_ASSETS_DIR", src.empty() ? std::string("assets") : src + "/assets");
  p.persistentDataDir = DataDir().string();
  p.streamingAssetsDir = p.assetsDir + "/StreamingAssets";
  return p;
}

ResManager& ResManager::Ins() {
  auto& s = Slot();
  if (!s) s = std::make_unique<ResManager>(ResPaths::FromEnvironment());
  return *s;
}

ResManager& ResManager::Reset(ResPaths paths) {
  auto& s = Slot();
  s = std::make_unique<ResManager>(std::move(paths));
  return *s;
}

void ResManager::Drop() { Slot().reset(); }

// The index is built here, so the first Load already sees the downloads.
ResManager::ResManager(ResPaths paths) : paths_(std::move(paths)) { RefreshDownloads(); }

std::string ResManager::DownloadDir() const {
  return paths_.persistentDataDir + std::string(DOWNLOAD_DIR_NAME);
}

// Drops cached assets along with the index, because they may come from files that have since been
// replaced or removed. If the folder cannot be created the index stays empty, and built-in assets
// still load.
void ResManager::RefreshDownloads() {
  DownloadedFiles.clear();
  CachedObjects.clear();
  std::error_code ec;
  const std::string dir = DownloadDir();
  fs::create_directories(dir, ec);
  if (ec) {
    Log::Warning("[Res] cannot create the download folder " + dir + ": " + ec.message());
    return;
  }
  // Folders below this one are not entered; a download's file name encodes its folders instead. A
  // failing increment ends the scan without throwing.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec))
      DownloadedFiles[it->path().filename().string()] = it->path().string();
  }
}

std::string ResManager::DownloadName(std::string_view path) {
  std::string out;
  for (char c : path) {
    if (c == '/')
      out += DIR_SPLIT;
    else
      out += c;
  }
  return out;
}

bool ResManager::IsSafeResourcePath(std::string_view path) {
  return SafePath::IsRelativePath(path);
}

// The type is part of the key, so one path loaded as Text and as Layout gives two separate
// entries.
std::string ResManager::cacheKey(std::string_view path, AssetType type) const {
  return std::string(path) + '\n' + AssetTypeName(type);
}

// The match is on the whole name: "UI/MainBoard" finds a download called "UI_!_MainBoard" but not
// "UI_!_MainBoard.json".
std::string ResManager::ReqFile(std::string_view path) const {
  auto it = DownloadedFiles.find(DownloadName(path));
  return it == DownloadedFiles.end() ? std::string() : it->second;
}

bool ResManager::ReqScene(std::string_view path) const { return !ReqFile(path).empty(); }

AssetPtr ResManager::loadDownloaded(const std::string& path, AssetType type,
                                    const std::string& file) {
  std::string bytes;
  // For fonts and audio nothing is read here: bytes stay empty and the user opens file().
  if (KeepsBytes(type) && !ReadWhole(file, bytes)) {
    Log::Error("[Res] cannot read the downloaded file " + file);
    return nullptr;
  }
  auto asset = std::make_shared<Asset>(type, path, file, std::move(bytes));
  asset->markDownloaded();
  return asset;
}

AssetPtr ResManager::loadBuiltin(const std::string& path, AssetType type) {
  const std::string base = paths_.assetsDir + "/" + path;
  std::string file;
  // has_extension sees ".2" in "art/v1.2", so a failed exact match must still fall through to the
  // list, where a Picture is found as art/v1.2.png.
  if (fs::path(path).has_extension() && IsRegular(base)) {
    file = base;
  } else {
    for (const auto& ext : Extensions(type)) {
      if (IsRegular(base + ext)) {
        file = base + ext;
        break;
      }
    }
    // Last resort: a file whose name really has no extension.
    if (file.empty() && IsRegular(base)) file = base;
  }
  if (file.empty()) return nullptr;
  std::string bytes;
  if (KeepsBytes(type) && !ReadWhole(file, bytes)) {
    Log::Error("[Res] cannot read " + file);
    return nullptr;
  }
  return std::make_shared<Asset>(type, path, file, std::move(bytes));
}

// An unreadable download falls back to the built-in asset. Only downloads enter CachedObjects, so
// repeated loads of a built-in path read the file again and return distinct Asset objects. A path
// that matches nothing gives null without a log line here.
AssetPtr ResManager::Load(std::string_view pathView, AssetType type) {
  if (std::string_view why = SafePath::RelativePathProblem(pathView); !why.empty()) {
    Log::Error("[Res] refused resource path \"" + std::string(pathView) +
               "\": " + std::string(why));
    return nullptr;
  }
  const std::string path(pathView);
  const std::string key = cacheKey(path, type);
  if (auto it = CachedObjects.find(key); it != CachedObjects.end()) return it->second;
  if (auto it = DownloadedFiles.find(DownloadName(path)); it != DownloadedFiles.end()) {
    if (auto asset = loadDownloaded(path, type, it->second)) {
      CachedObjects[key] = asset;
      return asset;
    }
  }
  return loadBuiltin(path, type);
}

void ResManager::LoadAsync(std::string_view path, AssetType type, OnAsset onDone,
                           OwnerToken owner) {
  const std::string key = cacheKey(path, type);
  auto& waiting = AsyncLoadingQueue[key];
  waiting.emplace_back(std::move(onDone), std::move(owner));
  // Only the first request for a key schedules a load; later ones just join its list.
  if (waiting.size() > 1) return;
  // The closure uses this, so life_.Token() ties it to the manager's lifetime.
  FrameLoop::Ins().NextFrame(
      [this, key, p = std::string(path), type] {
        AssetPtr asset = Load(p, type);
        // Taking the list out of the map first means a callback that requests the same key starts
        // a fresh load instead of growing the list being walked.
        auto node = AsyncLoadingQueue.extract(key);
        if (node.empty()) return;
        for (auto& [fn, who] : node.mapped()) {
          // Checked right before each call, since an earlier callback may have ended a later
          // owner.
          if (!fn || !OwnerAlive(who)) continue;
          // One throwing callback must not keep the others from getting the asset.
          try {
            fn(asset);
          } catch (const std::exception& e) {
            Log::Error("[Res] a load callback for " + p + " failed: " + e.what());
          }
        }
      },
      life_.Token());
}

FileRequest ResManager::LoadStreamingAsset(std::string_view pathView) {
  FileRequest req;
  const std::string path(pathView);
  if (std::string_view why = SafePath::RelativePathProblem(path); !why.empty()) {
    req.error = "refused path";
    Log::Error("[Res] refused streaming asset path \"" + path + "\": " + std::string(why));
    return req;
  }
  std::string location;
  // Downloads are matched by bare stem here, not through DownloadName: "cfg/list.txt" looks for
  // "list".
  const std::string stem = fs::path(path).stem().string();
  if (auto it = DownloadedFiles.find(stem); it != DownloadedFiles.end())
    location = it->second;
  else
    location = paths_.streamingAssetsDir + "/" + path;
  req.url = location.find("://") == std::string::npos ? "file://" + location : location;
  if (!IsRegular(location) || !ReadWhole(location, req.bytes)) {
    req.bytes.clear();
    req.error = "cannot read " + location;
  }
  return req;
}

// Requests are not merged as in LoadAsync: each one reads the file itself, on the frame that
// delivers it.
void ResManager::LoadStreamingAssetAsync(std::string_view path, OnFile onDone, OwnerToken owner) {
  FrameLoop::Ins().NextFrame(
      [this, p = std::string(path), onDone = std::move(onDone), owner] {
        if (!onDone || !OwnerAlive(owner)) return;
        onDone(LoadStreamingAsset(p));
      },
      life_.Token());
}

uint32_t ResManager::UrlHash(std::string_view url) {
  uint32_t h = 2166136261u;  // FNV-1a: stable across runs and builds
  // The unsigned char keeps bytes above 127 from being sign-extended before the xor.
  for (unsigned char c : url) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// No separator is added, so dir must end in "/" to mean a folder: "web/" with URL "a" gives
// "web/3826002220", while "web" gives "web3826002220".
std::string ResManager::WebCacheFile(std::string_view dir, std::string_view url) {
  return std::string(dir) + std::to_string(UrlHash(url));
}

FileRequest ResManager::LoadCachedAsset(std::string_view dir, std::string_view url) const {
  FileRequest req;
  const std::string file = WebCacheFile(dir, url);
  if (IsRegular(file) && ReadWhole(file, req.bytes)) {
    req.url = "file:///" + file;
    return req;
  }
  req.url = std::string(url);
  req.error = "not cached";
  return req;
}

bool ResManager::SaveAsset(std::string_view dir, std::string_view url, std::string_view bytes) {
  const std::string file = WebCacheFile(dir, url);
  // An existing copy is kept, so replacing one takes a RemoveAsset first.
  if (IsRegular(file)) return true;
  std::error_code ec;
  fs::path parent = fs::path(file).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) {
    Log::Error("[Res] cannot create " + parent.string() + ": " + ec.message());
    return false;
  }
  // Written whole to a side file and renamed, so a crash never leaves half a picture.
  const std::string tmp = file + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings out buffered write errors before the stream is tested.
    out.flush();
    if (!out) {
      Log::Error("[Res] cannot write " + tmp);
      fs::remove(tmp, ec);
      return false;
    }
  }
  fs::rename(tmp, file, ec);
  if (ec) {
    Log::Error("[Res] cannot store " + file + ": " + ec.message());
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

// Removing a file that is not there succeeds, as fs::remove reports no error for it.
bool ResManager::RemoveAsset(std::string_view dir, std::string_view url) {
  std::error_code ec;
  fs::remove(WebCacheFile(dir, url), ec);
  return !ec;
}

void ResManager::FollowSceneLoads(Scene& scene) {
  // Looks the manager up on each load, so the listener keeps working after Reset.
  scene.AddSceneLoadedListener([](const std::string&) { ResManager::Ins().OnSceneLoaded(); });
}

// Clearing drops only the cache's references; an asset still held elsewhere lives on through its
// AssetPtr.
void ResManager::OnSceneLoaded() {
  // One frame later, so that the new scene's first frame can still use them.
  FrameLoop::Ins().NextFrame([this] { CachedObjects.clear(); }, life_.Token());
}

}  // namespace xq::runtime
