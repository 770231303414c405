/*
 * Reads the chapter list and the chapters from JSON resources and keeps the player's progress,
 * which decides whether a chapter is locked, open or completed. Reads and writes of progress both
 * go through Progress(), which picks the registered source's object or the book's own. A win moves
 * the progress on by one level and, at the end of a chapter, asks the server for the next chapter.
 * A successful reply goes back through SetCurrentIndex, so an unlock is stored and uploaded like
 * any other change. Chapter and level counts are kept after a good read.
 */
#include "board/endgame/EndGameBook.h"

#include <exception>

#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/platform/UResources.h"
#include "json/JsonException.h"
#include "runtime/core/Log.h"

namespace xq::board {

namespace {

using runtime::Log;

// The parsed resource, or null when it is missing or no JSON (logged).
json::JTokenPtr ReadResource(const std::string& path) {
  auto asset = framework::UResources::Load(path);
  if (!asset) {
    Log::Error("[EndGame] resource " + path + " not found");
    return {};
  }
  try {
    return json::JToken::Parse(asset->text());
  } catch (const json::JsonException& e) {
    Log::Error("[EndGame] resource " + path + " is broken: " + e.what());
    return {};
  }
}

}  // namespace

EndGameBook::EndGameBook() : unlocked_(json::JObject::New()) {}

void EndGameBook::SetProgress(json::JObjectPtr unlocked) {
  // The source has to go, because Progress() would prefer its object to the one given here.
  source_ = nullptr;
  unlocked_ = unlocked ? std::move(unlocked) : json::JObject::New();
}

void EndGameBook::SetProgressSource(ProgressSource source) {
  source_ = std::move(source);
  unlocked_ = json::JObject::New();
}

json::JObjectPtr EndGameBook::Progress() const {
  if (source_) {
    if (json::JObjectPtr unlocked = source_()) return unlocked;
  }
  return unlocked_;
}

std::vector<EndGameChapterInfo> EndGameBook::LoadChapters() {
  std::vector<EndGameChapterInfo> list;
  auto data = ReadResource(INDEX_RESOURCE);
  if (!data) return list;
  try {
    const bool chinese = framework::Localization::Language() == framework::LanguageEnum::zh;
    const bool pictures = framework::UResources::Load(PICTURE_SET) != nullptr;
    int i = 0;
    for (const auto& item : *data->AsArray()) {
      EndGameChapterInfo info;
      info.Book = this;
      // Incremented before use, so chapters count from 1 and the first picture is "Img1".
      info.Index = ++i;
      info.Name = chinese ? (*item)["name"]->AsString()
                          : framework::LocalizedUtil::t("ChapterIndex", {info.Index});
      if (pictures) info.Img = "Img" + std::to_string(info.Index);
      list.push_back(std::move(info));
    }
  } catch (const json::JsonException& e) {
    Log::Error(std::string("[EndGame] chapter list refused: ") + e.what());
    // Entries read so far are dropped and the chapter count is left as it was, so if no count is
    // known yet, the next ChapterCount() reads the list again.
    return {};
  }
  chapterCount_ = static_cast<int>(list.size());
  return list;
}

int EndGameBook::ChapterCount() {
  if (!chapterCount_) LoadChapters();
  return chapterCount_.value_or(0);
}

std::shared_ptr<EndGameChapter> EndGameBook::LoadChapter(int index) {
  auto data = ReadResource(CHAPTER_RESOURCE + std::to_string(index));
  if (!data) return nullptr;
  try {
    auto chapter = std::make_shared<EndGameChapter>(this, index, data.get());
    // Reached only when the whole chapter was accepted; a refused one leaves no count, and
    // LevelCount tries the resource again.
    levelCounts_[index] = chapter->MaxIndex();
    return chapter;
  } catch (const json::JsonException& e) {
    Log::Error("[EndGame] chapter " + std::to_string(index) + " refused: " + e.what());
    return nullptr;
  }
}

int EndGameBook::LevelCount(int chapter) {
  auto it = levelCounts_.find(chapter);
  if (it != levelCounts_.end()) return it->second;
  auto chapterData = LoadChapter(chapter);
  return chapterData ? chapterData->MaxIndex() : 0;
}

int EndGameBook::CurrentIndex(int chapter) const {
  auto value = (*Progress())[std::to_string(chapter)]->GetInt();
  if (value) return *value;
  // With no number stored, chapter 1 starts at its first level and the others are locked.
  return chapter == 1 ? 1 : 0;
}

void EndGameBook::SetCurrentIndex(int chapter, int value) {
  json::JObjectPtr unlocked = Progress();
  // Written before the upload, so when the upload throws, the new value still stands in the
  // progress object.
  unlocked->Put(std::to_string(chapter), json::JInt::New(value));
  if (!upload_) return;
  try {
    upload_(*unlocked);
  } catch (const std::exception& e) {
    Log::Error(std::string("[EndGame] progress upload failed: ") + e.what());
  }
}

int EndGameBook::GetState(int chapter) {
  int c = CurrentIndex(chapter);
  // Tested before the level count, so a value such as 91 is completed without reading the chapter.
  if (c > COMPLETED_ABOVE) return 2;
  int levels = LevelCount(chapter);
  // With 40 levels, 41 is completed and 40 is still open. A chapter that can't be read counts 0
  // levels and is not taken as completed here.
  if (levels > 0 && c > levels) return 2;
  return chapter == 1 || c > 0 ? 1 : 0;
}

void EndGameBook::UnLock(int chapter, std::function<void()> onDone) {
  // For a chapter that is already open, onDone is not called either.
  if (CurrentIndex(chapter) > 0) return;
  if (chapter < 1 || chapter > ChapterCount()) {
    Log::Warning("[EndGame] no chapter " + std::to_string(chapter) + " to unlock");
    return;
  }
  if (!server_) {
    Log::Error("[EndGame] cannot unlock chapter " + std::to_string(chapter) + ": no server");
    return;
  }
  server_->UnlockChapter(chapter, [this, chapter, onDone = std::move(onDone)](
                                      bool ok, const json::JToken* result) {
    if (!ok) return;
    try {
      // Stored before onDone runs, so the callback already finds the chapter open.
      SetCurrentIndex(chapter, 1);
      if (result && result->IsObject() && applyItems_) applyItems_(*result);
      if (onDone) onDone();
    } catch (const std::exception& e) {
      Log::Error("[EndGame] unlock of chapter " + std::to_string(chapter) + " failed: " + e.what());
    }
  });
}

bool EndGameBook::Win(const EndGameLevel& level) {
  const EndGameChapter* chapter = level.Chapter();
  if (!chapter) return false;
  int c = CurrentIndex(chapter->Index());
  // Only the level the progress points at advances it: at 7, winning level 7 stores 8, and winning
  // level 3 again changes nothing.
  if (c != level.Index()) return false;
  SetCurrentIndex(chapter->Index(), c + 1);
  // The value just stored is past the last level, which GetState reads as completed. The unlock's
  // outcome does not affect the result of this call.
  if (level.Index() == chapter->MaxIndex() && chapter->Index() < ChapterCount()) {
    UnLock(chapter->Index() + 1, {});
  }
  return true;
}

}  // namespace xq::board
