#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/json_fields.h"
#include "net/request_signing.h"

namespace bingo::net {

struct DetailItem {
  std::string param_name;
  std::string param_value;
};

struct PaymentsDetails {
  std::string charge_center_url;
  std::vector<DetailItem> details;
};

void from_json(const nlohmann::json& j, DetailItem& v);
void from_json(const nlohmann::json& j, PaymentsDetails& v);

// The payment centers' shared default parameters and signing.
struct CenterForm {
  std::string paramText;  // sorted, URL-form-encoded pairs, each followed by "&"
  Params form;            // sorted plain values, then "signature"
  std::string signature;
};
// The defaults ("nonce", "timezone", "timestamp", "app_key") added after `own`; an error text
// instead when a name repeats.
std::optional<CenterForm> SignCenterForm(Params own, std::string_view appKey, std::string_view secret,
                                         std::string& error);

// Sends the scripts' payment request to the payment center and hands (code, reply) back.
class ChargeCenterServer {
 public:
  using Callback = std::function<void(int, const std::string&)>;
  static ChargeCenterServer& Instance();

  // Nothing is sent, and the callback gets (0, reason), when the details do not map, name no
  // usable address, or hold an empty or repeated parameter.
  void RequestPayments(std::string_view strDetails, Callback luaCallback);
  const std::string& BRFinalUrl() const { return BRFinalUrl_; }

 private:
  std::string BRFinalUrl_;
};

}  // namespace bingo::net
