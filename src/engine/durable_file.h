#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/confined_folder.h"

namespace bingo::engine {

// Files that must survive a crash whole or not at all: written to a temporary file beside the
// target (created afresh, never through a link), flushed to disk, renamed over the target, and
// the folder's entry flushed too. Files are the owner's only (0600).

// Empty on success, else the reason; a lack of space reads "Disk full (...)". The folder that
// holds `target` is trusted as it is.
std::string writeFileDurably(const std::filesystem::path& target, std::string_view bytes);
std::string copyFileDurably(const std::filesystem::path& from, const std::filesystem::path& target);
// The same for a file below `folder`: no folder on the way may be a link, and a file or link
// standing where a folder goes is removed.
std::string writeFileDurably(const ConfinedFolder& folder, std::string_view relative, std::string_view bytes);
std::string copyFileDurably(const std::filesystem::path& from, const ConfinedFolder& folder,
                            std::string_view relative);

// The reason text of a failed write with this errno; ENOSPC and EDQUOT read "Disk full (...)".
std::string writeErrorText(int error);

}  // namespace bingo::engine
