/*
 * Loads field pictures as textures and shares them between components through one static table.
 * TextureAt fills the table by path and also records each texture's file name by id, which lets
 * ConvertTextureToPath get from a shown texture back to a path. A texture maker has to be
 * installed before anything new can load.
 */
#include "framework/rebind/LoadFieldTexture.h"

#include <map>

#include "framework/platform/UResources.h"
#include "runtime/core/Log.h"
#include "runtime/res/SafePath.h"

namespace xq::framework {

namespace {

struct TextureTable {
  LoadFieldTexture::TextureMaker maker;
  std::map<std::string, runtime::TextureRef> byPath;
  std::map<uint64_t, std::string> names;  // texture id -> file name
};

TextureTable& Table() {
  static TextureTable table;
  return table;
}

}  // namespace

void LoadFieldTexture::SetTextureMaker(TextureMaker maker) {
  Table().maker = std::move(maker);
  // Textures from the previous maker must not be handed out once a new one is installed.
  ClearTextures();
}

void LoadFieldTexture::ClearTextures() {
  // Both maps go together, because the ids in names refer to the textures in byPath.
  Table().byPath.clear();
  Table().names.clear();
}

runtime::TextureRef LoadFieldTexture::TextureAt(const std::string& path) {
  auto& t = Table();
  if (auto it = t.byPath.find(path); it != t.byPath.end()) return it->second;
  // Failures here and below are not stored, so a later call for the same path tries again.
  if (!t.maker || path.empty()) return {};
  runtime::AssetPtr picture = UResources::Load(path, runtime::AssetType::Picture);
  SDL_Surface* surface = picture ? picture->Picture() : nullptr;
  if (!surface) return {};
  runtime::TextureRef ref = t.maker(surface);
  if (!ref.valid()) return {};
  t.byPath[path] = ref;
  const std::size_t slash = path.rfind('/');
  // "Texture/Field/grass" is recorded as "grass"; a path with no slash is kept whole.
  t.names[ref.id] = slash == std::string::npos ? path : path.substr(slash + 1);
  return ref;
}

std::string LoadFieldTexture::TextureName(const runtime::TextureRef& texture) {
  auto& names = Table().names;
  auto it = names.find(texture.id);
  return it == names.end() ? std::string() : it->second;
}

void LoadFieldTexture::Awake() {
  auto* raw = GetComponent<runtime::RawImage>();
  if (!raw || Path.empty()) return;
  // When loading fails, the raw image keeps the texture it had.
  if (runtime::TextureRef tex = TextureAt(Path); tex.valid()) raw->SetTexture(tex);
}

void LoadFieldTexture::ConvertTextureToPath() {
  auto* raw = GetComponent<runtime::RawImage>();
  if (!raw || !raw->texture().valid()) return;
  const std::string name = TextureName(raw->texture());
  if (name.empty()) {
    runtime::Log::Warning("[UI] the texture on " + gameObject().name() + " has no resource name");
    return;
  }
  // Checked before anything changes, so a rejected name leaves both Path and the shown texture as
  // they were.
  if (!runtime::SafePath::CheckFileName(name, "field texture")) return;
  // Only the file name is known, so the folder is the fixed one: "grass" gives
  // "Texture/Field/grass".
  Path = kFieldFolder + name;
  raw->SetTexture({});
}

void LoadFieldTexture::ConvertPathToTexture() {
  auto* raw = GetComponent<runtime::RawImage>();
  if (!raw) return;
  if (runtime::TextureRef tex = TextureAt(Path); tex.valid()) raw->SetTexture(tex);
}

void LoadFieldTexture::Fields(runtime::FieldVisitor& v) {
  Component::Fields(v);
  v.String("Path", Path);
}

}  // namespace xq::framework
