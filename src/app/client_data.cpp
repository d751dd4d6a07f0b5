/*
 * Binds both stores by address to LocalDataTool for the object's lifetime, and keeps the run
 * count.
 */
#include "app/client_data.h"

#include <limits>

#include "data/local_data_tool.h"

namespace bingo::app {

ClientData::ClientData(const std::filesystem::path& dataDir)
    : plain_(dataDir / kPlainFile), secure_(dataDir / kSecureFile, dataDir / kKeyFile) {
  data::LocalDataTool::Bind(&plain_, &secure_);
}

ClientData::~ClientData() {
  data::LocalDataTool::Bind(nullptr, nullptr);
}

int ClientData::CountRun() {
  int runs = plain_.getInt(kRunCountKey, 0);
  // Tested before the increment, since signed overflow is undefined behaviour.
  if (runs < std::numeric_limits<int>::max()) ++runs;
  plain_.setInt(kRunCountKey, runs);
  return runs;
}

}  // namespace bingo::app
