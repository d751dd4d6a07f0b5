/*
 * Turns payment details received as JSON text into a signed form post and reports the outcome
 * through a callback. RequestPayments maps the text, checks the pairs and the address, and has
 * SignCenterForm add the shared parameters and sign. A refusal at one of these steps ends the call
 * before a transfer starts.
 */
#include "net/charge_center_server.h"

#include <set>

#include "data/constants_tool.h"
#include "engine/web_request.h"
#include "foundation/game_tool.h"
#include "foundation/log_redaction.h"
#include "foundation/qv_debug.h"
#include "foundation/time_tool.h"
#include "net/backend_transfer.h"
#include "net/net_services.h"

namespace bingo::net {

namespace {

using foundation::JsonFields;
using foundation::QVDebug;
using foundation::RedactSecrets;

}  // namespace

// The JSON library finds these overloads by argument-dependent lookup, so they must stay in the
// namespace of their types.
void from_json(const nlohmann::json& j, DetailItem& v) {
  JsonFields::member(j, "param_name", v.param_name);
  JsonFields::member(j, "param_value", v.param_value);
}

void from_json(const nlohmann::json& j, PaymentsDetails& v) {
  JsonFields::member(j, "charge_center_url", v.charge_center_url);
  JsonFields::member(j, "details", v.details);
}

std::optional<CenterForm> SignCenterForm(Params own, std::string_view appKey, std::string_view secret,
                                         std::string& error) {
  own.emplace_back("nonce", SecureRandomString(6, 16));
  own.emplace_back("timezone", NetServices::Get().device.timeZone);
  own.emplace_back("timestamp", std::to_string(foundation::TimeTool::GetTimestampUTC()));
  own.emplace_back("app_key", std::string(appKey));
  // Checked after the defaults are added, so a caller's own "nonce" is refused too, with
  // "duplicate parameter nonce".
  std::set<std::string> names;
  for (const auto& p : own) {
    if (!names.insert(p.first).second) {
      error = "duplicate parameter " + p.first;
      return std::nullopt;
    }
  }
  CenterSignature s = SignCenter(own, secret);
  CenterForm out;
  out.paramText = std::move(s.paramText);
  out.form = std::move(s.sorted);
  // Copied here before the next line moves the text away; the two lines must keep this order.
  out.form.emplace_back("signature", s.signature);
  out.signature = std::move(s.signature);
  return out;
}

ChargeCenterServer& ChargeCenterServer::Instance() {
  static ChargeCenterServer server;
  return server;
}

void ChargeCenterServer::RequestPayments(std::string_view strDetails, Callback luaCallback) {
  // Captures by reference, so it may be used only during this call; the callback then runs before
  // RequestPayments returns.
  auto refuse = [&](const std::string& reason) {
    QVDebug::LogAlwaysConcat(">>>>>【充值】中心请求未发送: ", reason);
    if (luaCallback) luaCallback(0, reason);
  };
  auto mapped = foundation::GameTool::JsonToObject<PaymentsDetails>(strDetails);
  if (!mapped.value) return refuse("invalid payment details");
  Params own;
  for (const DetailItem& d : mapped.value->details) {
    if (d.param_name.empty() || d.param_value.empty()) return refuse("invalid payment details");
    own.emplace_back(d.param_name, d.param_value);
  }
  const std::string& url = mapped.value->charge_center_url;
  // checkWebUrl answers with an empty text when the address is acceptable. The active client's
  // rules apply, or the default ones when there is no client.
  if (url.empty() || !engine::checkWebUrl(url, NetServices::Get().web ? NetServices::Get().web->security()
                                                                      : engine::defaultWebSecurity())
                          .empty())
    return refuse("invalid payment details");
  // Set before signing, so a request refused for a repeated name still changes BRFinalUrl.
  BRFinalUrl_ = url;

  std::string error;
  auto form = SignCenterForm(std::move(own), data::ConstantsTool::GetChargeCenterAppKey(),
                             data::ConstantsTool::GetChargeCenterAppSecret(), error);
  if (!form) return refuse(error);
  QVDebug::LogAlwaysConcat(">>>>>【充值】中心请求 url: ", BRFinalUrl_,
                           " params: ", RedactSecrets(form->paramText));
  StartBackendTransfer(FormPost(BRFinalUrl_, form->form), [luaCallback](const engine::WebResponse& r) {
    // The callback learns only 0 or 200, not the server's own status; with 0 the text is the
    // transfer's error.
    const int code = r.failed() ? 0 : 200;
    const std::string& text = r.failed() ? r.error : r.body;
    QVDebug::LogAlwaysConcat(">>>>>【充值】中心数据返回: ", RedactSecrets(text));
    if (luaCallback) luaCallback(code, text);
  });
}

}  // namespace bingo::net
