/*
 * Replaces a file in one step, so a reader finds either the old content or the new. Bytes go to a
 * temporary sibling, are synced, then renamed over the target; copying reads the whole source into
 * memory first and takes the same path.
 */
#include "engine/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/owner_only_files.h"

namespace bingo::engine {

namespace fs = std::filesystem;

fs::path temporaryPathFor(const fs::path& target) {
  fs::path temp = target;
  // Appends to the file name rather than adding a path part: "a/save" becomes "a/save.tmp".
  temp += ".tmp";
  return temp;
}

std::string writeErrorText(int error) {
  if (error == ENOSPC || error == EDQUOT) return std::string("Disk full (") + std::strerror(error) + ")";
  return std::strerror(error);
}

std::string writeFileDurably(const fs::path& target, std::string_view bytes) {
  const fs::path temp = temporaryPathFor(target);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return "cannot write " + temp.string() + ": " + writeErrorText(errno);
  std::size_t done = 0;
  int error = 0;
  // write may accept part of the data: if 4 of 10 bytes go through, the next round offers the
  // remaining 6.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A zero return sets no errno, so EIO stands for it.
      error = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // Must come before the rename, or a crash could leave the target's name on incomplete data.
  if (!error && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && !error) error = errno;
  std::error_code ec;
  if (!error) {
    fs::rename(temp, target, ec);
    if (ec) error = ec.value();
  }
  if (error) {
    fs::remove(temp, ec);
    return "cannot write " + target.string() + ": " + writeErrorText(error);
  }
  syncFolder(target.parent_path());
  return {};
}

std::string copyFileDurably(const fs::path& from, const fs::path& target) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return "cannot read " + from.string();
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return "cannot read " + from.string();
  return writeFileDurably(target, bytes);
}

}  // namespace bingo::engine
