#pragma once

#include <memory>

#include "runtime/web/WebRequest.h"
#include "runtime/web/WebTransfer.h"

namespace xq::runtime {

// HTTP(S) transfers on libcurl's multi interface, run by one worker thread per
// client. Each finished transfer is posted to the frame loop (FrameLoop::Post),
// where it becomes done and its completion runs on the main thread.
//
// Peer and host certificates are always verified. Only http and https are
// spoken, redirects included. URLs are never logged: they can carry tokens.
//
// Owners cancel the transfers they no longer want, and destroy the client
// before the frame loop is replaced: once Cancel returns, or the client is
// gone, nothing more of that transfer is posted.
class WebClient {
 public:
  WebClient();
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // Starts the transfer at once; onComplete (optional) runs on the main thread
  // when it ends, unless it was cancelled first.
  std::shared_ptr<WebTransfer> Start(WebRequest request, WebTransfer::OnComplete onComplete = {});
  // Abandons a transfer: it is not awaited and never delivered.
  void Cancel(const std::shared_ptr<WebTransfer>& transfer);
  // Transfers started and not yet finished or cancelled (for tests and shutdown).
  size_t Running() const;

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
};

}  // namespace xq::runtime
