#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace bingo::engine {

// Files that must survive a crash whole or not at all: written to a temporary file beside the
// target, flushed to disk, renamed over the target, and the folder's entry flushed too.

// Where a file's bytes wait before they replace `target` (same folder, so the rename is atomic).
std::filesystem::path temporaryPathFor(const std::filesystem::path& target);

// Empty on success, else the reason; a lack of space reads "Disk full (...)".
std::string writeFileDurably(const std::filesystem::path& target, std::string_view bytes);
std::string copyFileDurably(const std::filesystem::path& from, const std::filesystem::path& target);

// The reason text of a failed write with this errno; ENOSPC and EDQUOT read "Disk full (...)".
std::string writeErrorText(int error);

}  // namespace bingo::engine
