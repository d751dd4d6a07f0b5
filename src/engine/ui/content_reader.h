#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bingo::engine::ui {

// Reads a file of content by its relative path ("screens/how_to_play.screen.json"); none when
// it is missing or cannot be read.
using ContentReader = std::function<std::optional<std::string>(std::string_view path)>;

// Reads files below a folder. Paths that are absolute, empty, or that step out of the folder
// ("..") read as missing, as do files over maxBytes.
ContentReader folderReader(std::filesystem::path folder, std::size_t maxBytes = 64u * 1024u * 1024u);

}  // namespace bingo::engine::ui
