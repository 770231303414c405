#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/JToken.h"

namespace xq::framework {

// The partner platform's event log: records appended to numbered files in
// "orrin/event/" (named after their creation second, at most LOG_BATCH_LIMIT
// records each), kept in "orrin/event/pending" while an upload is in flight,
// and uploaded oldest file first with "Report.Upload". The state it works on
// (logList, pendingList, curLogFile, isSendingLog) is OrrinCenter's.
class OrrinLogUpload {
 public:
  // At start-up: continues the newest file while it has room, else starts a
  // new one, then merges records left pending by an earlier run.
  static void Open();
  static void Add(json::JObjectPtr record);
  // Starts uploading the oldest file; true when a request was sent.
  static bool Send();

  static std::string FilePath(int64_t name);
  // The log files' names, oldest first.
  static std::vector<int64_t> Files();
  // A name no log file has yet: the current second, or the next free one.
  static int64_t NextFileName();

 private:
  static void WriteList();
  static void WritePending();
  static void CheckFull();
  static void MergePending();
  static void OnReply(const std::string& file, json::JArrayPtr rest,
                      const std::optional<std::string>& netErr,
                      const std::optional<std::string>& err, const json::JTokenPtr& ret);
};

}  // namespace xq::framework
