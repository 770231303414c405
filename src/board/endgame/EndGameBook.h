#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/endgame/EndGameChapter.h"
#include "board/endgame/EndGameChapterInfo.h"
#include "board/endgame/EndGameServer.h"
#include "board/endgame/EndGameSolver.h"
#include "json/JToken.h"

namespace xq::board {

// The endgame puzzle book: the chapter list and chapters read from their
// resources, the player's progress per chapter, completion, unlock through the
// server and the bounded solve of levels that come without a solution. The
// client's endgame module owns one and registers its hooks (the player
// record's progress and upload, the server, the item amounts).
//
// Progress maps the chapter number as decimal text to the level to solve
// next: 0 locked, above the chapter's level count (or above 90, as older
// stored progress counts) completed.
class EndGameBook {
 public:
  static constexpr const char* INDEX_RESOURCE = "Book/EndGame/index";
  static constexpr const char* CHAPTER_RESOURCE = "Book/EndGame/";
  static constexpr const char* PICTURE_SET = "Book/EndGame/EndGame";
  static constexpr int COMPLETED_ABOVE = 90;

  // The player record's progress object as it is now (a login replaces it).
  using ProgressSource = std::function<json::JObjectPtr()>;
  using UploadProgress = std::function<void(const json::JObject& unlocked)>;
  using ApplyItems = std::function<void(const json::JToken& amounts)>;

  EndGameBook();
  EndGameBook(const EndGameBook&) = delete;
  EndGameBook& operator=(const EndGameBook&) = delete;

  // Reads and writes go to the source's object, so they land in the record.
  // Without a source (or when it gives none) the book keeps an object of its own.
  void SetProgressSource(ProgressSource source);
  // A fixed progress object (null: an empty one of the book's own).
  void SetProgress(json::JObjectPtr unlocked);
  json::JObjectPtr Progress() const;
  void SetUploadProgress(UploadProgress upload) { upload_ = std::move(upload); }
  void SetServer(std::shared_ptr<EndGameServer> server) { server_ = std::move(server); }
  void SetApplyItems(ApplyItems apply) { applyItems_ = std::move(apply); }
  void SetSolveLimits(const EndGameSolver::Limits& limits) { limits_ = limits; }
  const EndGameSolver::Limits& SolveLimits() const { return limits_; }
  // The clock of solves; must be safe to call from a worker thread.
  void SetSolveClock(EndGameSolver::Clock clock) { clock_ = std::move(clock); }
  const EndGameSolver::Clock& SolveClock() const { return clock_; }

  // The chapter list; empty when the index resource is missing or broken (logged).
  std::vector<EndGameChapterInfo> LoadChapters();
  // The number of chapters of the last list read (read on first need).
  int ChapterCount();
  // The chapter with its levels; none when its resource is missing or broken (logged).
  std::shared_ptr<EndGameChapter> LoadChapter(int index);

  int CurrentIndex(int chapter) const;
  // Stores the value and uploads the progress.
  void SetCurrentIndex(int chapter, int value);
  // 0 locked, 1 open, 2 completed.
  int GetState(int chapter);
  // Unlocks a locked chapter through the server; an open one sends nothing.
  void UnLock(int chapter, std::function<void()> onDone);
  // Records a solved level; true when it advanced the progress.
  bool Win(const EndGameLevel& level);

 private:
  int LevelCount(int chapter);

  json::JObjectPtr unlocked_;
  ProgressSource source_;
  UploadProgress upload_;
  std::shared_ptr<EndGameServer> server_;
  ApplyItems applyItems_;
  EndGameSolver::Limits limits_;
  EndGameSolver::Clock clock_;
  std::optional<int> chapterCount_;
  std::map<int, int> levelCounts_;
};

}  // namespace xq::board
