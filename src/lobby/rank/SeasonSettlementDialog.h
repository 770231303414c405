#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/items/ItemType.h"
#include "framework/ui/UIBehaviour.h"
#include "json/JToken.h"
#include "lobby/rank/RankIcon.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::lobby {

// One granted skin's icon: boards as a whole picture, other kinds as a sprite.
class RankSkinItem final : public runtime::ComponentOf<RankSkinItem> {
 public:
  static constexpr const char* kTypeName = "RankSkinItem";
  runtime::Ref<runtime::Image> skinIcon;
  runtime::Ref<runtime::Image> boardIcon;

  RankSkinItem() = default;
  RankSkinItem(const RankSkinItem& o)
      : ComponentOf(o), skinIcon(o.skinIcon), boardIcon(o.boardIcon) {}

  void SetItem(int type, int skinId);
  int type() const { return type_; }
  int skinId() const { return skinId_; }

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 private:
  int type_ = 0;
  int skinId_ = 0;
};

// The settlement of the season that has just ended: the final tier, the
// coins and skins granted (applied to the bag as they are shown). Closing
// it greets the new season.
class SeasonSettlementDialog final
    : public runtime::ComponentOf<SeasonSettlementDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "SeasonSettlementDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG",
                                                          "UI/SeasonSettlementDialog"};

  runtime::Ref<RankIcon> rankIcon;
  runtime::Ref<runtime::Text> coinText;
  runtime::Ref<runtime::GameObject> skinObj;
  runtime::Ref<RankSkinItem> skinTemplate;
  runtime::Ref<runtime::Button> closeBtn;

  SeasonSettlementDialog();
  SeasonSettlementDialog(const SeasonSettlementDialog& o);

  static void Show(int32_t lastSeasonScore, int32_t curSeasonScore, int32_t lastSeasonId,
                   json::JArrayPtr rewards);
  void OnUIShowArgs(int32_t lastSeasonScore, int32_t curSeasonScore, int32_t lastSeasonId,
                    json::JArrayPtr rewards);
  // Closes the dialog and opens the new season's greeting.
  void OnCloseClick();

  // The skin copies shown.
  const std::vector<runtime::Ref<RankSkinItem>>& Skins() const { return skins_; }

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;

 private:
  int32_t _curSeasonScore = 0;
  std::vector<runtime::Ref<RankSkinItem>> skins_;
};

// The greeting of a new season with the player's current season score.
class NewSeason final : public runtime::ComponentOf<NewSeason, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "NewSeason";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/NewSeason"};

  runtime::Ref<runtime::Text> titleText;
  runtime::Ref<runtime::Text> scoreText;
  runtime::Ref<RankIcon> rankIcon;
  runtime::Ref<runtime::Button> closeBtn;

  NewSeason();
  NewSeason(const NewSeason& o);

  static void Show(int32_t score);
  void OnUIShowArgs(int32_t score);

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;
};

}  // namespace xq::lobby
