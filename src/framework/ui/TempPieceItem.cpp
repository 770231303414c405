/*
 * Lends the focus of a piece to a proxy item that is moved onto it. Hook puts a listener on the
 * proxy's item that starts a delayed switch-off whenever the focus is lost, and placing the proxy
 * on a piece cancels a switch-off still pending.
 */
#include "framework/ui/TempPieceItem.h"

namespace xq::framework {

void TempPieceItem::Hook() {
  FocusItem* item = tempItem.get();
  // Start and every placement call this, so hooked_ keeps the same item from getting a second
  // listener.
  if (!item || hooked_.get() == item) return;
  hooked_ = runtime::Ref<FocusItem>(item);
  runtime::Ref<FocusItem> ref(item);
  item->OnLoseFocus.AddListener(
      [this, ref] {
        // A second loss within the delay restarts the wait, leaving one timer at most.
        runtime::FrameLoop::Ins().Cancel(disableTimer_);
        disableTimer_ = runtime::FrameLoop::Ins().After(
            kDisableDelay,
            [ref] {
              if (FocusItem* i = ref.get()) i->SetEnabled(false);
            },
            Token());
      },
      Token());
}

void TempPieceItem::SetInsLocalPosToPiece(runtime::GameObject* piece) {
  if (!piece || !tempItem) return;
  auto* pieceItem = piece->GetComponent<FocusItem>();
  if (!pieceItem) return;
  Hook();
  // A switch-off still waiting from the last lost focus must not hit the
  // proxy at its new place.
  runtime::FrameLoop::Ins().Cancel(disableTimer_);
  disableTimer_ = 0;
  transform().SetParent(piece->transform().parent(), false);
  // Both now have the same parent, so the piece's local position is valid for the proxy.
  transform().SetLocalPosition(piece->transform().localPosition());
  tempItem->FirstFocus = true;
  tempItem->SetEnabled(true);
  pieceItem->SetEnabled(false);
}

void TempPieceItem::Reset(runtime::RectTransform* origin) {
  transform().SetParent(origin, false);
  if (tempItem) tempItem->SetEnabled(false);
}

void TempPieceItem::Fields(runtime::FieldVisitor& v) {
  Component::Fields(v);
  v.Reference("tempItem", runtime::SlotFor(tempItem));
}

}  // namespace xq::framework
