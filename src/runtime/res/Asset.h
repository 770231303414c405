#pragma once

#include <memory>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace xq::runtime {

// What a resource path is loaded as. The type picks the file extensions tried
// for a path given without one, and what the asset offers.
enum class AssetType { Text, Bytes, Layout, Picture, Font, Audio };

const char* AssetTypeName(AssetType type);

// One loaded resource. Text, bytes and layouts hold the file's content; a
// picture holds the encoded bytes and decodes them only when Picture() is first
// asked for, so code without a window can still read every text resource.
// Fonts and audio are handed over as the file they live in, because SDL_ttf and
// SDL_mixer open files themselves.
class Asset {
 public:
  Asset(AssetType type, std::string path, std::string file, std::string bytes);
  ~Asset();
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  AssetType type() const { return type_; }
  // The resource path it was asked for ("UI/MainBoard").
  const std::string& path() const { return path_; }
  // The file it came from on disk.
  const std::string& file() const { return file_; }
  // Whether it came from the download folder rather than the built-in assets.
  bool downloaded() const { return downloaded_; }
  void markDownloaded() { downloaded_ = true; }

  const std::string& bytes() const { return bytes_; }
  std::string_view text() const { return bytes_; }

  // The decoded picture (owned by the asset), or null when it cannot be
  // decoded; the failure is logged once.
  SDL_Surface* Picture();

 private:
  AssetType type_;
  std::string path_;
  std::string file_;
  std::string bytes_;
  bool downloaded_ = false;
  bool decodeTried_ = false;
  SDL_Surface* surface_ = nullptr;
};

using AssetPtr = std::shared_ptr<Asset>;

}  // namespace xq::runtime
