#pragma once

#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/Text.h"

namespace xq::lobby {

// The rules of the rank names (type 1) or of the score names (any other
// type) as a table of thresholds; the profile card opens it.
class ScoreRuleDialog final : public runtime::ComponentOf<ScoreRuleDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "ScoreRuleDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/ScoreRuleDialog"};

  // A hidden row with two cells, each holding one text.
  runtime::Ref<runtime::GameObject> template_;
  runtime::Ref<runtime::GameObject> content;
  runtime::Ref<runtime::Text> contentLabel;
  runtime::Ref<runtime::Text> titleLabel;

  ScoreRuleDialog();
  ScoreRuleDialog(const ScoreRuleDialog& o);

  static void Show(int type);
  void OnUIShowArgs(int type);

  // The rows shown, each its two cell texts.
  std::vector<std::pair<std::string, std::string>> Rows() const;

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 private:
  void AddRow(const std::string& name, const std::string& threshold);
  std::vector<runtime::Ref<runtime::GameObject>> rows_;
};

}  // namespace xq::lobby
