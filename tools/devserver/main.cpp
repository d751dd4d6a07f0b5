// bingo-devserver: local stand-ins of the game's backends, on this machine only.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "tools/devserver/dev_server.h"

namespace {

constexpr const char* kUsage =
    "usage: bingo-devserver [--port N] [--data DIR] [--tls CERT KEY] [--fault RULE]...\n"
    "                       [--hotfix DIR] [--hotfix-fault RULE]...\n"
    "  Serves, on 127.0.0.1, stand-ins of the game server (/api/), the common analytics backend\n"
    "  (/common/), the payment center (/charge/pay), the support center (/support/) and the\n"
    "  hot-update files (/hotfix/). Checks every signature, timestamp (10 minutes) and token,\n"
    "  and logs one redacted line per request.\n"
    "  --port N        port to listen on (default 8780; 0 picks a free one and prints it)\n"
    "  --data DIR      replies, accounts, slots records and hot-update files (default: shipped)\n"
    "  --tls CERT KEY  serve HTTPS with this PEM certificate and key\n"
    "  --fault RULE    PATH:KIND[=ARG][xCOUNT], e.g. upgrade/check:status=500x2; kinds: status,\n"
    "                  empty, delay, code, notjson, nodata, emptydata, notime, upgrade\n"
    "  --hotfix DIR    hot-update files to serve (a folder bingo-bundle wrote) under /hotfix/ and\n"
    "                  /Android/StreamingAssets/ (default: DATA/hotfix)\n"
    "  --hotfix-fault RULE  PATH:KIND[=ARG][xCOUNT][@NTH] for hot-update files, PATH a listed path\n"
    "                  or *, @NTH only the NTH file request; kinds: status=N, delay=MS, cut=BYTES,\n"
    "                  wrong, stall=MS\n";

// Returns 2 so that main can report and leave in one statement, as in return fail(error).
int fail(const std::string& reason) {
  std::fprintf(stderr, "bingo-devserver: %s\n", reason.c_str());
  return 2;
}

}  // namespace

// Runs in three stages: the arguments fill options, the server is built and started from them, and
// this thread then sleeps until a stop signal. A bad argument ends the program with status 2
// before a server exists. Repeating an option such as --port replaces its earlier value, while
// fault rules add up in the order given.
int main(int argc, char** argv) {
  bingo::devserver::DevServerOptions options;
  options.dataDir = BINGO_DEVSERVER_DATA;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Moves i onto the value it returns, so the loop does not read that value as an option. A
    // missing value throws, and the catch below turns it into a normal error message.
    auto next = [&](const char* what) -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(arg + " needs " + what);
      return argv[++i];
    };
    try {
      if (arg == "--help" || arg == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
      } else if (arg == "--port") {
        std::string v = next("a port number");
        std::size_t used = 0;
        int port = std::stoi(v, &used);
        // stoi stops at the first character that is not a digit: "80x" gives 80 with used at 2 of
        // 3 characters, and is refused here. Text with no leading number, or one too big for an
        // int, throws instead.
        if (used != v.size() || port < 0 || port > 65535) return fail("bad port '" + v + "'");
        options.port = port;
      } else if (arg == "--data") {
        options.dataDir = next("a folder");
      } else if (arg == "--tls") {
        options.tlsCert = next("a certificate and a key");
        // The second call takes the argument after the certificate, so the order on the command
        // line must be CERT, then KEY.
        options.tlsKey = next("a key");
      } else if (arg == "--hotfix") {
        options.hotfixDir = next("a folder");
      } else if (arg == "--hotfix-fault") {
        bingo::devserver::FileFaultRule rule;
        std::string error;
        if (!bingo::devserver::ParseFileFaultRule(next("a rule"), rule, error)) return fail(error);
        options.hotfixFaults.push_back(rule);
      } else if (arg == "--fault") {
        bingo::devserver::FaultRule rule;
        std::string error;
        if (!bingo::devserver::ParseFaultRule(next("a rule"), rule, error)) return fail(error);
        options.faults.push_back(rule);
      } else {
        return fail("unknown argument '" + arg + "' (see --help)");
      }
    } catch (const std::exception& e) {
      return fail(e.what());
    }
  }
  // The server's threads inherit the blocked signals; this thread alone waits for them.
  sigset_t stopSignals;
  // Blocking has to come before the server is built and started, because a thread copies the
  // signal mask of its creator. A server thread with SIGINT unblocked could take the signal, and
  // its default action would end the process without stop().
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  bingo::devserver::DevServer server(options);
  std::string error;
  if (!server.start(error)) return fail(error);
  std::printf("bingo-devserver: listening on %s (data %s)\n", server.baseUrl().c_str(),
              options.dataDir.c_str());
  // Output to a pipe or file is buffered, so without the flush a script that used --port 0 would
  // wait for the line that names the port.
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stopSignals, &signal);
  server.stop();
  return 0;
}
