/*
 * Collects finished part files and swaps them over their targets in one go. A part is made by
 * CreatePart or WritePart, joins the waiting list through Arrived, and leaves it when Commit takes
 * the list. Folder gives each step an open descriptor, so later calls work relative to that folder
 * instead of walking the path again. One mutex guards the waiting list and the folder cache.
 */
#include "engine/download_batch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <set>
#include <thread>

#include "engine/durable_file.h"

namespace bingo::engine {

namespace {

// Flushes overlap: the disk's journal commits the flushes of many files together.
constexpr std::size_t kFlushThreads = 16;

// One file's way through Commit. A nonzero error makes the later steps pass it by, and it ends
// among the failures.
struct PartFile {
  std::string target;
  std::string name;
  int folder = -1;
  int error = 0;
};

}  // namespace

DownloadBatch::~DownloadBatch() {
  // Goes by the waiting list, so a caller of CreatePart that never reaches Arrived has to call
  // DiscardPart itself.
  for (const std::string& target : std::vector<std::string>(arrived_)) DiscardPart(target);
}

std::string DownloadBatch::PartOf(const std::string& target) {
  return target + ".part";
}

int DownloadBatch::Folder(const std::string& relative, std::error_code& ec) {
  ec.clear();
  std::lock_guard lock(mutex_);
  auto it = folders_.find(relative);
  if (it == folders_.end()) {
    UniqueFd fd = folder_->OpenFolder(relative, ConfinedFolder::Walk::ClearTheWay, ec);
    if (!fd) return -1;
    it = folders_.emplace(relative, std::move(fd)).first;
  }
  // The map keeps ownership and drops no entry while the batch lives, so callers must not close
  // this descriptor.
  return it->second.get();
}

UniqueFd DownloadBatch::CreatePart(const std::string& target, std::error_code& ec) {
  auto [folderPart, name] = ConfinedFolder::SplitName(target);
  const int folder = Folder(folderPart, ec);
  if (folder < 0) return {};
  const std::string part = PartOf(name);
  if ((ec = ConfinedFolder::RemoveAt(folder, part))) return {};
  // O_EXCL makes the open fail if something has reappeared at the name since the removal.
  UniqueFd fd(::openat(folder, part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd) ec = {errno, std::generic_category()};
  return fd;
}

std::string DownloadBatch::WritePart(const std::string& target, std::string_view bytes) {
  std::error_code ec;
  UniqueFd fd = CreatePart(target, ec);
  int error = fd ? 0 : ec.value();
  // A write may take fewer bytes than asked: if 4 of 10 are taken, the next call starts at byte 4
  // with 6 left. A result of 0 counts as EIO, as retrying might never end.
  for (std::size_t done = 0; !error && done < bytes.size();) {
    ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) error = n < 0 ? errno : EIO;
    else done += static_cast<std::size_t>(n);
  }
  if (error) {
    DiscardPart(target);
    return "cannot write " + (folder_->root() / target).string() + ": " + writeErrorText(error);
  }
  Arrived(target);
  return {};
}

void DownloadBatch::Arrived(const std::string& target) {
  std::lock_guard lock(mutex_);
  arrived_.push_back(target);
}

void DownloadBatch::DiscardPart(const std::string& target) {
  auto [folderPart, name] = ConfinedFolder::SplitName(target);
  std::error_code ec;
  const int folder = Folder(folderPart, ec);
  if (folder >= 0) ConfinedFolder::RemoveAt(folder, PartOf(name));
}

std::size_t DownloadBatch::Waiting() const {
  std::lock_guard lock(mutex_);
  return arrived_.size();
}

DownloadBatch::Committed DownloadBatch::Commit() {
  std::vector<std::string> targets;
  {
    std::lock_guard lock(mutex_);
    // Files that arrive from here on wait for the next Commit. The lock must be released before
    // the loop below, because Folder takes the same mutex.
    targets.swap(arrived_);
  }
  Committed out;
  std::vector<PartFile> files;
  files.reserve(targets.size());
  for (const std::string& target : targets) {
    auto [folderPart, name] = ConfinedFolder::SplitName(target);
    std::error_code ec;
    const int folder = Folder(folderPart, ec);
    files.push_back({target, name, folder, folder < 0 ? ec.value() : 0});
  }

  // 1. Every part file to disk, many flushes at once.
  std::atomic<std::size_t> next{0};
  auto flush = [&] {
    // Each worker claims an index from the shared counter, so no two touch the same entry.
    for (std::size_t i; (i = next++) < files.size();) {
      PartFile& f = files[i];
      if (f.error) continue;
      UniqueFd fd(::openat(f.folder, PartOf(f.name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
      if (!fd || ::fdatasync(fd.get()) != 0) f.error = errno;
    }
  };
  std::vector<std::thread> pool;
  // The calling thread is a worker too: 40 files start 15 threads, 3 files start 2, and an empty
  // batch none. The joins must come before the errors are read.
  for (std::size_t t = 1; t < std::min(kFlushThreads, files.size()); ++t) pool.emplace_back(flush);
  flush();
  for (auto& t : pool) t.join();

  // 2. Each over its target; 3. each folder's entries to disk, once.
  std::set<int> touched;
  for (PartFile& f : files) {
    if (!f.error) {
      if (std::error_code ec = ConfinedFolder::ReplaceAt(f.folder, PartOf(f.name), f.name)) f.error = ec.value();
    }
    if (f.error) {
      // The file has already left the waiting list, so the destructor would not find this part.
      if (f.folder >= 0) ::unlinkat(f.folder, PartOf(f.name).c_str(), 0);
      out.failures.push_back({f.target, "cannot move " + f.target + " into place: " + writeErrorText(f.error),
                              f.error == ENOSPC || f.error == EDQUOT});
      continue;
    }
    touched.insert(f.folder);
    out.targets.push_back(f.target);
  }
  for (int folder : touched) ::fsync(folder);
  return out;
}

}  // namespace bingo::engine
