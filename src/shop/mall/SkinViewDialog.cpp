/*
 * Opens the skin preview dialog and fills it, and switches objects that belong to one background
 * skin. The Show overloads pack kind, id and title into UI arguments, which come back through the
 * handler set in the constructors to OnUIShowArgs; there the kind picks the panel and Picture
 * names the sprite. ShowBySkinId works apart from the dialog: it follows the skin-change event and
 * compares the current background with its own id.
 */
#include "shop/mall/SkinViewDialog.h"

#include "core/client/Client.h"
#include "core/client/SystemModule.h"
#include "core/items/SkinModule.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/TextLocalizedHelper.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UIStack.h"
#include "framework/ui/dialogs/DialogButtons.h"
#include "runtime/scene/ComponentRegistry.h"
#include "runtime/scene/Fields.h"

namespace xq::shop {

using core::ItemType;

SkinViewDialog::SkinViewDialog() { SetShowArgsHandler(&SkinViewDialog::OnUIShowArgs); }

// Copying does not run the default constructor, so the handler is set here as well.
SkinViewDialog::SkinViewDialog(const SkinViewDialog& o) : ComponentOf(o) {
  SetShowArgsHandler(&SkinViewDialog::OnUIShowArgs);
}

void SkinViewDialog::Register() {
  if (!runtime::ComponentRegistry::Has(kTypeName)) {
    runtime::ComponentRegistry::Register<SkinViewDialog>();
  }
  if (!runtime::ComponentRegistry::Has(ShowBySkinId::kTypeName)) {
    runtime::ComponentRegistry::Register<ShowBySkinId>();
  }
  framework::RegisterLocalisationComponents();
}

// The values must keep the order and types of OnUIShowArgs (int, int, std::string); hence the cast
// of the kind and the explicit empty std::string.
void SkinViewDialog::Show(ItemType type, int skinId) {
  framework::DialogButtons::ShowOnMenu(
      UINames, framework::MakeArgs(static_cast<int>(type), skinId, std::string()));
}

void SkinViewDialog::Show(const core::ItemData& data) {
  core::Client* c = core::Client::Ins();
  // Without a client or its System module the raw Name serves as the title.
  std::string title = c && c->System ? c->System->GetLocalization(data.Name) : data.Name;
  framework::DialogButtons::ShowOnMenu(
      UINames, framework::MakeArgs(static_cast<int>(data.ItemType), data.ID, std::move(title)));
}

void SkinViewDialog::Show(const SkinData& data) { Show(data.Type, data.SkinId); }

// Background 7 gives "art/SkinBg/bg_7" and "bg_7", an atlas path for each skin. Piece skin 7 gives
// "i_piece7" in the one atlas all piece skins share. Other kinds give two empty strings.
std::pair<std::string, std::string> SkinViewDialog::Picture(ItemType type, int skinId) {
  const std::string id = std::to_string(skinId);
  switch (type) {
    case ItemType::BackgroundSkin:
      return {"art/SkinBg/bg_" + id, "bg_" + id};
    case ItemType::ChessSkin:
      return {core::SkinModule::BoardTexture(skinId), core::SkinModule::BoardSpriteName(skinId)};
    case ItemType::PieceSkin:
      return {"art/PieceSkinView", "i_piece" + id};
    default:
      return {};
  }
}

void SkinViewDialog::OnUIShowArgs(int typeNumber, int skinId, std::string title) {
  const auto type = static_cast<ItemType>(typeNumber);
  // At most one of the three panels stays on; a kind that is none of these turns them all off.
  if (bgObj) bgObj->SetActive(type == ItemType::BackgroundSkin);
  if (boardObj) boardObj->SetActive(type == ItemType::ChessSkin);
  if (pieceObj) pieceObj->SetActive(type == ItemType::PieceSkin);
  const auto [atlas, sprite] = Picture(type, skinId);
  if (type == ItemType::BackgroundSkin && bgViewsRoot) {
    for (runtime::Image* view : bgViewsRoot->GetComponentsInChildren<runtime::Image>(true)) {
      view->SetSprite(atlas, sprite);
    }
  } else if (type == ItemType::ChessSkin && boardView) {
    boardView->SetSprite(atlas, sprite);
  } else if (type == ItemType::PieceSkin && pieceView) {
    pieceView->SetSprite(atlas, sprite);
  }
  const framework::LanguageEnum lang = framework::Localization::Language();
  const bool chinese = lang == framework::LanguageEnum::zh || lang == framework::LanguageEnum::zht;
  if (labTitle) {
    // Show(type, skinId) passes an empty title, so its label is hidden in Chinese too; in other
    // languages even a filled title stays hidden.
    labTitle->gameObject().SetActive(chinese && !title.empty());
    labTitle->SetText(title);
  }
}

void SkinViewDialog::Awake() {
  if (btnClose) btnClose->onClick.AddListener([this] { OnCloseClick(); }, gameObject().Token());
}

void SkinViewDialog::OnCloseClick() {
  if (framework::UIGroup* g = Group(); g && g->Stack) g->Stack->Back(true);
}

void SkinViewDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("bgObj", runtime::SlotFor(bgObj));
  v.Reference("boardObj", runtime::SlotFor(boardObj));
  v.Reference("pieceObj", runtime::SlotFor(pieceObj));
  v.Reference("bgViewsRoot", runtime::SlotFor(bgViewsRoot));
  v.Reference("boardView", runtime::SlotFor(boardView));
  v.Reference("pieceView", runtime::SlotFor(pieceView));
  v.Reference("labTitle", runtime::SlotFor(labTitle));
  v.Reference("btnClose", runtime::SlotFor(btnClose));
}

void ShowBySkinId::Start() {
  OnSkinChange();
  // OnSkinChange may switch off this very object, and a later event has to switch it on again. The
  // listener is therefore kept while the object is hidden and removed in OnDestroy.
  handle_ = core::SkinModule::EventOnUseSkin.Register(
      [this](const core::ClientEvent&, const core::EventArgs&) { OnSkinChange(); },
      gameObject().Token());
}

void ShowBySkinId::OnDestroy() {
  if (handle_) core::SkinModule::EventOnUseSkin.Remove(handle_);
  handle_ = 0;
}

// Asks the skin module again instead of reading the event's arguments, so Start can call it as
// well. With no client, module or current background the object is hidden.
void ShowBySkinId::OnSkinChange() {
  core::Client* c = core::Client::Ins();
  core::ItemDataPtr bg = c && c->Skin ? c->Skin->GetCurrentSkin(ItemType::BackgroundSkin) : nullptr;
  gameObject().SetActive(bg && bg->ID == skinId);
}

void ShowBySkinId::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Int("skinId", skinId);
}

}  // namespace xq::shop
