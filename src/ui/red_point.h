#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

namespace bingo::ui {

// The marker of a red point: the key paths whose counts it stands for.
class RedPoint final : public engine::Component {
 public:
  const std::vector<std::string>& KeyPaths() const { return key_paths_; }
  // A path already held is not added twice.
  void AddKeyPath(std::string_view path);

 private:
  std::vector<std::string> key_paths_;
};

}  // namespace bingo::ui
