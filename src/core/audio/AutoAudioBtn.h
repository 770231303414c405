#pragma once

#include <string>

#include "runtime/scene/GameObject.h"
#include "runtime/scene/Input.h"

namespace xq::core {

// Plays the click sound on the effects player when its button is clicked
// (released over it); pressing alone plays nothing.
class AutoAudioBtn final : public runtime::ComponentOf<AutoAudioBtn>,
                           public runtime::IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "AutoAudioBtn";
  static constexpr const char* kDefaultClip = "Audio/Audio_BtnClick";

  static void RegisterType();

  std::string AudioClipPath = kDefaultClip;

  void OnPointerClick(runtime::PointerEventData&) override;
  void Fields(runtime::FieldVisitor& v) override;
};

}  // namespace xq::core
