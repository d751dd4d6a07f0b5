#pragma once

#include <functional>
#include <string>

#include "host/manager.h"

namespace bingo::host {

// The asset-bundle manager. Until the bundle loader exists, Initialize only remembers the
// manifest's name and reports that it is done.
class ResourceManager final : public Manager {
 public:
  void Initialize(const std::string& manifestName, std::function<void()> initOK);
  const std::string& ManifestName() const { return manifestName_; }

 private:
  std::string manifestName_;
};

}  // namespace bingo::host
