/*
 * Keeps one backdrop object in step with the skin in use for a single item kind. Start, a
 * skin-change event and a reconnect each look up an item id and pass it to show, which loads the
 * new layout, gives it the old rectangle, destroys the old object and raises OnChange. shown_ and
 * skinObj together decide whether there is anything to do.
 */
#include "shop/mall/SkinListener.h"

#include <any>
#include <string>

#include "core/client/Client.h"
#include "core/items/ItemModule.h"
#include "core/items/SkinModule.h"
#include "core/network/NetworkModule.h"
#include "runtime/core/Log.h"
#include "runtime/scene/Fields.h"
#include "runtime/scene/LayoutFile.h"

namespace xq::shop {

using runtime::Log;

// Only the base is copied. The handles start at 0, so the copy registers its own listeners and
// never removes those of its source.
SkinListener::SkinListener(const SkinListener& o) : ComponentOf(o) {}

void SkinListener::Start() {
  Refresh();
  if (handle_ != 0) return;
  handle_ = core::SkinModule::EventOnUseSkin.Register(
      [this](const core::ClientEvent&, const core::EventArgs& args) {
        // The pointer form of any_cast gives null instead of throwing when the argument is not an
        // int.
        const int* id = args.empty() ? nullptr : std::any_cast<int>(&args[0]);
        core::Client* client = core::Client::Ins();
        core::ItemDataPtr item = id && client && client->Item ? client->Item->Item(*id) : nullptr;
        // The event carries just an id, so the kind comes from the item; a skin of another kind
        // leaves this backdrop alone.
        if (item && static_cast<int>(item->ItemType) == skinType) show(*id);
      },
      gameObject().Token());
  // A login may bring another skin in use.
  connectHandle_ = core::NetworkModule::EvtConnect.Register(
      [this](const core::ClientEvent&, const core::EventArgs&) { Refresh(); },
      gameObject().Token());
}

void SkinListener::OnDestroy() {
  if (handle_ != 0) core::SkinModule::EventOnUseSkin.Remove(handle_);
  if (connectHandle_ != 0) core::NetworkModule::EvtConnect.Remove(connectHandle_);
  handle_ = 0;
  connectHandle_ = 0;
}

void SkinListener::Refresh() {
  core::Client* client = core::Client::Ins();
  if (!client || !client->Skin) return;
  core::ItemDataPtr current = client->Skin->GetCurrentSkin(static_cast<core::ItemType>(skinType));
  if (!current) {
    Log::Error(std::to_string(skinType) + " 皮肤未找到");
    return;
  }
  show(current->ID);
}

void SkinListener::show(int skinId) {
  // The same id still loads again when skinObj is empty.
  if (skinId == shown_ && skinObj) return;
  runtime::RectTransform* old = skinObj.get();
  runtime::RectTransform* parent = old ? old->parent() : &transform();
  runtime::LayoutResult made =
      runtime::LayoutLoader::Load(core::SkinModule::SkinTemplate(skinId), &parent->gameObject());
  // Returning before the old backdrop is touched keeps it on screen, and with shown_ unchanged a
  // later call tries again.
  if (!made.ok()) {
    Log::Error("SkinListener: no backdrop for skin " + std::to_string(skinId) + ": " + made.error);
    return;
  }
  runtime::RectTransform& fresh = made.root->transform();
  if (old) {
    // The new backdrop takes the old one's place and rectangle.
    fresh.SetAnchorMin(old->anchorMin());
    fresh.SetAnchorMax(old->anchorMax());
    fresh.SetPivot(old->pivot());
    fresh.SetSizeDelta(old->sizeDelta());
    fresh.SetAnchoredPosition(old->anchoredPosition());
    // Read while the old backdrop still holds its place among the siblings, so before Destroy.
    fresh.SetSiblingIndex(old->GetSiblingIndex());
    runtime::GameObject::Destroy(&old->gameObject());
  }
  skinObj = runtime::Ref<runtime::RectTransform>(&fresh);
  // Set before OnChange, so that a listener asking ShownSkin gets the new id.
  shown_ = skinId;
  OnChange.Invoke();
}

void SkinListener::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Int("skinType", skinType);
  v.Reference("skinObj", runtime::SlotFor(skinObj));
}

void RegisterSkinListener() {
  if (!runtime::ComponentRegistry::Has(SkinListener::kTypeName)) {
    runtime::ComponentRegistry::Register<SkinListener>();
  }
}

}  // namespace xq::shop
