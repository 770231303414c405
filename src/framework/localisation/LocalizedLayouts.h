#pragma once

namespace xq::framework {

// Screen layouts come from the current language's folder through the
// resource loader ("UI/CommonDialog" is read as zh/UI/CommonDialog.json), as
// every language-aware asset is. A layout named with different letter case
// than its file still loads (the one file "UI/AlphaBG" serves "UI/AlphaBg").
class LocalizedLayouts {
 public:
  // Makes the layout loader read through the language folders.
  static void Install();
};

}  // namespace xq::framework
