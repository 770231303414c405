#pragma once

// The built server program as a child process, and the plain-socket client
// the server tests talk to it with.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "json/JToken.h"
#include "support/WsTestClient.h"

namespace xq::gameserver::test {

using xq::test::WsTestClient;

// The built server program as a child process on a free loopback port, with
// its standard output read up to the line that names its address.
class ServerProcess {
 public:
  // maxFiles > 0 lowers the child's descriptor limit.
  bool Start(const std::vector<std::string>& args, int maxFiles = 0) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return false;
    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      if (maxFiles > 0) {
        rlimit r{static_cast<rlim_t>(maxFiles), static_cast<rlim_t>(maxFiles)};
        ::setrlimit(RLIMIT_NOFILE, &r);
      }
      std::vector<std::string> all = {XQ_GAMESERVER_BIN, "--address", "127.0.0.1", "--port", "0",
                                      "--http-port",     "-1",        "--quiet"};
      all.insert(all.end(), args.begin(), args.end());
      std::vector<char*> argv;
      for (std::string& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    out_ = out[0];
    // "... listening on ws://127.0.0.1:PORT/", within ten seconds.
    std::string text;
    char buf[512];
    while (text.find("/\n") == std::string::npos) {
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, 10000) <= 0) return false;
      ssize_t n = ::read(out_, buf, sizeof buf);
      if (n <= 0) return false;
      text.append(buf, static_cast<size_t>(n));
    }
    size_t at = text.find("ws://127.0.0.1:");
    if (at == std::string::npos) return false;
    port_ = static_cast<uint16_t>(std::atoi(text.c_str() + at + 15));
    return port_ != 0;
  }
  // kill -9, and the child reaped.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    if (out_ >= 0) ::close(out_);
    out_ = -1;
  }
  ~ServerProcess() { Kill(); }

  uint16_t port() const { return port_; }
  pid_t pid() const { return pid_; }
  // Processor time the child used so far, in seconds (user and system).
  double CpuSeconds() const {
    std::string path = "/proc/" + std::to_string(pid_) + "/stat";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return -1;
    char buf[2048];
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    const char* p = std::strrchr(buf, ')');
    if (!p) return -1;
    unsigned long utime = 0, stime = 0;
    // Fields after the name: state, then 10 numbers before utime and stime.
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) !=
        2)
      return -1;
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  uint16_t port_ = 0;
};

}  // namespace xq::gameserver::test
