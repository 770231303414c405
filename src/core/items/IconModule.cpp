/*
 * Loads the Icon table into a map by id and settles at load time whether each icon can be drawn.
 * The sprite sheets are asked for during Init, and IsValid is not worked out again later.
 */
#include "core/items/IconModule.h"

#include <cmath>
#include <string>

#include "framework/configdb/JsonLiteDB.h"
#include "json/JToken.h"
#include "runtime/core/Log.h"
#include "runtime/scene/Graphic.h"

namespace xq::core {

using runtime::Log;

const SpriteData IconModule::NullIcon{};

void IconModule::Init(const framework::JsonLiteDB& db, Done done) {
  spriteDic.clear();
  auto table = db.Get("Icon");
  if (!table) {
    Log::Error("Icon: the table Icon is missing");
  } else {
    auto reader = table->GetReader();
    while (reader.Read()) {
      auto cell = [&](const char* column) {
        json::JTokenPtr v = reader[column];
        // A missing cell becomes a None token, so the Opt calls below can be made without a null
        // check.
        return v ? v : json::JTokenPtr(json::JNone::New(column));
      };
      SpriteData row;
      // Read as a double and cut toward zero, so 12.0 gives 12.
      row.ID = static_cast<int>(std::trunc(cell("ID")->OptDouble(0)));
      row.AtlasName = cell("AtlasName")->OptString();
      row.SpriteName = cell("SpriteName")->OptString();
      if (!row.AtlasName.empty()) {
        std::shared_ptr<const runtime::SpriteSheet> atlas =
            runtime::SpriteSheetLibrary::Get(row.AtlasName);
        row.IsValid = atlas && atlas->Find(row.SpriteName) != nullptr;
      }
      if (!row.IsValid) {
        Log::Warning("Icon: icon " + std::to_string(row.ID) + " (" + row.AtlasName + "/" +
                     row.SpriteName + ") cannot be drawn");
      }
      // Icons that cannot be drawn are stored too; a repeated id keeps the later row.
      spriteDic[row.ID] = std::move(row);
    }
  }
  if (done) done();
}

void IconModule::Destroy() { spriteDic.clear(); }

const SpriteData& IconModule::Item(int id) const {
  auto it = spriteDic.find(id);
  return it == spriteDic.end() ? NullIcon : it->second;
}

}  // namespace xq::core
