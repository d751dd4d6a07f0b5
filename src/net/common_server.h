#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "net/request_signing.h"

namespace bingo::net {

// Reports the player's business events to the common analytics backend: signed form POSTs,
// best effort; replies are only logged or handed to an optional callback.
class CommonServer {
 public:
  using Callback = std::function<void(const std::string&)>;

  static CommonServer& Instance();

  void SendLogin(Callback callback = nullptr);
  void SendPurchaseWorth(std::string_view id, std::string_view name, std::string_view type,
                         std::string_view revenue);
  void SendWorth(std::string_view impression, std::string_view adpos, double revenue,
                 std::string_view mediation);
  void SendAB(std::string_view testNo, std::string_view testName, std::string_view testGroup,
              std::string_view testGroupName, Callback callback = nullptr);
  void SendGameEvent(std::string_view room_param);
  std::string CreateImpressionJsonStr(std::string_view network_placement_id, std::string_view network_name,
                                      std::string_view publisher_revenue);

  // The signed form of one call, as it goes on the wire (for the log and the tests).
  struct Prepared {
    std::string url;
    std::string paramText;
    Params form;
  };
  Prepared Prepare(std::string_view path, Params own);

 private:
  void send(std::string_view path, Params own, std::function<void(const std::string&)> reply);

  nlohmann::ordered_json impressionJson_ = nlohmann::ordered_json::object();
};

}  // namespace bingo::net
