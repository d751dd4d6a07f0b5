#pragma once

#include <filesystem>
#include <system_error>

namespace bingo::engine {

// The client's own files hold player data and keys: whatever it creates is for its owner only
// (folders 0700, files 0600). Folders and files that exist already are left as they are.

// Makes dir and every missing folder above it, each 0700.
std::error_code makeOwnerOnlyFolders(const std::filesystem::path& dir);

// Creates an empty file 0600 when there is nothing at that path yet.
std::error_code createOwnerOnlyFile(const std::filesystem::path& file);

// Flushes a folder's entries, so that a rename inside it survives a crash.
std::error_code syncFolder(const std::filesystem::path& dir);

}  // namespace bingo::engine
