#pragma once

#include <functional>
#include <string>

#include "runtime/scene/Graphic.h"

struct SDL_Surface;

namespace xq::framework {

// Shows the texture at Path on the raw image of its object when the object
// comes to life, so that layouts name their field pictures instead of
// carrying them.
class LoadFieldTexture : public runtime::ComponentOf<LoadFieldTexture> {
 public:
  static constexpr const char* kTypeName = "LoadFieldTexture";
  static constexpr const char* kFieldFolder = "Texture/Field/";

  // Turns a decoded picture into a texture the renderer knows (the app
  // installs the render backend's; without one no texture is made).
  using TextureMaker = std::function<runtime::TextureRef(SDL_Surface* picture)>;
  static void SetTextureMaker(TextureMaker maker);

  // The texture of a picture resource, made once per path; invalid when the
  // picture is missing or cannot be decoded.
  static runtime::TextureRef TextureAt(const std::string& path);
  // The file name (last path part) of a texture made by TextureAt; empty for
  // any other texture.
  static std::string TextureName(const runtime::TextureRef& texture);
  // Forgets the textures made so far (after the renderer was replaced).
  static void ClearTextures();

  std::string Path;

  // Editing aids: switch the raw image between showing its texture directly
  // and naming it by Path.
  void ConvertTextureToPath();
  void ConvertPathToTexture();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace xq::framework
