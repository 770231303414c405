#pragma once

#include <string>
#include <string_view>

#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"
#include "runtime/scene/widgets/InputField.h"

namespace xq::lobby {

// The nickname dialog, opened with the current name filled in; a rename
// spends one rename card. A new account must choose its name here: the
// dialog then blocks, has no close button and no card row, and a rename
// leads on to the main board.
class ChangeNickDialog final
    : public runtime::ComponentOf<ChangeNickDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "ChangeNickDialog";
  static constexpr const char* kUIName = "UI/ChangeNickDialog";

  runtime::Ref<runtime::InputField> editBox;
  runtime::Ref<runtime::Text> title;
  runtime::Ref<runtime::GameObject> closeBtn;
  // The row that shows the rename card and its count.
  runtime::Ref<runtime::GameObject> ChangeNameCard;
  runtime::Ref<runtime::Text> cardCount;
  runtime::Ref<runtime::Button> btnConfirm, btnClose;

  ChangeNickDialog();
  ChangeNickDialog(const ChangeNickDialog& o);

  // Opens the dialog with the name filled in; while one is open nothing
  // more opens. A new account gets the name offered by Offer instead.
  static void Show(const std::string& originNick);
  // Offers a name to a new account (the previous app version's nickname):
  // filled into the open new-account dialog, or else into the next one.
  static void Offer(const std::string& nick);
  // The length of a name as the limit counts it: UTF-16 code units (a
  // character outside the basic plane, such as an emoji, counts two).
  static size_t NameLength(std::string_view name);
  // The open dialog (not covered by a board), or null.
  static ChangeNickDialog* Open() { return open_; }

  void OnUIShowArgs(std::string originNick);
  void OnConfirmClick();
  void OnCloseClick();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  // Covered by another board (a new account's main board) it no longer
  // counts as open; uncovered it does again.
  void OnUIPause(bool cover) override;
  void OnUIResume(bool fromCover) override;
  void OnUIClose() override;
  void OnDestroy() override;

  bool newAccount_ = false;
  static inline ChangeNickDialog* open_ = nullptr;
  static inline std::string offered_;
};

}  // namespace xq::lobby
