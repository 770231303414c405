#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/items/ItemData.h"
#include "core/items/ItemInfo.h"
#include "core/links/BaseModule.h"
#include "core/links/ClientEvent.h"
#include "runtime/scene/SpriteSheet.h"

namespace xq::runtime {
class Image;
}

namespace xq::core {

// Which skin of each kind (background, board, pieces, avatar ring) is in
// use, the device's memory of the choice, the server's confirmation of a
// change, and the pictures that show a skin.
class SkinModule : public BaseModule {
 public:
  static constexpr int DefaultBackSkin = 101;
  static constexpr int DefaultChessSkin = 201;
  static constexpr int DefaultPieceSkin = 301;
  static constexpr int DefaultRingSkin = 401;
  // Prefix of the secure preference keys of the chosen skins; the kind's
  // name follows ("SkinModule.NowUsePieceSkin").
  static constexpr const char* NowUseKey = "SkinModule.NowUse";

  // Resources of the skin pictures: the atlases of the background, piece and
  // ring sprites, the templates of the backdrops, and the board pictures.
  static constexpr const char* kBgAtlas = "art/BgSkinView";
  static constexpr const char* kPieceAtlas = "art/PieceSkinView";
  static constexpr const char* kRingAtlas = "art/RingSkinView";
  static std::string SkinTemplate(int skinId);     // "Skin/{id}"
  static std::string BoardTexture(int skinId);     // "art/BoardSkin/f_board_{id}"
  static std::string BoardSpriteName(int skinId);  // "f_board_{id}"

  // Fired after a skin change with the new skin's item id (int).
  static const ClientEvent EventOnUseSkin;

  void Init(const framework::JsonLiteDB& db, Done done) override;
  void Destroy() override;

  // The owned skin entries (the bag's, rebuilt on every call).
  const std::map<int, ItemInfoPtr>& Skins() const;

  // The skin in use: the bag's entry in state 2 first, then the choice kept
  // on the device, then the kind's default; none for kinds that are no skin.
  ItemDataPtr GetCurrentSkin(ItemType skinType) const;
  // Takes a change the server has accepted: the old skin of the kind goes
  // back to owned, the new one is marked in use and remembered, the event
  // fires.
  void UseSuccess(const ItemData& data);

  // The sprite showing a background, piece or ring skin; none for other
  // kinds (boards are whole pictures) and when the atlas lacks it.
  std::optional<runtime::Sprite> GetSkinSprite(ItemType type, int skinId) const;
  // Shows a skin on a pair of pictures: boards on boardIcon (icon hidden),
  // every other kind on icon at the sprite's own size (boardIcon hidden);
  // without a sprite nothing changes.
  void SetSkinIcon(runtime::Image* icon, runtime::Image* boardIcon, ItemType type,
                   int skinId) const;

  // The preference key of a kind, or none for kinds that are no skin.
  static std::optional<std::string> PrefKey(ItemType skinType);
  static std::optional<int> DefaultSkin(ItemType skinType);

 private:
  bool hookSet_ = false;
};

}  // namespace xq::core
