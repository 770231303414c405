// Start-up of the real app process, measured from outside: the time from
// starting the process to its first frame and to the first frame of the
// logged-in main board, and the process's peak memory (resident set, VmHWM)
// up to the main board (and, apart, up to its exit, which adds the
// screenshot written headless). Headless (offscreen surface, software drawing, the app's
// fixed 60 Hz clock) and in a window on a private Xvfb display, at 720x1280
// and 1920x1080, against a local game server that this program starts on a
// free loopback port. Beside it the anchor, startup_minimal_sdl, a program
// that only opens a window and a font and draws one frame; and, headless,
// the app's own one-frame run (--screenshot, one frame, then exit). And the
// memory a local game adds: the app goes on from the main board into a game
// against the engine (XQ_REPORT_LOCAL_GAME) and reports its peak there.
//
// The cases run one after another in rounds (--rounds=N, 5 by default), so
// that a slow spell of the machine falls on app and anchor alike, and the
// medians of the rounds are printed at the end. The app reports its frames
// on standard output when XQ_REPORT_MAIN_BOARD is set.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/Rounds.h"

extern char** environ;

namespace {

using xq::bench::Median;

using Clock = std::chrono::steady_clock;

struct Child {
  pid_t pid = -1;
  int out = -1;  // read end of its standard output
  Clock::time_point start;
  std::string buffered;  // read but not yet consumed
};

// Starts argv[0] with extra environment entries, its standard output on a
// pipe and its standard error thrown away.
Child Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const std::string& dir = {}) {
  Child c;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return c;
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) envText.emplace_back(*e);
  for (const auto& e : extraEnv) envText.push_back(e);
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : envText) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
  c.start = Clock::now();
  if (posix_spawn(&c.pid, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) c.pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  c.out = fds[0];
  return c;
}

// Waits for a line that starts with prefix; the time it was read, or
// nullopt when the child ends first or the limit passes.
std::optional<Clock::time_point> WaitLine(Child& c, const std::string& prefix,
                                          std::string* line = nullptr, double limitSeconds = 20) {
  const auto limit = Clock::now() + std::chrono::duration<double>(limitSeconds);
  while (true) {
    size_t nl;
    while ((nl = c.buffered.find('\n')) != std::string::npos) {
      std::string l = c.buffered.substr(0, nl);
      c.buffered.erase(0, nl + 1);
      if (l.rfind(prefix, 0) == 0) {
        if (line) *line = l;
        return Clock::now();
      }
    }
    if (Clock::now() > limit) return std::nullopt;
    fd_set set;
    FD_ZERO(&set);
    FD_SET(c.out, &set);
    timeval tv{0, 100000};
    if (select(c.out + 1, &set, nullptr, nullptr, &tv) <= 0) continue;
    char buf[4096];
    ssize_t n = read(c.out, buf, sizeof buf);
    if (n <= 0) return std::nullopt;
    c.buffered.append(buf, static_cast<size_t>(n));
  }
}

// Stops the child (SIGTERM unless it ends by itself) and gives its peak
// resident set in MiB.
double Finish(Child& c, bool terminate) {
  if (c.pid <= 0) return 0;
  if (terminate) kill(c.pid, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(c.pid, &status, 0, &usage);
  close(c.out);
  c.pid = -1;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The child's peak resident set so far (VmHWM) in MiB, 0 when unreadable.
double PeakSoFar(pid_t pid) {
  std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %lf kB", &kb) == 1) break;
  std::fclose(f);
  return kb / 1024.0;
}

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

std::string Build(const char* rel) { return std::string(XQ_BINARY_DIR) + "/" + rel; }

// The shared surroundings: a game server, an Xvfb display, a data folder.
struct World {
  Child server, xvfb;
  std::string url, display, dataDir, serverDir, shot;
  bool ok = false;

  World() {
    namespace fs = std::filesystem;
    char tmpl[] = "/tmp/xq-startup-XXXXXX";
    const char* root = mkdtemp(tmpl);
    if (!root) return;
    dataDir = std::string(root) + "/data";
    serverDir = std::string(root) + "/server";
    shot = std::string(root) + "/shot.png";
    fs::create_directories(dataDir);
    fs::create_directories(serverDir);
    server = Spawn({Build("tools/gameserver/gameserver"), "--address", "127.0.0.1", "--port", "0",
                    "--http-port", "-1", "--quiet"},
                   {}, serverDir);
    std::string line;
    if (!WaitLine(server, "gameserver: local", &line, 10)) {
      std::fprintf(stderr, "startup_bench: the game server did not start\n");
      return;
    }
    url = line.substr(line.find("ws://"));
    // Xvfb picks a free display and writes its number on the given descriptor.
    xvfb = Spawn(
        {"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", "1920x1920x24", "-nolisten", "tcp"},
        {});
    if (!WaitLine(xvfb, "", &line, 10) || line.empty()) {
      std::fprintf(stderr, "startup_bench: Xvfb did not start\n");
      return;
    }
    display = ":" + line;
    ok = true;
  }
  ~World() {
    Finish(server, true);
    Finish(xvfb, true);
    std::filesystem::remove_all(std::filesystem::path(dataDir).parent_path());
  }
  std::vector<std::string> AppEnv(bool window) const {
    std::vector<std::string> env = {"XQ_REPORT_MAIN_BOARD=1", "XQ_SERVER_URL=" + url,
                                    "XQ_DATA_DIR=" + dataDir,
                                    "XQ_ASSETS_DIR=" + std::string(XQ_SOURCE_DIR) + "/assets"};
    if (window) env.push_back("DISPLAY=" + display);
    return env;
  }
};

World& TheWorld() {
  static World w;
  return w;
}

struct Case {
  bool window;
  const char* size;
};

void Fail(benchmark::State& state, Child& c, const char* why) {
  Finish(c, true);
  state.SkipWithError(why);
}

// The app to its logged-in main board: manual time is the main board's.
void App(benchmark::State& state, Case k) {
  World& w = TheWorld();
  if (!w.ok) return state.SkipWithError("no game server or display");
  for (auto _ : state) {
    std::vector<std::string> args = {Build("app/xiangqi"), "--size", k.size};
    if (!k.window) args.insert(args.end(), {"--screenshot", w.shot, "--frames", "100000"});
    Child c = Spawn(args, w.AppEnv(k.window));
    auto first = WaitLine(c, "xiangqi: first frame");
    if (!first) return Fail(state, c, "no first frame");
    auto board = WaitLine(c, "xiangqi: main board");
    if (!board) return Fail(state, c, "no main board");
    // The peak up to the main board, read while the app stands on it.
    double onBoard = PeakSoFar(c.pid);
    double atExit = Finish(c, true);
    state.SetIterationTime(Ms(c.start, *board) / 1000);
    state.counters["first_frame_ms"] = Ms(c.start, *first);
    state.counters["main_board_ms"] = Ms(c.start, *board);
    state.counters["peak_MiB"] = onBoard;
    state.counters["exit_peak_MiB"] = atExit;
  }
}

// The peak memory the app reports on one of its lines ("..., peak 41.2 MiB").
double ReportedPeak(const std::string& line) {
  size_t at = line.rfind("peak ");
  return at == std::string::npos ? 0 : std::atof(line.c_str() + at + 5);
}

// The app from its main board into a game against the engine, to the
// engine's first reply: the peak memory on the main board and in the game,
// as the app reads its own at each point.
void AppLocalGame(benchmark::State& state, Case k) {
  World& w = TheWorld();
  if (!w.ok) return state.SkipWithError("no game server or display");
  for (auto _ : state) {
    std::vector<std::string> args = {Build("app/xiangqi"), "--size", k.size};
    if (!k.window) args.insert(args.end(), {"--screenshot", w.shot, "--frames", "100000"});
    std::vector<std::string> env = w.AppEnv(k.window);
    env.push_back("XQ_REPORT_LOCAL_GAME=1");
    Child c = Spawn(args, env);
    std::string boardLine, gameLine;
    auto board = WaitLine(c, "xiangqi: main board", &boardLine);
    if (!board) return Fail(state, c, "no main board");
    auto game = WaitLine(c, "xiangqi: local game", &gameLine, 60);
    if (!game) return Fail(state, c, "no engine reply in the local game");
    Finish(c, true);
    state.SetIterationTime(Ms(*board, *game) / 1000);
    state.counters["board_peak_MiB"] = ReportedPeak(boardLine);
    state.counters["game_peak_MiB"] = ReportedPeak(gameLine);
    state.counters["added_MiB"] = ReportedPeak(gameLine) - ReportedPeak(boardLine);
  }
}

// The app's one-frame run headless, to its exit.
void AppOneFrame(benchmark::State& state, Case k) {
  World& w = TheWorld();
  if (!w.ok) return state.SkipWithError("no game server or display");
  for (auto _ : state) {
    Child c =
        Spawn({Build("app/xiangqi"), "--size", k.size, "--screenshot", w.shot}, w.AppEnv(false));
    auto first = WaitLine(c, "xiangqi: first frame");
    if (!first) return Fail(state, c, "no first frame");
    double rss = Finish(c, false);
    auto end = Clock::now();
    state.SetIterationTime(Ms(c.start, end) / 1000);
    state.counters["first_frame_ms"] = Ms(c.start, *first);
    state.counters["exit_ms"] = Ms(c.start, end);
    state.counters["peak_MiB"] = rss;
  }
}

// The anchor: window or surface, font, one frame.
void Minimal(benchmark::State& state, Case k) {
  World& w = TheWorld();
  if (!w.ok) return state.SkipWithError("no game server or display");
  for (auto _ : state) {
    std::vector<std::string> args = {Build("src/runtime/render/startup_minimal_sdl"), "--size",
                                     k.size};
    if (!k.window) args.push_back("--headless");
    Child c = Spawn(args, w.AppEnv(k.window));
    auto first = WaitLine(c, "minimal: first frame");
    if (!first) return Fail(state, c, "no frame from the minimal program");
    double rss = Finish(c, false);
    state.SetIterationTime(Ms(c.start, *first) / 1000);
    state.counters["first_frame_ms"] = Ms(c.start, *first);
    state.counters["peak_MiB"] = rss;
  }
}

class Collector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, std::map<std::string, std::vector<double>>> values;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      std::string name = r.benchmark_name();
      name = name.substr(0, name.find("/round:"));
      for (const auto& [key, counter] : r.counters) values[name][key].push_back(counter.value);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int rounds = xq::bench::InitializeWithRounds(argc, argv);

  const Case cases[] = {
      {false, "720x1280"}, {false, "1920x1080"}, {true, "720x1280"}, {true, "1920x1080"}};
  auto mode = [](const Case& k) {
    return std::string(k.window ? "window/" : "headless/") + k.size;
  };
  // A first start that is not counted: it makes the account and fills the caches.
  benchmark::RegisterBenchmark("Warmup/app", App, cases[0])->UseManualTime()->Iterations(1);
  for (int round = 1; round <= rounds; ++round) {
    const std::string r = "/round:" + std::to_string(round);
    for (const Case& k : cases) {
      benchmark::RegisterBenchmark(("Minimal/" + mode(k) + r).c_str(), Minimal, k)
          ->UseManualTime()
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("App/" + mode(k) + r).c_str(), App, k)
          ->UseManualTime()
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("AppLocalGame/" + mode(k) + r).c_str(), AppLocalGame, k)
          ->UseManualTime()
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
      if (!k.window)
        benchmark::RegisterBenchmark(("AppOneFrame/" + mode(k) + r).c_str(), AppOneFrame, k)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
  }
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);

  std::printf("\nmedians of %d rounds (milliseconds from process start; MiB peak resident)\n",
              rounds);
  std::printf("%-20s %12s %12s %12s %12s %10s %10s\n", "case", "app first", "minimal", "ratio",
              "main board", "app MiB", "min. MiB");
  for (const Case& k : cases) {
    auto& app = collector.values["App/" + mode(k)];
    auto& min = collector.values["Minimal/" + mode(k)];
    double af = Median(app["first_frame_ms"]), mf = Median(min["first_frame_ms"]);
    std::printf("%-20s %12.1f %12.1f %12.2f %12.1f %10.1f %10.1f\n", mode(k).c_str(), af, mf,
                mf > 0 ? af / mf : 0.0, Median(app["main_board_ms"]), Median(app["peak_MiB"]),
                Median(min["peak_MiB"]));
    if (!k.window) {
      auto& one = collector.values["AppOneFrame/" + mode(k)];
      double exit = Median(one["exit_ms"]);
      std::printf(
          "%-20s one-frame run: first frame %.1f ms, exit %.1f ms, %.1f MiB; main board / "
          "one-frame run %.2f\n",
          "", Median(one["first_frame_ms"]), exit, Median(one["peak_MiB"]),
          exit > 0 ? Median(app["main_board_ms"]) / exit : 0.0);
    }
  }
  std::printf("\nlocal game against the engine (medians; MiB peak resident as the app reads it)\n");
  std::printf("%-20s %14s %14s %10s\n", "case", "main board", "local game", "added");
  for (const Case& k : cases) {
    auto& game = collector.values["AppLocalGame/" + mode(k)];
    std::printf("%-20s %14.1f %14.1f %10.1f\n", mode(k).c_str(), Median(game["board_peak_MiB"]),
                Median(game["game_peak_MiB"]), Median(game["added_MiB"]));
  }
  benchmark::Shutdown();
  return 0;
}
