#pragma once

#include "framework/ui/focus/FocusItem.h"
#include "framework/util/Singleton.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"

namespace xq::framework {

// A focus proxy that the remote selects in place of an enemy piece: it is
// moved onto the piece (whose own item is switched off meanwhile) and sent
// back to its origin afterwards. Its item switches itself off 0.2 s after it
// loses the focus.
class TempPieceItem final : public runtime::ComponentOf<TempPieceItem>,
                            public Singleton<TempPieceItem> {
 public:
  static constexpr const char* kTypeName = "TempPieceItem";
  static constexpr double kDisableDelay = 0.2;

  TempPieceItem() = default;
  TempPieceItem(const TempPieceItem& o) : ComponentOf(o), Singleton() {}

  runtime::Ref<FocusItem> tempItem;

  void SetInsLocalPosToPiece(runtime::GameObject* piece);
  void Reset(runtime::RectTransform* origin);

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override { OnCreated(); }
  void Start() override { Hook(); }
  void OnDestroy() override { OnDestroyed(); }

 private:
  void Hook();
  runtime::Ref<FocusItem> hooked_;
  runtime::TimerId disableTimer_ = 0;
};

}  // namespace xq::framework
