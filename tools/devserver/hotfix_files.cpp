/*
 * Parses textual fault rules and answers GET requests for files below a folder, spoiling replies
 * where a rule matches. Mount registers one handler for two URL prefixes; under the mutex it
 * copies the folder, counts the request and asks pickFault for a rule, then reads the file and
 * replies without holding the lock. The rules, folder and counters are shared by concurrent
 * requests, while the stop flag is atomic so that a paused reply can poll it.
 */
#include "tools/devserver/hotfix_files.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

namespace bingo::devserver {

namespace fs = std::filesystem;

// Strips suffixes from the right: "a.txt:status=500x2@3" gives nth 3, then count 2, then arg 500,
// leaving the kind "status". The out rule is reset once the colon is found, so after a later
// failure it may be partly filled.
bool ParseFileFaultRule(const std::string& text, FileFaultRule& out, std::string& error) {
  // The last colon splits, so the path itself may contain colons.
  auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
    error = "a hot-update fault rule is PATH:KIND[=ARG][xCOUNT][@NTH]";
    return false;
  }
  out = FileFaultRule{};
  out.path = text.substr(0, colon);
  std::string kind = text.substr(colon + 1);
  auto number = [&](const std::string& digits, long& value) {
    // Nine digits at most keep the value within a 32-bit int, and stol can't throw.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
      error = "fault numbers must be whole numbers: " + text;
      return false;
    }
    value = std::stol(digits);
    return true;
  };
  long value = 0;
  if (auto at = kind.rfind('@'); at != std::string::npos) {
    if (!number(kind.substr(at + 1), value)) return false;
    if (value < 1) {
      error = "@NTH counts from 1: " + text;
      return false;
    }
    out.nth = static_cast<int>(value);
    kind.resize(at);
  }
  // An x not followed only by digits stays part of the kind, which then fails the check against
  // the known names.
  if (auto x = kind.rfind('x'); x != std::string::npos && x + 1 < kind.size() &&
                                kind.find_first_not_of("0123456789", x + 1) == std::string::npos) {
    if (!number(kind.substr(x + 1), value)) return false;
    out.count = static_cast<int>(value);
    kind.resize(x);
  }
  if (auto eq = kind.find('='); eq != std::string::npos) {
    if (!number(kind.substr(eq + 1), out.arg)) return false;
    kind.resize(eq);
  }
  static const std::set<std::string> withArg = {"status", "delay", "cut", "stall"};
  if (!withArg.count(kind) && kind != "wrong") {
    error = "unknown hot-update fault kind '" + kind + "'";
    return false;
  }
  out.kind = kind;
  return true;
}

HotfixFileServer::HotfixFileServer(fs::path folder, std::vector<FileFaultRule> faults,
                                   std::function<void(const std::string&)> log)
    : folder_(std::move(folder)), faults_(std::move(faults)), log_(std::move(log)) {}

// The new rule goes last, so an earlier rule matching the same request still wins.
void HotfixFileServer::AddFault(FileFaultRule rule) {
  std::lock_guard lock(mutex_);
  faults_.push_back(std::move(rule));
}

// Requests already running keep the folder they copied at their start.
void HotfixFileServer::SetFolder(fs::path folder) {
  std::lock_guard lock(mutex_);
  folder_ = std::move(folder);
}

HotfixFileServer::Stats HotfixFileServer::stats() const {
  std::lock_guard lock(mutex_);
  return stats_;
}

// The caller must hold mutex_, since this changes the counts. The first usable rule wins; a
// used-up one is passed over, so a later rule for the same path can take its place.
bool HotfixFileServer::pickFault(const std::string& path, int number, FileFaultRule& out) {
  for (FileFaultRule& f : faults_) {
    if (f.path != "*" && f.path != path) continue;
    // With nth set, count plays no part. Otherwise "x2" spoils two matching requests and then
    // stops at 0, while a negative count never runs down.
    if (f.nth ? f.nth != number : f.count == 0) continue;
    if (!f.nth && f.count > 0) --f.count;
    out = f;
    return true;
  }
  return false;
}

// The handler keeps a pointer to this object, which must therefore outlive the server's use of it.
void HotfixFileServer::Mount(httplib::Server& server) {
  auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    const std::string path = req.matches[1];
    fs::path folder;
    FileFaultRule fault;
    bool faulty = false;
    {
      std::lock_guard lock(mutex_);
      folder = folder_;
      ++stats_.requests;
      ++stats_.perPath[path];
      stats_.maxInFlight = std::max(stats_.maxInFlight, ++inFlight_);
      // The counter was just raised, so the first request is number 1. Requests under both
      // prefixes count, including those that end in 404.
      faulty = pickFault(path, stats_.requests, fault);
    }
    // Counted until the reply has gone out (streamed bodies end later than this handler).
    auto done = std::shared_ptr<void>(nullptr, [this](void*) {
      // The deleter runs even for a null pointer, once the last copy of done is gone; the content
      // provider below holds one.
      std::lock_guard lock(mutex_);
      --inFlight_;
    });
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(folder, ec);
    const fs::path file = fs::weakly_canonical(folder / path, ec);
    // The file lies inside the root only if the whole root is a prefix of it, compared by path
    // component: "/data/hot2/a" does not pass for the root "/data/hot".
    const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    std::string status = "";
    if (faulty && fault.kind == "delay") std::this_thread::sleep_for(std::chrono::milliseconds(fault.arg));
    // This comes before the file checks, so a status fault also applies to files that don't exist.
    if (faulty && fault.kind == "status") {
      res.status = static_cast<int>(fault.arg);
    } else if (path.find("..") != std::string::npos || rootEnd != root.end() ||
               !fs::is_regular_file(file, ec)) {
      res.status = 404;
    } else {
      std::ifstream in(file, std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      auto body = std::make_shared<std::string>(s.str());
      res.status = 200;
      if (faulty && fault.kind == "wrong") {
        // An empty file has no byte to change, so it gets one.
        if (body->empty()) *body = "x";
        for (char& c : *body) c = static_cast<char>(c ^ 0x5a);
      }
      std::size_t limit = body->size();
      long pauseMs = 0;
      if (faulty && fault.kind == "cut")
        limit = std::min<std::size_t>(limit, static_cast<std::size_t>(fault.arg));
      if (faulty && fault.kind == "stall") pauseMs = fault.arg;
      if (!faulty || fault.kind == "wrong" || fault.kind == "delay") {
        res.set_content(*body, "application/octet-stream");
      } else {
        res.set_content_provider(
            body->size(), "application/octet-stream",
            [this, body, limit, pauseMs, done](std::size_t offset, std::size_t length,
                                               httplib::DataSink& sink) {
              // For a stall of 10 bytes, the first call ends at 5, and the next starts at 5,
              // pauses, then sends the rest.
              const std::size_t half = body->size() / 2;
              if (pauseMs > 0 && offset == half) {
                // Short steps let Stop end the pause early; 50 ms becomes three steps, 60 ms.
                for (long waited = 0; waited < pauseMs && !stopping_; waited += 20)
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
              // The declared length is still the full body, so the client can tell that bytes are
              // missing.
              if (offset >= limit) return false;  // cut: the connection closes mid-body
              std::size_t end =
                  std::min({offset + length, limit, pauseMs > 0 && offset < half ? half : body->size()});
              if (end == offset) end = std::min(offset + length, limit);
              return sink.write(body->data() + offset, end - offset);
            });
      }
    }
    if (log_)
      log_("[devserver] GET " + req.path + " " + std::to_string(res.status) +
           (faulty ? " fault " + fault.kind : ""));
  };
  server.Get(R"(/hotfix/(.+))", handler);
  server.Get(R"(/Android/StreamingAssets/(.+))", handler);
}

}  // namespace bingo::devserver
