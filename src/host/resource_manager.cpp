#include "host/resource_manager.h"

#include "foundation/qv_debug.h"

namespace bingo::host {

void ResourceManager::Initialize(const std::string& manifestName, std::function<void()> initOK) {
  manifestName_ = manifestName;
  foundation::QVDebug::LogConcat(">>>>>【资源加载】manifest ", manifestName,
                                 " (no asset bundles in this build)");
  if (initOK) initOK();
}

}  // namespace bingo::host
