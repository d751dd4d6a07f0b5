#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace bingo::engine {

// A file descriptor, closed with its owner.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd();
  int get() const { return fd_; }
  int release();
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// A folder that the client writes below (the data folder): every path under it is reached folder
// by folder without following a link, so nothing is ever written or removed through one; what is
// created is for the owner only (folders 0700, files 0600); what is removed is the entry itself,
// never what a link points to. Paths are relative, "/"-separated, without "." or "..".
class ConfinedFolder {
 public:
  // Opens root (made 0700 when missing; the path up to it is trusted); null with the reason when
  // it cannot.
  static std::shared_ptr<ConfinedFolder> Open(const std::filesystem::path& root, std::string& error);

  const std::filesystem::path& root() const { return root_; }
  int rootFd() const { return root_fd_.get(); }

  enum class Walk {
    Existing,      // every folder must be there already
    Make,          // missing folders are made; a file or link on the way is an error
    ClearTheWay,   // missing folders are made; a file or link on the way is removed first
  };
  // The folder `relative` ("" for the root).
  UniqueFd OpenFolder(std::string_view relative, Walk walk, std::error_code& ec) const;
  enum class Entry { None, File, Other };  // Other: a folder, a link or anything else
  // What stands at `name` inside an open folder, links not followed.
  static Entry EntryAt(int folder, const std::string& name);
  // Removes the file, link or folder tree at `name` inside an open folder, never following a link;
  // nothing there is no error.
  static std::error_code RemoveAt(int folder, const std::string& name);
  // Renames `from` over `to` inside one folder; a folder standing at `to` is removed first.
  static std::error_code ReplaceAt(int folder, const std::string& from, const std::string& to);

  // Splits a relative path into its folder part and its name ("a/b/c" gives "a/b" and "c").
  static std::pair<std::string, std::string> SplitName(std::string_view relative);

 private:
  ConfinedFolder(std::filesystem::path root, UniqueFd fd) : root_(std::move(root)), root_fd_(std::move(fd)) {}

  std::filesystem::path root_;
  UniqueFd root_fd_;
};

}  // namespace bingo::engine
