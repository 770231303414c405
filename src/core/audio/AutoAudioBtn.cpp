/*
 * Turns a click into a sound: the clip path, which a layout may set, goes to the effects player of
 * the shared AudioManager.
 */
#include "core/audio/AutoAudioBtn.h"

#include "core/audio/AudioManager.h"
#include "runtime/scene/LayoutFile.h"

namespace xq::core {

void AutoAudioBtn::RegisterType() {
  if (!runtime::ComponentRegistry::Has(kTypeName))
    runtime::ComponentRegistry::Register<AutoAudioBtn>();
}

void AutoAudioBtn::Fields(runtime::FieldVisitor& v) {
  ComponentOf<AutoAudioBtn>::Fields(v);
  v.String("AudioClipPath", AudioClipPath);
}

void AutoAudioBtn::OnPointerClick(runtime::PointerEventData&) {
  AudioManager* audio = AudioManager::Ins();
  // Without a manager or an effects player the click stays silent.
  if (audio && audio->SfxPlayer) audio->SfxPlayer->Play(AudioClipPath);
}

}  // namespace xq::core
