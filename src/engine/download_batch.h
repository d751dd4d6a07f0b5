#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/confined_folder.h"

namespace bingo::engine {

// Downloaded files that replace their targets together. Each transfer streams into a part file
// beside its target; once it is complete and checked it waits in the batch. Commit() flushes all
// waiting files to disk at once, moves each over its target and flushes each folder once: after
// a crash every target is whole, old or new, and a part file left behind is discarded by the
// next DiscardPart. Targets are relative to the batch's folder.
class DownloadBatch {
 public:
  explicit DownloadBatch(std::shared_ptr<const ConfinedFolder> folder) : folder_(std::move(folder)) {}
  DownloadBatch(const DownloadBatch&) = delete;
  DownloadBatch& operator=(const DownloadBatch&) = delete;
  // Part files never committed are removed.
  ~DownloadBatch();

  const ConfinedFolder& folder() const { return *folder_; }

  // The open folder `relative`, made when missing, a file or link in the way removed; opened once
  // per batch. -1 (with the reason) when it cannot be made.
  int Folder(const std::string& relative, std::error_code& ec);
  // A fresh part file for `target` (whatever stood at its path removed; never through a link).
  UniqueFd CreatePart(const std::string& target, std::error_code& ec);
  // Writes `bytes` as the part file of `target`, which then waits for Commit; empty, or the reason.
  std::string WritePart(const std::string& target, std::string_view bytes);
  // The part file of `target` is complete and checked: it waits for Commit.
  void Arrived(const std::string& target);
  // Removes the part file of `target` (a failed or interrupted transfer, or one a crash left).
  void DiscardPart(const std::string& target);

  struct Failure {
    std::string target;
    std::string error;
    bool diskFull = false;
  };
  struct Committed {
    std::vector<std::string> targets;  // moved into place and flushed
    std::vector<Failure> failures;     // not moved; their targets stay as they were
  };
  // Flushes, moves into place and syncs every file that arrived since the last commit.
  Committed Commit();
  std::size_t Waiting() const;

  static std::string PartOf(const std::string& target);

 private:
  std::shared_ptr<const ConfinedFolder> folder_;
  mutable std::mutex mutex_;
  std::vector<std::string> arrived_;
  std::map<std::string, UniqueFd> folders_;
};

}  // namespace bingo::engine
