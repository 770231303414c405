#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/Controls.h"

namespace xq::framework {

using DialogAction = std::function<void()>;

// Where a dialog asks for the banner advertisement at the bottom of the
// screen. The advertising module installs the request when it starts; until
// then nothing is asked.
class BannerAds {
 public:
  using Request = std::function<void(const std::string& placement, bool top)>;
  static void SetRequest(Request request);
  static void ShowBanner(const std::string& placement, bool top);
};

// Button wiring shared by the dialogs: a press closes the top group of the
// app's screen stack, then runs the action of the showing it was made for.
// A showing's buttons act once; a later showing replaces every listener.
struct DialogButtons {
  static void Bind(runtime::Button* button, DialogAction action, const std::shared_ptr<bool>& open);
  static void CloseTop();
};

// The modal confirm or alert box.
class CommonDialog final : public runtime::ComponentOf<CommonDialog, UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "CommonDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBGBlock", "UI/CommonDialog"};

  runtime::Ref<runtime::Text> TitleText, ContentText, ConfirmText, CancelText;
  runtime::Ref<runtime::Button> BtnConfirm, BtnCancel;
  runtime::Ref<runtime::GameObject> goCancelBtn;

  CommonDialog();
  CommonDialog(const CommonDialog& o);

  static void Show(const std::string& title, const std::string& content,
                   const std::string& confirmText, const std::string& cancelText,
                   DialogAction confirmAction, DialogAction cancelAction, bool isBtn = true);
  static void Alert(const std::string& content, DialogAction confirmAction = nullptr);
  static void Alert(const std::string& content, const std::string& confirmText,
                    DialogAction confirmAction);
  static void Confirm(const std::string& content, DialogAction confirmAction,
                      DialogAction cancelAction, bool isBtn = true);
  static void Confirm(const std::string& content, const std::string& confirmText,
                      const std::string& cancelText, DialogAction confirmAction,
                      DialogAction cancelAction, bool isBtn = true);
  static void Confirm(const std::string& title, const std::string& content,
                      DialogAction confirmAction, DialogAction cancelAction, bool isBtn = true);

  void OnUIShowArgs(std::string title, std::string content, std::string confirmText,
                    std::string cancelText, DialogAction confirmAction, DialogAction cancelAction,
                    bool isBtn);

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 private:
  std::shared_ptr<bool> open_;
};

// A one-button notice.
class NoticeDialog final : public runtime::ComponentOf<NoticeDialog, UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "NoticeDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBGBlock", "UI/NoticeDialog"};

  runtime::Ref<runtime::Text> TitleText, ContentText;
  runtime::Ref<runtime::Button> BtnConfirm;

  NoticeDialog();
  NoticeDialog(const NoticeDialog& o);

  static void Show(const std::string& title, const std::string& content);
  void OnUIShowArgs(std::string title, std::string content);

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 private:
  std::shared_ptr<bool> open_;
};

// A large one-button explanation with a long and a short panel, whose texts
// are fixed.
class BigCommonDialog final : public runtime::ComponentOf<BigCommonDialog, UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "BigCommonDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/BigCommonDialog"};

  runtime::Ref<runtime::GameObject> LongContent, ShortContent;
  bool isLong = false;
  DialogAction onDone;
  runtime::Ref<runtime::Button> BtnConfirm;

  BigCommonDialog();
  BigCommonDialog(const BigCommonDialog& o);

  static void Show(bool isLong, DialogAction onDone);
  void OnUIShowArgs(bool isLong, DialogAction onDone);
  // Closes the dialog, then runs onDone.
  void OnClick();

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;
};

// Shows a URL as a QR code.
class QRCodeDialog final : public runtime::ComponentOf<QRCodeDialog, UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "QRCodeDialog";
  static constexpr const char* ITEM_NAME = "UI/QRCodeDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBg", ITEM_NAME};

  runtime::Ref<runtime::RawImage> imgQRCode;
  runtime::Ref<runtime::Button> BtnClose;

  QRCodeDialog();
  QRCodeDialog(const QRCodeDialog& o);

  static void Show(const std::string& URL);
  void OnUIShowArgs(std::string URL) { SetData(URL); }
  void SetData(const std::string& URL);
  const std::string& shownUrl() const { return url_; }

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::string url_;
};

}  // namespace xq::framework
