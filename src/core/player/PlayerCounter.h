#pragma once

#include <optional>
#include <string>

#include "runtime/scene/GameObject.h"

namespace xq::core {

// A label that shows one of the signed-in player's amounts ("Coin" or
// "Bamboo"): read when it is shown and followed on every change, whichever
// way the amount changed (a purchase, a reward, a login, a bag reply). While
// no player is signed in the label keeps what it shows.
class PlayerCounter final : public runtime::ComponentOf<PlayerCounter> {
 public:
  static constexpr const char* kTypeName = "PlayerCounter";
  std::string kind = "Coin";

  // The amount the label stands for, or none without a player record.
  std::optional<int> Amount() const;
  void Fields(runtime::FieldVisitor& v) override;
  // Registers the type for layouts (once).
  static void Register();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Show();
  std::optional<int> shown_;
};

}  // namespace xq::core
