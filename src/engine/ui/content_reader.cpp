/*
 * Returns a closure that owns its folder and size cap, vets a path by its text alone before
 * touching the disk, then reads the whole file as raw bytes in one call.
 */
#include "engine/ui/content_reader.h"

#include <fstream>
#include <system_error>

namespace bingo::engine::ui {

ContentReader folderReader(std::filesystem::path folder, std::size_t maxBytes) {
  return [folder = std::move(folder), maxBytes](std::string_view path) -> std::optional<std::string> {
    if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
    std::filesystem::path relative(path);
    if (relative.is_absolute() || relative.has_root_name()) return std::nullopt;
    for (const auto& part : relative) {
      if (part == "..") return std::nullopt;
    }
    std::filesystem::path full = folder / relative;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) return std::nullopt;
    auto size = std::filesystem::file_size(full, ec);
    if (ec || size > maxBytes) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // A file that shrank after its size was taken gives a short read, which fails the stream and
    // reads as missing; an empty file gives an empty string.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    return bytes;
  };
}

}  // namespace bingo::engine::ui
