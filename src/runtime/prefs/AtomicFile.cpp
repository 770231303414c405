#include "runtime/prefs/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace xq::runtime {
namespace {

bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
  return false;
}

}  // namespace

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view content,
                     std::string* error) {
  const std::filesystem::path tmp = file.string() + ".tmp";
  // A temporary file left by an earlier run is removed whatever it is (a
  // symlink included, which is never followed), and the new one is made
  // afresh.
  if (::unlink(tmp.c_str()) != 0 && errno != ENOENT)
    return Fail(error, "cannot remove the stale " + tmp.string());
  int fd =
      ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Fail(error, "cannot create " + tmp.string());

  auto abandon = [&](const std::string& what) {
    int saved = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    errno = saved;
    return Fail(error, what);
  };

  // The umask only narrows the mode of a new file; a left-over temporary file
  // may carry another one.
  if (::fchmod(fd, 0600) != 0) return abandon("cannot set the mode of " + tmp.string());
  const char* p = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("cannot write " + tmp.string());
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return abandon("cannot flush " + tmp.string());
  if (::close(fd) != 0) {
    int saved = errno;
    ::unlink(tmp.c_str());
    errno = saved;
    return Fail(error, "cannot close " + tmp.string());
  }
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    int saved = errno;
    ::unlink(tmp.c_str());
    errno = saved;
    return Fail(error, "cannot replace " + file.string());
  }
  // Make the rename itself durable; a failure here leaves a complete file either way.
  std::filesystem::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string* error) {
  if (error) error->clear();
  // Checked before opening, and opened without blocking: opening a FIFO for
  // reading would wait for a writer forever.
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    if (errno != ENOENT && error)
      *error = "cannot open " + file.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    if (error) *error = file.string() + " is not a readable file";
    return std::nullopt;
  }
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (error) *error = "cannot open " + file.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // The path may have been swapped between the two looks.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (error) *error = file.string() + " is not a readable file";
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  char buf[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (error) *error = "cannot read " + file.string() + ": " + std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

}  // namespace xq::runtime
