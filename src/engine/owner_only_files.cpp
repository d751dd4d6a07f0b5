/*
 * Creates folders and files with owner-only permissions and flushes folder entries to disk. Each
 * function reports failure through the returned error code, which is empty on success.
 */
#include "engine/owner_only_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace bingo::engine {

namespace fs = std::filesystem;

namespace {

std::error_code lastError() {
  return {errno, std::generic_category()};
}

}  // namespace

std::error_code makeOwnerOnlyFolders(const fs::path& dir) {
  fs::path at;
  for (const fs::path& part : dir) {
    // Goes from the top down: for /a/b it tries /, /a and /a/b, and accepts those that already
    // exist as folders.
    at /= part;
    if (::mkdir(at.c_str(), 0700) == 0) {
      // The process's umask may have taken more than it should; say exactly what is meant.
      if (::chmod(at.c_str(), 0700) != 0) return lastError();
      continue;
    }
    if (errno != EEXIST) return lastError();
    struct stat st {};
    if (::stat(at.c_str(), &st) != 0) return lastError();
    if (!S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::not_a_directory);
  }
  return {};
}

std::error_code createOwnerOnlyFile(const fs::path& file) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  // An existing path counts as success and its mode is not touched.
  if (fd < 0) return errno == EEXIST ? std::error_code() : lastError();
  bool ok = ::fchmod(fd, 0600) == 0;
  // Read errno before close can change it.
  std::error_code ec = ok ? std::error_code() : lastError();
  ::close(fd);
  return ec;
}

std::error_code syncFolder(const fs::path& dir) {
  // An empty path, as a bare file name's parent gives, means the current folder.
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return lastError();
  std::error_code ec = ::fsync(fd) == 0 ? std::error_code() : lastError();
  ::close(fd);
  return ec;
}

}  // namespace bingo::engine
