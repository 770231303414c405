#pragma once

#include <sys/types.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace xq::runtime {

// Opens web pages in the desktop's browser through its opener program
// (xdg-open), started directly with the URL as its one argument: no shell
// ever sees the URL. Only http and https URLs are opened.
class UrlOpener {
 public:
  explicit UrlOpener(std::string program = "xdg-open");
  ~UrlOpener();
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;

  // An absolute http or https URL with a host, free of blanks and control
  // characters, at most 8 KiB long.
  static bool IsWebUrl(std::string_view url);

  // Starts the opener; its process id, or -1 when the URL is refused or the
  // opener cannot be started (both logged, without the URL's query, which
  // may carry a login token).
  pid_t Open(std::string_view url);
  // Waits for a started opener to end; its exit status, or -1.
  int Wait(pid_t pid);

 private:
  void reapFinished();

  std::string program_;
  std::mutex mutex_;
  std::vector<pid_t> children_;
};

}  // namespace xq::runtime
