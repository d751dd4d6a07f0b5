/*
 * Reaches folders below a fixed root by opening one path part at a time relative to the descriptor
 * of the folder before it. Open supplies the root descriptor, OpenFolder walks from it and hands
 * back a descriptor the caller owns, and the static entry operations then work on a single name
 * inside such a folder. Because each step starts from an open descriptor and refuses links, a path
 * is not resolved again from the top between steps. Failures travel as error codes taken from
 * errno, which must be read before another system call can change it.
 */
#include "engine/confined_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "engine/owner_only_files.h"

namespace bingo::engine {

namespace {

std::error_code lastError() {
  return {errno, std::generic_category()};
}

// The parts of a relative path; false for an absolute path, an empty part, "." or "..".
bool splitParts(std::string_view relative, std::vector<std::string>& parts) {
  parts.clear();
  // An empty path is valid and has no parts, so a walk over it stays at the root.
  if (relative.empty()) return true;
  if (relative.front() == '/') return false;
  // The bound includes size() so that a trailing slash is seen: "a/" leaves start at 2, equal to
  // the size, and the empty part found there is refused. For "a/b" start ends at 4 and the loop
  // stops.
  for (std::size_t start = 0; start <= relative.size();) {
    std::size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    std::string_view part = relative.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    parts.emplace_back(part);
    start = end + 1;
  }
  return true;
}

// O_NOFOLLOW guards only the last part of a path, which is enough here because the walk passes one
// part per openat.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  // Without this test a self-move would close the descriptor and then keep its stale number.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

// After this the caller has to close the descriptor; the object holds -1 and its destructor does
// nothing.
int UniqueFd::release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

std::shared_ptr<ConfinedFolder> ConfinedFolder::Open(const std::filesystem::path& root, std::string& error) {
  // The root is opened without O_NOFOLLOW, so it may itself be a link to a folder.
  UniqueFd fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd && errno == ENOENT) {
    if (std::error_code ec = makeOwnerOnlyFolders(root)) {
      error = "cannot make " + root.string() + ": " + ec.message();
      return nullptr;
    }
    fd = UniqueFd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  }
  if (!fd) {
    error = "cannot open " + root.string() + ": " + lastError().message();
    return nullptr;
  }
  return std::shared_ptr<ConfinedFolder>(new ConfinedFolder(root, std::move(fd)));
}

// A name without a slash gets "" as its folder, which OpenFolder takes as the root. "a/" gives "a"
// and an empty name.
std::pair<std::string, std::string> ConfinedFolder::SplitName(std::string_view relative) {
  const std::size_t slash = relative.rfind('/');
  if (slash == std::string_view::npos) return {std::string(), std::string(relative)};
  // An absolute path keeps its "/", which no walk accepts.
  return {std::string(relative.substr(0, slash == 0 ? 1 : slash)), std::string(relative.substr(slash + 1))};
}

UniqueFd ConfinedFolder::OpenFolder(std::string_view relative, Walk walk, std::error_code& ec) const {
  ec.clear();
  std::vector<std::string> parts;
  if (!splitParts(relative, parts)) {
    ec = std::make_error_code(std::errc::invalid_argument);
    return {};
  }
  // Opening "." yields a separate descriptor, so the caller can close the result for "" without
  // closing the root's own.
  UniqueFd at(::openat(root_fd_.get(), ".", kFolderFlags));
  if (!at) {
    ec = lastError();
    return {};
  }
  for (const std::string& part : parts) {
    // Up to three tries: clearing what stands in the folder's place, making it, opening it.
    for (int attempt = 0;; ++attempt) {
      UniqueFd next(::openat(at.get(), part.c_str(), kFolderFlags));
      if (next) {
        // The move closes the parent's descriptor, so a deep path holds no more than two at a
        // time.
        at = std::move(next);
        break;
      }
      const int error = errno;
      // The longest case uses all three tries: with a file in the way, try 0 removes it, try 1
      // finds nothing and makes the folder, try 2 opens it. A failure on try 2 is final, which
      // keeps the loop bounded if the entry keeps changing.
      if (attempt > 1 || walk == Walk::Existing) {
        ec = {error, std::generic_category()};
        return {};
      }
      if (error == ENOENT) {
        // EEXIST is accepted because something else may have made the entry since the open failed;
        // the next open decides whether it is a usable folder.
        if (::mkdirat(at.get(), part.c_str(), 0700) != 0 && errno != EEXIST) {
          ec = lastError();
          return {};
        }
        continue;
      }
      // A link (ELOOP) or a file (ENOTDIR) where a folder goes.
      if ((error == ELOOP || error == ENOTDIR) && walk == Walk::ClearTheWay) {
        if ((ec = RemoveAt(at.get(), part))) return {};
        continue;
      }
      // A link is reported here with the same code as a file, so callers of the Make walk need to
      // test only ENOTDIR for a blocked path.
      ec = {error == ELOOP ? ENOTDIR : error, std::generic_category()};
      return {};
    }
  }
  return at;
}

// Any failed lookup gives None, whatever its cause. A link is judged as itself, so a link to a
// regular file is Other.
ConfinedFolder::Entry ConfinedFolder::EntryAt(int folder, const std::string& name) {
  struct stat st {};
  if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Entry::None;
  return S_ISREG(st.st_mode) ? Entry::File : Entry::Other;
}

std::error_code ConfinedFolder::RemoveAt(int folder, const std::string& name) {
  struct stat st {};
  if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? std::error_code() : lastError();
  // The lookup did not follow links, so a link to a folder lands here and only the link is
  // unlinked.
  if (!S_ISDIR(st.st_mode)) {
    if (::unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT) return lastError();
    return {};
  }
  int fd = ::openat(folder, name.c_str(), kFolderFlags);
  if (fd < 0) return lastError();
  // On success the stream owns fd and closedir closes it; only on failure does fd still have to be
  // closed by hand, after the error is saved.
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    std::error_code ec = lastError();
    ::close(fd);
    return ec;
  }
  // Names are gathered before anything is removed, since what readdir returns for entries deleted
  // during the scan is unspecified.
  std::vector<std::string> children;
  while (dirent* entry = ::readdir(dir)) {
    std::string child = entry->d_name;
    if (child != "." && child != "..") children.push_back(std::move(child));
  }
  std::error_code ec;
  for (const std::string& child : children)
    if (!ec) ec = RemoveAt(::dirfd(dir), child);
  ::closedir(dir);
  // The first failed child stops further removals, and the folder stays with whatever is left in
  // it.
  if (ec) return ec;
  if (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) return lastError();
  return {};
}

// The plain rename swaps a file in one step. Only when a folder blocks it is that folder removed
// and the rename repeated, and in between nothing stands at `to`.
std::error_code ConfinedFolder::ReplaceAt(int folder, const std::string& from, const std::string& to) {
  if (::renameat(folder, from.c_str(), folder, to.c_str()) == 0) return {};
  if (errno != EISDIR && errno != ENOTEMPTY && errno != EEXIST) return lastError();
  // A folder stands where the file goes.
  if (std::error_code ec = RemoveAt(folder, to)) return ec;
  if (::renameat(folder, from.c_str(), folder, to.c_str()) != 0) return lastError();
  return {};
}

}  // namespace bingo::engine
