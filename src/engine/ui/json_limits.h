#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace bingo::engine::ui {

// Our JSON formats never nest deeper than this; deeper input is refused before it is walked.
inline constexpr int kMaxJsonDepth = 160;

// The parsed document, or none with an error naming where the text stops being JSON. Object
// members keep their order.
std::optional<nlohmann::ordered_json> parseLimitedJson(std::string_view text, std::string& error);

}  // namespace bingo::engine::ui
