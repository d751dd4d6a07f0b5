#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace bingo::services {

// The bridge to the H5 mini-games: the base parameters every message carries, and the messages.
class HFiveGameService {
 public:
  virtual ~HFiveGameService() = default;
  virtual void AddBaseParams(nlohmann::json& params) = 0;
  virtual void SendJavaMessage(int type, std::string_view paramsJson) = 0;

  static HFiveGameService& Current();
  static void SetCurrent(HFiveGameService* service);
};

}  // namespace bingo::services
