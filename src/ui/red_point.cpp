#include "ui/red_point.h"

#include <algorithm>

namespace bingo::ui {

void RedPoint::AddKeyPath(std::string_view path) {
  if (std::find(key_paths_.begin(), key_paths_.end(), path) == key_paths_.end()) key_paths_.emplace_back(path);
}

}  // namespace bingo::ui
