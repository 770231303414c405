/*
 * Checks a URL, starts the opener program on it and keeps the process ids of the children it
 * started. Each child must be collected with waitpid exactly once: either Wait takes its id off
 * the list and blocks for it, or reapFinished collects it in passing on the next Open or on
 * destruction. The mutex guards that list.
 */
#include "runtime/host/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/TextUtil.h"
#include "runtime/core/Log.h"

extern char** environ;

namespace xq::runtime {

namespace {

constexpr size_t kMaxUrl = 8192;

// The URL up to its path, for log lines.
std::string_view siteOf(std::string_view url) {
  size_t scheme = url.find("://");
  size_t from = scheme == std::string_view::npos ? 0 : scheme + 3;
  size_t end = url.find_first_of("/?#", from);
  // With no path, end is npos and the minimum cuts the text at 64 characters.
  return url.substr(0, std::min(end, size_t{64}));
}

}  // namespace

UrlOpener::UrlOpener(std::string program) : program_(std::move(program)) {}

UrlOpener::~UrlOpener() { reapFinished(); }

bool UrlOpener::IsWebUrl(std::string_view url) {
  if (url.empty() || url.size() > kMaxUrl) return false;
  // The bytes must be unsigned: as negative chars, those from 0x80 up would count as blanks and be
  // refused.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  const size_t hostStart = base::WebSchemeLength(url);
  if (hostStart == 0) return false;
  size_t hostEnd = url.find_first_of("/?#", hostStart);
  std::string_view host = url.substr(hostStart, hostEnd - hostStart);
  // Refuses an address whose host part is missing before a port or after an empty user name.
  return !host.empty() && host.front() != '@' && host.front() != ':';
}

pid_t UrlOpener::Open(std::string_view url) {
  if (!IsWebUrl(url)) {
    size_t colon = url.find(':');
    std::string scheme(
        url.substr(0, colon == std::string_view::npos ? 0 : std::min(colon, size_t{16})));
    Log::Warning("[Host] refused to open a link that is not an http or https address (scheme \"" +
                 scheme + "\")");
    return -1;
  }
  reapFinished();
  // A string_view need not end in a zero byte and argv wants writable text, so the URL is copied.
  std::string link(url);
  char* argv[] = {program_.data(), link.data(), nullptr};
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv, environ);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (rc != 0) {
    Log::Error("[Host] cannot start " + program_ + ": " + std::strerror(rc));
    return -1;
  }
  Log::Info("[Host] opening " + std::string(siteOf(url)));
  std::lock_guard lock(mutex_);
  children_.push_back(pid);
  return pid;
}

int UrlOpener::Wait(pid_t pid) {
  {
    std::lock_guard lock(mutex_);
    auto it = std::find(children_.begin(), children_.end(), pid);
    // Also the answer for a child that a later Open has already collected.
    if (it == children_.end()) return -1;
    // Taken off the list before the blocking wait, so reapFinished cannot collect the same child,
    // and the lock is not held while waiting.
    children_.erase(it);
  }
  int status = 0;
  pid_t r;
  do {
    r = waitpid(pid, &status, 0);
  } while (r < 0 && errno == EINTR);
  if (r != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void UrlOpener::reapFinished() {
  // The opener hands the page to the browser and ends; its exit is collected
  // here so no finished child lingers.
  std::lock_guard lock(mutex_);
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    // Zero means still running and keeps the id; a collected child, or an error such as no such
    // child, drops it.
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

}  // namespace xq::runtime
