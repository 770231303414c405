// gameserver: the local game server for development and tests.

#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "gameserver/AccountServices.h"
#include "gameserver/AdOrderServices.h"
#include "gameserver/DeskWorld.h"
#include "gameserver/GameServer.h"
#include "gameserver/HttpServices.h"
#include "gameserver/PlatformReports.h"
#include "gameserver/RobotDesk.h"

namespace {

// Turns command-line options into the option structs of the game server, starts it, adds the HTTP
// services unless they are turned off, and then waits for a stop signal. Options are parsed and
// checked before anything starts, so a usage error leaves nothing to undo. The WebSocket server
// comes up first and the HTTP services second, because the account, order and report objects are
// built on a running HTTP server. Shutdown drops those objects before stopping the HTTP server,
// and stops the game server last.
const char* kHelp =
    "Usage: gameserver [--address ADDR] [--port PORT] [--http-port PORT]\n"
    "                  [--cert FILE --key FILE] [--quiet]\n"
    "                  [--free-video-daily | --free-video-interval SECONDS]\n"
    "                  [--season N] [--season-days N] [--seed-players]\n"
    "                  [--state FILE] [--robot-wait SECONDS] [--redeem-codes FILE]\n"
    "                  [--named-accounts]\n"
    "\n"
    "A local development and test peer for the xiangqi client. It speaks the\n"
    "client's WebSocket frame protocol and answers the login actions with a\n"
    "made-up player kept in memory. It is NOT the production game server: it\n"
    "checks no account and serves only the actions it knows.\n"
    "\n"
    "  --address ADDR  address to listen on (default 127.0.0.1)\n"
    "  --port PORT     port to listen on (default 10000; 0 picks a free one)\n"
    "  --http-port PORT  port of the development account, real-name and\n"
    "                  user-centre services over plain HTTP on the same address\n"
    "                  (default 10001; 0 picks a free one; -1 leaves them off)\n"
    "  --cert FILE     PEM certificate chain: serve wss:// (needs --key)\n"
    "  --key FILE      PEM private key of the certificate\n"
    "  --quiet         do not print the frames\n"
    "  --season N      the current season's number (default 1)\n"
    "  --season-days N  days left in it (default 30)\n"
    "  --seed-players  made-up players on the leaderboards\n"
    "  --free-video-daily  free video offers come back once a day (builds with purchases)\n"
    "  --free-video-interval SECONDS  or after this many seconds (default 600)\n"
    "  --state FILE    keep players, tokens, bags and running desks in FILE:\n"
    "                  read at start, written after each change (a damaged file\n"
    "                  is kept aside and the server starts empty)\n"
    "  --robot-wait SECONDS  a lone player at a new desk waits this long for\n"
    "                  another before the robot takes the seat (default 0: the\n"
    "                  robot at once, and two players meet only at a desk one\n"
    "                  of them waits at)\n"
    "  --redeem-codes FILE  the gift codes (JSON: [{\"code\", \"items\": [[id, n]],\n"
    "                  \"vipSeconds\"}]; default: the development codes)\n"
    "  --named-accounts  new players count as having chosen their names\n"
    "  --help          this text\n";

// Accepts a decimal port from min to 65535. The caller chooses min: 0 for the WebSocket port, -1
// for the HTTP port, where -1 means off. *port is written even when the result is false, so use it
// only after true.
bool ParsePort(const char* text, long min, long* port) {
  char* end = nullptr;
  *port = std::strtol(text, &end, 10);
  // *text rejects an empty argument and !*end rejects trailing characters: "80x" parses as 80 but
  // leaves end at the "x". A number too large for long is clamped by strtol and then fails the
  // upper limit.
  return *text && !*end && *port >= min && *port <= 65535;
}

// Reads the whole file unchanged, in binary mode. False means it could not be opened, and out is
// then untouched; an empty file gives true and an empty string.
bool ReadFile(const char* path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

}  // namespace

// Exit codes: 0 after --help or a stop signal, 2 for a bad command line, 1 when a server cannot
// start.
int main(int argc, char** argv) {
  xq::gameserver::GameServer::Options options;
  xq::gameserver::RobotOptions robot;
  options.record = false;
  options.log = true;
  // Kept as a long because -1 is a valid setting that a uint16_t could not hold.
  long httpPort = 10001;
  xq::gameserver::FreeAdOptions freeAd;
  xq::gameserver::SeasonOptions season;
  xq::gameserver::ProfileOptions profile;
  // Options apply from left to right, so a repeated one such as --port takes its last value.
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    // Takes the argument after the current option. i is captured by reference, so ++i also makes
    // the loop skip the value: for "--port 9000", 9000 is never examined as an option.
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "gameserver: %s needs a value\n", name);
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    } else if (arg == "--address") {
      options.address = value("--address");
    } else if (arg == "--port") {
      const char* text = value("--port");
      long port = 0;
      if (!ParsePort(text, 0, &port)) {
        std::fprintf(stderr, "gameserver: bad port %s\n", text);
        return 2;
      }
      options.port = static_cast<uint16_t>(port);
    } else if (arg == "--http-port") {
      const char* text = value("--http-port");
      if (!ParsePort(text, -1, &httpPort)) {
        std::fprintf(stderr, "gameserver: bad port %s\n", text);
        return 2;
      }
    } else if (arg == "--cert" || arg == "--key") {
      const char* path = value(arg.c_str());
      // The file is read here, during parsing, so options holds the PEM text and not the path.
      if (!ReadFile(path, arg == "--cert" ? options.certPem : options.keyPem)) {
        std::fprintf(stderr, "gameserver: cannot read %s\n", path);
        return 2;
      }
    } else if (arg == "--state") {
      options.statePath = value("--state");
    } else if (arg == "--quiet") {
      options.log = false;
    } else if (arg == "--free-video-daily") {
      freeAd.rule = xq::gameserver::FreeAdRule::Daily;
    } else if (arg == "--free-video-interval") {
      const char* text = value("--free-video-interval");
      char* end = nullptr;
      long long seconds = std::strtoll(text, &end, 10);
      if (!*text || *end || seconds < 0) {
        std::fprintf(stderr, "gameserver: bad interval %s\n", text);
        return 2;
      }
      // Sets only the seconds; the rule that --free-video-daily selects is left as it is.
      freeAd.intervalSeconds = seconds;
    } else if (arg == "--season" || arg == "--season-days") {
      const char* text = value(arg.c_str());
      char* end = nullptr;
      long n = std::strtol(text, &end, 10);
      // The two options share the parsing but not the lower limit: a season number starts at 1,
      // while 0 days left is allowed. The 9999 ceiling also keeps the later cast to int lossless.
      if (!*text || *end || n < (arg == "--season" ? 1 : 0) || n > 9999) {
        std::fprintf(stderr, "gameserver: bad %s %s\n", arg.c_str(), text);
        return 2;
      }
      (arg == "--season" ? season.season : season.daysLeft) = static_cast<int>(n);
    } else if (arg == "--named-accounts") {
      options.newAccounts = false;
    } else if (arg == "--redeem-codes") {
      const char* path = value("--redeem-codes");
      std::string text, why;
      // Parsing runs only if the file was read, so why is still empty in the message for an
      // unreadable file.
      if (!ReadFile(path, text) || !xq::gameserver::ParseRedeemCodes(text, &profile.codes, &why)) {
        std::fprintf(stderr, "gameserver: cannot read the gift codes of %s %s\n", path,
                     why.c_str());
        return 2;
      }
    } else if (arg == "--seed-players") {
      season.seedPlayers = true;
    } else if (arg == "--robot-wait") {
      const char* text = value("--robot-wait");
      char* end = nullptr;
      long n = std::strtol(text, &end, 10);
      if (!*text || *end || n < 0 || n > 3600) {
        std::fprintf(stderr, "gameserver: bad --robot-wait %s\n", text);
        return 2;
      }
      robot.robotWaitSeconds = static_cast<int>(n);
    } else {
      std::fprintf(stderr, "gameserver: unknown option %s (see --help)\n", arg.c_str());
      return 2;
    }
  }
  // Compares the loaded contents, which lets --cert and --key come in either order; the check
  // therefore has to wait until the loop ends.
  if (options.certPem.empty() != options.keyPem.empty()) {
    std::fprintf(stderr, "gameserver: --cert and --key go together\n");
    return 2;
  }

  // Block the stop signals before the server's thread starts, so that it
  // inherits the mask and only sigwait below sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // A signal that arrives during startup stays pending, and sigwait then returns at once instead
  // of the process dying halfway.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  xq::gameserver::GameServer server;
  server.Desks().Configure(robot);
  // Only this one handler is taken from the map built with the freeAd options. at() throws if the
  // name is missing.
  server.On("Business.Buy", xq::gameserver::ShopActions(freeAd).at("Business.Buy"));
  xq::gameserver::InstallSeason(server, season);
  // Installed without HTTP services first, so the gift codes are also served with --http-port -1.
  xq::gameserver::InstallProfile(server, profile, nullptr);
  std::string error;
  if (!server.Start(options, &error)) {
    std::fprintf(stderr, "gameserver: cannot start: %s\n", error.c_str());
    return 1;
  }
  std::printf("gameserver: local development and test peer listening on %s\n",
              server.Url().c_str());
  // Declared before the objects built on it, so on every return path they are destroyed before it.
  xq::gameserver::HttpServices http;
  std::unique_ptr<xq::gameserver::AccountServices> accounts;
  std::unique_ptr<xq::gameserver::AdOrderServices> adOrders;
  std::unique_ptr<xq::gameserver::PlatformReports> reports;
  if (httpPort >= 0) {
    xq::gameserver::HttpServices::Options httpOptions;
    httpOptions.address = options.address;
    httpOptions.port = static_cast<uint16_t>(httpPort);
    httpOptions.record = false;
    // The game server is already running here, so a failure has to stop it before returning.
    if (!http.Start(httpOptions, &error)) {
      std::fprintf(stderr, "gameserver: cannot start the HTTP services: %s\n", error.c_str());
      server.Stop();
      return 1;
    }
    accounts = std::make_unique<xq::gameserver::AccountServices>(http);
    std::printf("gameserver: development account services at %s, %s, %s\n",
                accounts->AccountURL().c_str(), accounts->RealNameURL().c_str(),
                accounts->UserCenterURL().c_str());
    adOrders = std::make_unique<xq::gameserver::AdOrderServices>(http);
    adOrders->SetProducts(xq::gameserver::AdOrderServices::ShopProducts());
    adOrders->GrantOn(server);
    reports = std::make_unique<xq::gameserver::PlatformReports>(http);
    xq::gameserver::InstallActivities(server, &http);
    // After the activities: the gift codes pass unknown ones on to theirs.
    xq::gameserver::InstallProfile(server, profile, &http);
    std::printf("gameserver: house ads and platform orders and reports at %s\n",
                http.Url().c_str());
  }
  // Output to a pipe or file is block-buffered, and sigwait would hold the addresses back from a
  // script waiting to read them.
  std::fflush(stdout);
  int signal = 0;
  // Parks the main thread until SIGINT or SIGTERM; both lead to the same shutdown.
  sigwait(&stopSignals, &signal);
  // These objects were constructed with a reference to http, so they go before it stops. With HTTP
  // off the pointers are null and reset does nothing.
  accounts.reset();
  adOrders.reset();
  reports.reset();
  http.Stop();
  server.Stop();
  return 0;
}
