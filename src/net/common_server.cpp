/*
 * Posts logins, purchase and ad values, test groups and game events to a common back end as signed
 * forms. The public calls hand a path and their own fields to send, which lets Prepare add the
 * defaults and sign before the transfer starts. Replies come back as plain text with no status
 * code.
 */
#include "net/common_server.h"

#include "data/constants_tool.h"
#include "data/game_data.h"
#include "foundation/log_redaction.h"
#include "foundation/qv_debug.h"
#include "foundation/time_tool.h"
#include "net/backend_transfer.h"
#include "net/net_services.h"

namespace bingo::net {

namespace {

using foundation::QVDebug;
using foundation::RedactSecrets;

// The paths used here, such as "api/login", have no leading slash, so either address must end with
// "/".
std::string baseUrl() {
  const NetServices& s = NetServices::Get();
  return s.commonUrl.empty() ? data::ConstantsTool::GeneralBaseUrl() : s.commonUrl;
}

// Appends without looking for repeats, so the caller's fields must not use these names. The nonce
// and timestamp are taken anew for each request.
void addDefaults(Params& p) {
  const DeviceFacts& d = NetServices::Get().device;
  p.emplace_back("idfa", d.idfa);
  p.emplace_back("nonce", SecureRandomString(6, 16));
  p.emplace_back("af_id", d.attributionId);
  p.emplace_back("version", data::ConstantsTool::GetVersionCode());
  p.emplace_back("timezone", d.timeZone);
  p.emplace_back("bundle_id", d.packageName);
  p.emplace_back("timestamp", std::to_string(foundation::TimeTool::GetTimestampUTC()));
  p.emplace_back("user_id", data::GameData::UserID());
}

}  // namespace

CommonServer& CommonServer::Instance() {
  static CommonServer server;
  return server;
}

CommonServer::Prepared CommonServer::Prepare(std::string_view path, Params own) {
  addDefaults(own);
  Prepared out;
  out.url = baseUrl() + std::string(path);
  // The app key is given to the signer separately and joins the form only after signing, followed
  // by the signature. It is therefore not among the parameters passed in own.
  const std::string appKey = data::ConstantsTool::GenaralAppKey();
  CommonSignature s = SignCommon(own, appKey, data::ConstantsTool::GenaralSecretKey());
  out.paramText = s.paramText;
  out.form = std::move(s.sorted);
  out.form.emplace_back("app_key", appKey);
  out.form.emplace_back("signature", s.signature);
  return out;
}

void CommonServer::send(std::string_view path, Params own, std::function<void(const std::string&)> reply) {
  Prepared p = Prepare(path, std::move(own));
  QVDebug::LogAlwaysConcat(">>>>>【Common】通用后台请求 url: ", p.url,
                           " params: ", RedactSecrets(p.paramText));
  // A failed transfer delivers its error text in place of the body, so a callback has to tell the
  // two apart by content.
  StartBackendTransfer(FormPost(p.url, p.form),
                       [reply](const engine::WebResponse& r) { reply(r.failed() ? r.error : r.body); });
}

void CommonServer::SendLogin(Callback callback) {
  QVDebug::LogConcat(">>>>>【Common】开始登录通用后台");
  // No fields of its own: the login consists of the defaults, the app key and the signature.
  send("api/login", {}, [callback](const std::string& reply) {
    QVDebug::LogConcat(">>>>>【Common】登录通用后台返回: ", RedactSecrets(reply));
    if (callback) callback(reply);
  });
}

void CommonServer::SendPurchaseWorth(std::string_view id, std::string_view name, std::string_view type,
                                     std::string_view revenue) {
  // On a test server the purchase is neither passed to the reactions nor posted.
  if (data::ConstantsTool::GetIsTestServer()) return;
  // Told before the post and whatever its reply, so a failed transfer does not hold the value
  // back. The reactions pointer is not checked and must be set by then.
  NetServices::Get().reactions->SendPurchaseValue(revenue);
  send("api/purchase_worth",
       {{"purchase_id", std::string(id)},
        {"purchase_name", std::string(name)},
        {"type", std::string(type)},
        {"revenue", std::string(revenue)}},
       [](const std::string& reply) {
         QVDebug::LogAlwaysConcat(">>>>>【Common】充值通用后台返回: ", RedactSecrets(reply));
       });
}

void CommonServer::SendWorth(std::string_view impression, std::string_view adpos, double revenue,
                             std::string_view mediation) {
  NetServices::Get().reactions->SendAdsValue(revenue);
  // The revenue argument goes only to the reactions above and is not a form field. An empty
  // impression is sent as "{}", so the field still holds a JSON object.
  send("api/ad_worth",
       {{"impression_data", impression.empty() ? std::string("{}") : std::string(impression)},
        {"type", std::string(adpos)},
        {"mediation", std::string(mediation)}},
       [](const std::string& reply) {
         QVDebug::LogAlwaysConcat(">>>>>【Common】回传广告价值返回: ", RedactSecrets(reply));
       });
}

void CommonServer::SendAB(std::string_view testNo, std::string_view testName, std::string_view testGroup,
                          std::string_view testGroupName, Callback callback) {
  send("api/ab_test_tag",
       {{"test_no", std::string(testNo)},
        {"test_name", std::string(testName)},
        {"test_group", std::string(testGroup)},
        {"test_group_name", std::string(testGroupName)}},
       [callback](const std::string& reply) {
         QVDebug::LogConcat(">>>>>【Common】发送AB分组返回: ", RedactSecrets(reply));
         if (callback) callback(reply);
       });
}

// The content is posted as received, and the reply is only logged, so the caller gets no sign of
// failure.
void CommonServer::SendGameEvent(std::string_view room_param) {
  QVDebug::LogAlwaysConcat(">>>>>【Common】向通用后台发送游戏事件数据");
  send("api/game_event", {{"content", std::string(room_param)}}, [](const std::string& reply) {
    QVDebug::LogAlwaysConcat(">>>>>【Common】向通用后台发送游戏事件数据的返回: ", RedactSecrets(reply));
  });
}

// Reuses one member object, overwriting the same three keys on each call, so calls must not
// overlap on different threads. The revenue stays text: 0.01 is written as "0.01" in quotes.
// Invalid UTF-8 is replaced, not thrown on.
std::string CommonServer::CreateImpressionJsonStr(std::string_view network_placement_id,
                                                  std::string_view network_name,
                                                  std::string_view publisher_revenue) {
  impressionJson_["network_name"] = std::string(network_name);
  impressionJson_["publisher_revenue"] = std::string(publisher_revenue);
  impressionJson_["network_placement_id"] = std::string(network_placement_id);
  return impressionJson_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace bingo::net
