/*
 * Draws a skin icon and then shrinks it, if needed, to the box it had before.
 */
#include "lobby/rank/SkinIconFit.h"

#include <algorithm>

#include "core/client/Client.h"
#include "core/items/SkinModule.h"
#include "runtime/scene/Graphic.h"

namespace xq::lobby {

void ShowSkinFitted(runtime::Image* icon, runtime::Image* boardIcon, core::ItemType type,
                    int skinId) {
  core::Client* c = core::Client::Ins();
  if (!c || !c->Skin) return;
  // Must be read before SetSkinIcon, which can change the size.
  const runtime::Vector2 box =
      icon ? icon->gameObject().transform().sizeDelta() : runtime::Vector2{};
  c->Skin->SetSkinIcon(icon, boardIcon, type, skinId);
  if (!icon || box.x <= 0 || box.y <= 0) return;
  const runtime::Vector2 size = icon->gameObject().transform().sizeDelta();
  if (size.x <= box.x && size.y <= box.y) return;
  // The smaller ratio keeps the proportions: 200 by 50 in a 100 by 100 box gives k 0.5 and 100 by
  // 25.
  const float k = std::min(box.x / size.x, box.y / size.y);
  icon->gameObject().transform().SetSizeDelta({size.x * k, size.y * k});
}

}  // namespace xq::lobby
