/*
 * Replaces a file's content so that a crash leaves the old version or the new one. The path and
 * confined-folder variants differ in how they open the parent folder; both then pass its
 * descriptor to writeInFolder, which does the writing, flushing and renaming. The copy functions
 * read the source whole and hand the bytes to the matching write function.
 */
#include "engine/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>

namespace bingo::engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTemporarySuffix = ".tmp";

std::optional<std::string> readWhole(const fs::path& from) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end of the file is normal; bad() reports a real read failure. An empty file
  // therefore gives an empty string, not nullopt.
  if (in.bad()) return std::nullopt;
  return bytes;
}

// Writes `name` inside the open folder through a fresh temporary file.
std::string writeInFolder(int folder, const std::string& name, std::string_view bytes, const std::string& shown) {
  const std::string temp = name + kTemporarySuffix;
  int error = 0;
  if (std::error_code ec = ConfinedFolder::RemoveAt(folder, temp)) error = ec.value();
  int fd = error ? -1 : ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return "cannot write " + shown + kTemporarySuffix + ": " + writeErrorText(error ? error : errno);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // The bytes must be on disk before the rename, or a crash could leave the new name pointing at
  // incomplete content.
  if (!error && ::fsync(fd) != 0) error = errno;
  // Closing can report a late write error. It counts unless an earlier error is already held,
  // since the first one tells the cause.
  if (::close(fd) != 0 && !error) error = errno;
  if (!error) {
    std::error_code ec = ConfinedFolder::ReplaceAt(folder, temp, name);
    if (ec) error = ec.value();
  }
  // A failure up to the rename leaves the target's old content in place; just the temporary file
  // is removed.
  if (error) {
    ::unlinkat(folder, temp.c_str(), 0);
    return "cannot write " + shown + ": " + writeErrorText(error);
  }
  ::fsync(folder);
  return {};
}

}  // namespace

std::string writeErrorText(int error) {
  if (error == ENOSPC || error == EDQUOT) return std::string("Disk full (") + std::strerror(error) + ")";
  return std::strerror(error);
}

std::string writeFileDurably(const fs::path& target, std::string_view bytes) {
  const fs::path parent = target.parent_path();
  // A bare file name such as "a.txt" has an empty parent path, which open would refuse, so the
  // current folder stands in.
  UniqueFd folder(::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder) return "cannot write " + target.string() + ": " + writeErrorText(errno);
  return writeInFolder(folder.get(), target.filename().string(), bytes, target.string());
}

std::string copyFileDurably(const fs::path& from, const fs::path& target) {
  auto bytes = readWhole(from);
  // The source is read before the target is touched, so an unreadable source changes nothing
  // there.
  if (!bytes) return "cannot read " + from.string();
  return writeFileDurably(target, *bytes);
}

std::string writeFileDurably(const ConfinedFolder& folder, std::string_view relative, std::string_view bytes) {
  // The joined path serves the error messages; the write itself goes through the folder's
  // descriptor.
  const std::string shown = (folder.root() / relative).string();
  auto [folderPart, name] = ConfinedFolder::SplitName(relative);
  std::error_code ec;
  UniqueFd at = folder.OpenFolder(folderPart, ConfinedFolder::Walk::ClearTheWay, ec);
  if (!at) return "cannot write " + shown + ": " + writeErrorText(ec.value());
  return writeInFolder(at.get(), name, bytes, shown);
}

std::string copyFileDurably(const fs::path& from, const ConfinedFolder& folder, std::string_view relative) {
  auto bytes = readWhole(from);
  if (!bytes) return "cannot read " + from.string();
  return writeFileDurably(folder, relative, *bytes);
}

}  // namespace bingo::engine
