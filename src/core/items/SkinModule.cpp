/*
 * Tracks the skin in use for each kind and shows skins on pictures. A confirmed use arrives
 * through the PlayerLinks hook that Init sets; UseSuccess then moves state 2 from the old bag
 * entry to the new one, stores the id on the device and fires the event. GetCurrentSkin reads the
 * same two places, bag before device, so it can still answer when no bag entry is marked in use.
 */
#include "core/items/SkinModule.h"

#include <utility>

#include "core/client/Client.h"
#include "core/items/BagModule.h"
#include "core/items/ItemModule.h"
#include "core/links/PlayerLinks.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "runtime/core/Log.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Graphic.h"

namespace xq::core {

using runtime::Log;

const ClientEvent SkinModule::EventOnUseSkin{"SkinModule.EventOnUseSkin"};

namespace {

// Static, so that Skins can return a reference that outlives the call when there is no bag.
const std::map<int, ItemInfoPtr>& NoSkins() {
  static const std::map<int, ItemInfoPtr> none;
  return none;
}

}  // namespace

std::string SkinModule::SkinTemplate(int skinId) { return "Skin/" + std::to_string(skinId); }

std::string SkinModule::BoardSpriteName(int skinId) { return "f_board_" + std::to_string(skinId); }

std::string SkinModule::BoardTexture(int skinId) {
  return "art/BoardSkin/" + BoardSpriteName(skinId);
}

std::optional<std::string> SkinModule::PrefKey(ItemType skinType) {
  switch (skinType) {
    case ItemType::BackgroundSkin:
      return std::string(NowUseKey) + "BackgroundSkin";
    case ItemType::ChessSkin:
      return std::string(NowUseKey) + "ChessSkin";
    case ItemType::PieceSkin:
      return std::string(NowUseKey) + "PieceSkin";
    case ItemType::RingSkin:
      return std::string(NowUseKey) + "RingSkin";
    default:
      return std::nullopt;
  }
}

std::optional<int> SkinModule::DefaultSkin(ItemType skinType) {
  switch (skinType) {
    case ItemType::BackgroundSkin:
      return DefaultBackSkin;
    case ItemType::ChessSkin:
      return DefaultChessSkin;
    case ItemType::PieceSkin:
      return DefaultPieceSkin;
    case ItemType::RingSkin:
      return DefaultRingSkin;
    default:
      return std::nullopt;
  }
}

void SkinModule::Init(const framework::JsonLiteDB&, Done done) {
  // The skin cards hand a confirmed change over through the hook; a hook
  // set already (by a test or a screen layer) stays.
  if (!PlayerLinks::Ins().OnSkinUsed) {
    PlayerLinks::Ins().OnSkinUsed = [](const ItemData& skin) {
      // Looked up at each call, so the hook keeps no pointer to a module that may be gone.
      Client* client = Client::Ins();
      if (client && client->Skin) client->Skin->UseSuccess(skin);
    };
    // Marks the hook as set here, so that Destroy removes only this one and leaves a hook set by
    // others in place.
    hookSet_ = true;
  }
  if (done) done();
}

void SkinModule::Destroy() {
  // The skin entries are the bag's and are rebuilt on every call, so there
  // is nothing of them to empty here.
  EventOnUseSkin.RemoveAll();
  if (hookSet_) {
    PlayerLinks::Ins().OnSkinUsed = nullptr;
    hookSet_ = false;
  }
}

const std::map<int, ItemInfoPtr>& SkinModule::Skins() const {
  Client* client = Client::Ins();
  if (!client || !client->Bag) return NoSkins();
  return client->Bag->FindSkinItems();
}

ItemDataPtr SkinModule::GetCurrentSkin(ItemType skinType) const {
  // The bag rebuilds this map on each Skins call, so the reference is used only within this loop
  // and not kept.
  const std::map<int, ItemInfoPtr>& skins = Skins();
  for (const auto& [id, entry] : skins) {
    if (entry && entry->Data && entry->Data->ItemType == skinType && entry->State() == 2) {
      return entry->Data;
    }
  }
  std::optional<std::string> key = PrefKey(skinType);
  if (!key) return nullptr;
  // DefaultSkin is dereferenced unchecked, so it must name the same kinds as PrefKey. For a ring
  // with no entry in state 2 and nothing stored, the id is 401.
  const int id = framework::PlayerPrefsAES::GetInt(*key, *DefaultSkin(skinType));
  Client* client = Client::Ins();
  return client && client->Item ? client->Item->Item(id) : nullptr;
}

void SkinModule::UseSuccess(const ItemData& data) {
  Client* client = Client::Ins();
  BagModule* bag = client ? client->Bag : nullptr;
  // The old skin has to be found before the new entry gets state 2, or the search could return the
  // new one. When the skin in use is chosen again, its entry goes to 1 here and back to 2 below.
  if (ItemDataPtr current = GetCurrentSkin(data.ItemType); current && bag) {
    if (ItemInfoPtr entry = bag->Item(current->ID)) entry->SetState(1);
  }
  if (bag) {
    if (ItemInfoPtr entry = bag->Item(data.ID)) entry->SetState(2);
  }
  if (std::optional<std::string> key = PrefKey(data.ItemType)) {
    framework::PlayerPrefsAES::SetInt(*key, data.ID);
  } else {
    Log::Warning("Skin: item " + std::to_string(data.ID) + " is no skin");
  }
  // Fired last, so that a listener asking for the current skin gets the state already updated.
  EventOnUseSkin.Trigger({data.ID});
}

std::optional<runtime::Sprite> SkinModule::GetSkinSprite(ItemType type, int skinId) const {
  const char* atlasName = nullptr;
  const char* prefix = nullptr;
  switch (type) {
    case ItemType::BackgroundSkin:
      atlasName = kBgAtlas;
      prefix = "i_background";
      break;
    case ItemType::PieceSkin:
      atlasName = kPieceAtlas;
      prefix = "i_piece";
      break;
    case ItemType::RingSkin:
      atlasName = kRingAtlas;
      prefix = "i_ring";
      break;
    default:
      return std::nullopt;
  }
  std::shared_ptr<const runtime::SpriteSheet> atlas = runtime::SpriteSheetLibrary::Get(atlasName);
  // The sprite name is the prefix and the id, so piece skin 301 is looked up as "i_piece301".
  const std::string name = prefix + std::to_string(skinId);
  const runtime::SpriteRect* rect = atlas ? atlas->Find(name) : nullptr;
  if (!rect) return std::nullopt;
  return runtime::Sprite{atlas, name, *rect};
}

void SkinModule::SetSkinIcon(runtime::Image* icon, runtime::Image* boardIcon, ItemType type,
                             int skinId) const {
  // Boards are handled first, because GetSkinSprite has no sprite for them and the code below
  // would return without showing anything.
  if (type == ItemType::ChessSkin) {
    if (icon) icon->gameObject().SetActive(false);
    if (boardIcon) {
      boardIcon->gameObject().SetActive(true);
      boardIcon->SetSprite(BoardTexture(skinId), BoardSpriteName(skinId));
    }
    return;
  }
  std::optional<runtime::Sprite> sprite = GetSkinSprite(type, skinId);
  if (!sprite) return;
  if (icon) {
    icon->gameObject().SetActive(true);
    icon->SetSprite(*sprite);
    // Comes after SetSprite, since the native size is that of the sprite just set.
    icon->SetNativeSize();
  }
  if (boardIcon) boardIcon->gameObject().SetActive(false);
}

}  // namespace xq::core
