/*
 * Loads pictures by web address, from the cache folder when a good copy lies there, else over
 * HTTP. LoadAsync tries the cache, then joins or starts the one Flight for the address. The
 * flight's completion decodes the bytes once, saves them for each folder and hands the same
 * picture to the waiters still alive. Accept judges cached and downloaded bytes alike, and SetPic
 * stores the result or logs the failure.
 */
#include "framework/platform/DownloadTexture.h"

#include <exception>
#include <optional>
#include <set>
#include <vector>

#include "base/TextUtil.h"
#include "framework/platform/HttpManager.h"
#include "framework/platform/UResources.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"

namespace xq::framework {

using runtime::AssetPtr;
using runtime::FileRequest;
using runtime::Log;

namespace {

// An exception from a completion ends here in the log, so the waiters after it still get their
// result. An empty function is allowed.
void RunGuarded(const std::function<void()>& fn) {
  if (!fn) return;
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("[Texture] completion failed: ") + e.what());
  } catch (...) {
    Log::Error("[Texture] completion failed");
  }
}

}  // namespace

// One download and everyone waiting for it. Only the HTTP completion holds it
// strongly, so it dies with a request that is dropped unanswered.
struct DownloadTexture::Flight {
  // self may be used only while OwnerAlive(owner) holds, since the object can be destroyed during
  // the download.
  struct Waiter {
    DownloadTexture* self;
    runtime::OwnerToken owner;
    std::function<void()> done;
  };
  std::string url;
  std::vector<Waiter> waiters;
};

DownloadTexture::DownloadTexture(std::string dir, std::string url)
    : URL(std::move(url)), Dir(std::move(dir)) {}

std::map<std::string, std::weak_ptr<DownloadTexture::Flight>>& DownloadTexture::Flights() {
  static std::map<std::string, std::weak_ptr<Flight>> flights;
  return flights;
}

std::size_t DownloadTexture::InFlight() {
  std::size_t n = 0;
  // An entry whose request was dropped stays in the map until the address is loaded again, so
  // expired ones are left out of the count.
  for (const auto& [url, flight] : Flights())
    if (!flight.expired()) n++;
  return n;
}

bool DownloadTexture::IsWebAddress(const std::string& url) {
  return base::WebSchemeLength(url) != 0;
}

AssetPtr DownloadTexture::Accept(const FileRequest& req, std::string& error) {
  if (!req.error.empty()) {
    error = req.error;
    return nullptr;
  }
  // Tested before the decode, so an oversized answer costs none; exactly 2097152 bytes still pass.
  if (req.bytes.size() > kMaxBytes) {
    error = "answer of " + std::to_string(req.bytes.size()) + " bytes is over the limit of " +
            std::to_string(kMaxBytes);
    return nullptr;
  }
  auto pic = std::make_shared<runtime::Asset>(runtime::AssetType::Picture, req.url, std::string(),
                                              req.bytes);
  if (!pic->Picture()) {
    error = "not a picture";
    return nullptr;
  }
  return pic;
}

void DownloadTexture::SetPic(const AssetPtr& pic, const std::string& error, bool fromCache) {
  if (pic) {
    Pic = pic;
    if (!fromCache) {
      FileRequest www;
      www.url = URL;
      www.bytes = pic->bytes();
      UResources::SaveAsset(Dir, URL, www);
    }
    return;
  }
  Log::Error(URL);
  Log::Error("Download Texture Fail! Error:" + error);
}

void DownloadTexture::LoadAsync(std::function<void()> completion) {
  if (Pic || URL.empty()) {
    RunGuarded(completion);
    return;
  }
  if (!IsWebAddress(URL)) {
    SetPic(nullptr, "only http and https addresses are fetched", false);
    RunGuarded(completion);
    return;
  }

  FileRequest cached = UResources::LoadAsset(Dir, URL);
  if (cached.error.empty()) {
    std::string error;
    if (AssetPtr pic = Accept(cached, error)) {
      // Put off to the next frame so that the completion does not run inside LoadAsync; the token
      // ties the call to this object's life, as the lambda holds a bare this.
      runtime::FrameLoop::Ins().NextFrame(
          [this, pic, completion = std::move(completion)] {
            SetPic(pic, {}, true);
            RunGuarded(completion);
          },
          life_.Token());
      return;
    }
    // A damaged copy is dropped and fetched again.
    Log::Warning("[Texture] cached copy dropped: " + error);
    UResources::RemoveAsset(Dir, URL);
  }

  auto& flights = Flights();
  std::shared_ptr<Flight> flight;
  if (auto it = flights.find(URL); it != flights.end()) flight = it->second.lock();
  const bool start = !flight;
  if (start) {
    flight = std::make_shared<Flight>();
    flight->url = URL;
    flights[URL] = flight;
  }
  // The waiter joins before Get is called, so that the completion finds it however early it comes.
  // Later callers only join and return.
  flight->waiters.push_back({this, life_.Token(), std::move(completion)});
  if (!start) return;

  HttpManager::Ins().Get(
      URL,
      [flight](const std::optional<std::string>& error, const runtime::WebTransfer& www) {
        auto& all = Flights();
        // Erased before the waiters run, so that a load started by one of them opens a new flight
        // instead of joining this finished one. The comparison spares an entry that a newer flight
        // has taken over.
        if (auto it = all.find(flight->url); it != all.end() && it->second.lock() == flight)
          all.erase(it);
        FileRequest req;
        req.url = flight->url;
        if (error)
          req.error = *error;
        else
          req.bytes = www.Text();
        std::string why;
        AssetPtr pic = Accept(req, why);
        // Taken out first: a completion may start a new load of the same address.
        auto waiters = std::move(flight->waiters);
        // One cache write for each folder the waiters use, before any of them
        // runs, instead of one per waiter.
        if (pic) {
          std::set<std::string> saved;
          for (auto& w : waiters) {
            // insert reports false for a folder already saved: live waiters with folders A, A and
            // B cause two writes. The owner is tested first because reading Dir needs a living
            // object.
            if (!runtime::OwnerAlive(w.owner) || !saved.insert(w.self->Dir).second) continue;
            FileRequest www;
            www.url = flight->url;
            www.bytes = pic->bytes();
            UResources::SaveAsset(w.self->Dir, flight->url, www);
          }
        }
        for (auto& w : waiters) {
          // Asked again for each waiter, because a completion run earlier in this loop may have
          // destroyed this one.
          if (!runtime::OwnerAlive(w.owner)) continue;
          // Passed as cached although it came over the network: the folders were written above,
          // and SetPic would write once more for each waiter.
          w.self->SetPic(pic, why, true);
          // done lies in the local list and self is not touched after it, so a completion may
          // destroy its own DownloadTexture.
          RunGuarded(w.done);
        }
      },
      {}, kTimeoutSeconds, kMaxBytes);
}

void DownloadTexture::Load() {
  if (Pic || URL.empty()) return;
  if (!IsWebAddress(URL)) {
    SetPic(nullptr, "only http and https addresses are fetched", false);
    return;
  }
  FileRequest cached = UResources::LoadAsset(Dir, URL);
  std::string error;
  AssetPtr pic = Accept(cached, error);
  // Only a copy that was read but refused is removed; when the read itself failed, cached.error is
  // set and nothing is dropped.
  if (!pic && cached.error.empty()) UResources::RemoveAsset(Dir, URL);
  SetPic(pic, error, true);
}

}  // namespace xq::framework
