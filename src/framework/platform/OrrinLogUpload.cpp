/*
 * Keeps event records on disk as JSON arrays and uploads them one file per request. Add appends to
 * the current list and rewrites its file, CheckFull moves on to a new file once the list is full,
 * and Send posts the oldest file. Between Send and OnReply, isSendingLog diverts new records to a
 * pending list, so that Add leaves the file in flight alone. OnReply then deletes, trims or keeps
 * that file and merges the pending records back.
 */
#include "framework/platform/OrrinLogUpload.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "framework/platform/OrrinCenter.h"
#include "framework/platform/OrrinFiles.h"
#include "runtime/core/Log.h"
#include "runtime/res/SafePath.h"

namespace xq::framework {
using json::JArray;
using json::JArrayPtr;
using json::JObject;
using json::JObjectPtr;
using json::JTokenPtr;

namespace fs = std::filesystem;
using runtime::Log;
using C = OrrinCenter;

std::string OrrinLogUpload::FilePath(int64_t name) {
  return (C::DataPath(C::PATH_ORRIN_EVENT) / std::to_string(name)).string();
}

std::vector<int64_t> OrrinLogUpload::Files() {
  std::vector<int64_t> names;
  std::error_code ec;
  // The error_code overloads make a missing or unreadable folder end the loop instead of throwing.
  for (fs::directory_iterator it(C::DataPath(C::PATH_ORRIN_EVENT), ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string name = it->path().filename().string();
    // Only plain decimal names are log files ("pending" and temporary files are not).
    if (!runtime::SafePath::IsFileName(name) || name.size() > 18 ||
        !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); })) {
      continue;
    }
    // At most 18 digits get this far, and such a number fits in int64_t, whose largest value has
    // 19.
    if (auto v = OrrinFiles::ParseLong(name)) names.push_back(*v);
  }
  std::sort(names.begin(), names.end());
  return names;
}

int64_t OrrinLogUpload::NextFileName() {
  // The binary search relies on the sorted order. With files 100 and 101 and the clock at 100, t
  // steps to 102. Nothing is created here, so the name is not reserved until a list is written to
  // it.
  std::vector<int64_t> files = Files();
  int64_t t = C::Now();
  while (std::binary_search(files.begin(), files.end(), t)) t++;
  return t;
}

void OrrinLogUpload::Open() {
  std::vector<int64_t> files = Files();
  C::logList = JArray::New();
  C::curLogFile.clear();
  if (!files.empty()) {
    JArrayPtr newest = OrrinFiles::ReadArray(FilePath(files.back()));
    if (newest->Count() < C::LOG_BATCH_LIMIT) {
      C::curLogFile = FilePath(files.back());
      C::logList = newest;
    }
  }
  if (C::curLogFile.empty()) C::curLogFile = FilePath(NextFileName());

  std::error_code ec;
  fs::path pending = C::DataPath(C::PATH_ORRIN_EVENT_PENDING);
  if (fs::exists(pending, ec)) {
    C::pendingList = OrrinFiles::ReadArray(pending);
    MergePending();
  }
}

void OrrinLogUpload::WriteList() {
  if (C::curLogFile.empty()) C::curLogFile = FilePath(NextFileName());
  OrrinFiles::WriteText(C::curLogFile, C::logList->ToString());
}

void OrrinLogUpload::WritePending() {
  OrrinFiles::WriteText(C::DataPath(C::PATH_ORRIN_EVENT_PENDING), C::pendingList->ToString());
}

void OrrinLogUpload::Add(JObjectPtr record) {
  // The file in flight may be the one that holds logList, and OnReply may delete or replace it, so
  // the record waits in the pending file.
  if (C::isSendingLog) {
    C::pendingList->Append(record);
    WritePending();
    return;
  }
  CheckFull();
  C::logList->Append(record);
  WriteList();
}

void OrrinLogUpload::CheckFull() {
  if (C::logList->Count() < C::LOG_BATCH_LIMIT) return;
  int64_t now = C::Now();
  for (int64_t f : Files()) {
    // Names ascend, so the loop stops at the current file and only older ones can expire. A name
    // is a time in seconds, which makes now - f the age.
    if (FilePath(f) == C::curLogFile) break;
    if (now - f >= C::LOG_RETENTION_SECONDS) OrrinFiles::Remove(FilePath(f));
  }
  C::curLogFile = FilePath(NextFileName());
  C::logList = JArray::New();
}

void OrrinLogUpload::MergePending() {
  if (C::pendingList->Count() == 0) return;
  CheckFull();
  // All pending records go into one list, so it can pass the limit: with room for 1 and 5 pending,
  // it ends 4 over. Send splits such a file later.
  for (const JTokenPtr& e : *C::pendingList) C::logList->Append(e);
  C::pendingList = JArray::New();
  WriteList();
  // Removed only after WriteList, so that a stop in between leaves the records in both files
  // rather than in neither.
  OrrinFiles::Remove(C::DataPath(C::PATH_ORRIN_EVENT_PENDING));
  CheckFull();
}

bool OrrinLogUpload::Send() {
  if (C::isSendingLog) return false;
  std::vector<int64_t> files = Files();
  if (files.empty()) return false;
  C::isSendingLog = true;
  std::string file = FilePath(files.front());
  JArrayPtr entries = OrrinFiles::ReadArray(file);

  JArrayPtr batch = entries;
  JArrayPtr rest;
  if (entries->Count() > C::LOG_BATCH_LIMIT) {
    batch = JArray::New();
    rest = JArray::New();
    int i = 0;
    for (const JTokenPtr& e : *entries) (i++ < C::LOG_BATCH_LIMIT ? batch : rest)->Append(e);
  }
  // Only this batch is searched, so an "open" record left in rest brings the app and device data
  // with a later upload.
  bool hasOpen = std::any_of(batch->begin(), batch->end(), [](const JTokenPtr& e) {
    return e->IsObject() && e["type"]->OptString() == "open";
  });

  JObjectPtr body = JObject::New();
  body->Add("logs", batch);
  body->Add("time", C::Now());
  if (hasOpen) {
    std::string appId = C::AppValue(&OrrinConfig::AppID);
    if (appId.empty()) {
      Log::Error("[OrrinCenter] Report failed: AppID is null");
      C::isSendingLog = false;
      return false;
    }
    body->Add("appId", appId);
    body->Add("pkgType", C::AppValue(&OrrinConfig::PkgType));
    body->Add("pkgVersion", C::AppValue(&OrrinConfig::PkgVersion));
    body->Add("udid", C::AppValue(&OrrinConfig::UDID));
    JObjectPtr info = C::AppConfig ? C::AppConfig->DeviceInfo() : JObjectPtr();
    body->Add("info", info ? info : JObject::New());
  }
  C::RequestAPI(
      "Report.Upload", body,
      [file, rest](const std::optional<std::string>& netErr, const std::optional<std::string>& err,
                   const JTokenPtr& ret) { OnReply(file, rest, netErr, err, ret); });
  return true;
}

void OrrinLogUpload::OnReply(const std::string& file, JArrayPtr rest,
                             const std::optional<std::string>& netErr,
                             const std::optional<std::string>& err, const JTokenPtr& ret) {
  if (netErr) {
    // The file stays for a later retry.
    Log::Error("[OrrinCenter] Report failed: " + *netErr);
    MergePending();
    C::isSendingLog = false;
    return;
  }
  // Unlike a network error, an error from the service does not keep the batch: it is logged and
  // the batch is dropped below.
  if (err) Log::Error("[OrrinCenter] Report error: " + *err);
  if (!rest) {
    OrrinFiles::Remove(file);
    if (file == C::curLogFile) {
      C::logList = JArray::New();
      C::curLogFile = FilePath(NextFileName());
    }
  } else {
    // The remainder keeps the old file name, so it is still the oldest and goes out with the next
    // Send.
    OrrinFiles::WriteText(file, rest->ToString());
    if (file == C::curLogFile) C::logList = rest;
  }
  // Merging must wait until logList and curLogFile are settled above, or the pending records would
  // join a list that is about to be replaced.
  MergePending();
  C::isSendingLog = false;
  C::ApplyUploadReply(ret);
}

}  // namespace xq::framework
