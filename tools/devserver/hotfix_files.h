#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace bingo::devserver {

// A rule that spoils hot-update file replies, for tests: for the file at `path` (or every file
// for "*"), `count` times (all when negative), or only at the `nth` file request of the server
// (1-based) when set. Kinds: status=N (HTTP status N), delay=MS (then the file), cut=N (the
// body ends after N bytes, the connection closes), wrong (other bytes of the same length),
// stall=MS (half the body, a pause of MS, then the rest).
struct FileFaultRule {
  std::string path;
  std::string kind;
  long arg = 0;
  int count = -1;
  int nth = 0;
};
// "PATH:KIND[=ARG][xCOUNT][@NTH]"; false (with the reason) when malformed.
bool ParseFileFaultRule(const std::string& text, FileFaultRule& out, std::string& error);

// Serves a folder that the bundle packer wrote ("files.txt" and the files it lists) under
// "/hotfix/" (the upgrade check's base URL) and "/Android/StreamingAssets/" (the local
// hot-update address). Paths that leave the folder are refused.
class HotfixFileServer {
 public:
  struct Stats {
    int requests = 0;
    int maxInFlight = 0;
    std::map<std::string, int> perPath;
  };

  HotfixFileServer(std::filesystem::path folder, std::vector<FileFaultRule> faults,
                   std::function<void(const std::string&)> log);
  void Mount(httplib::Server& server);
  void AddFault(FileFaultRule rule);
  void SetFolder(std::filesystem::path folder);
  Stats stats() const;
  // Stalled replies stop waiting.
  void Stop() { stopping_ = true; }

 private:
  struct Reply;
  bool pickFault(const std::string& path, int number, FileFaultRule& out);

  std::filesystem::path folder_;
  std::vector<FileFaultRule> faults_;
  std::function<void(const std::string&)> log_;
  mutable std::mutex mutex_;
  Stats stats_;
  int inFlight_ = 0;
  std::atomic<bool> stopping_{false};
};

}  // namespace bingo::devserver
