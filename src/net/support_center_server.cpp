/*
 * Sends two signed requests to the support center and turns each reply into a text for a script
 * callback. Both public requests go through call, which signs the parameters, logs them without
 * the card values, sends a GET or a POST, and reduces the outcome to code 200 with the body or
 * code 0 with an error text. KycTokenOf or AgeCheckOf then reads that pair. A failed transfer
 * reaches the script as an empty token in the first case and as no callback at all in the second.
 */
#include "net/support_center_server.h"

#include <nlohmann/json.hpp>

#include "data/constants_tool.h"
#include "foundation/json_tool.h"
#include "foundation/log_redaction.h"
#include "foundation/qv_debug.h"
#include "net/backend_transfer.h"
#include "net/charge_center_server.h"
#include "net/net_services.h"

namespace bingo::net {

namespace {

using foundation::JsonTool;
using foundation::QVDebug;
using foundation::RedactSecrets;

// Looked up anew for each request, so a changed supportUrl applies from the next one. The call
// paths have no leading slash and none is added, so the base has to end in one.
std::string baseUrl() {
  const NetServices& s = NetServices::Get();
  return s.supportUrl.empty() ? data::ConstantsTool::GetSupportCenterURL() : s.supportUrl;
}

// These names must match the keys in RequestAgeCheck letter for letter, "creaditcardexpirydate"
// included; a key renamed only there would have its value written to the log.
bool isCardField(const std::string& name) {
  return name == "creditcardnumber" || name == "creaditcardexpirydate";
}

// The parameter text with the card values left out.
std::string loggedParams(const Params& sorted) {
  std::string out;
  for (const auto& [name, value] : sorted) {
    if (name == "signature") continue;
    // A card field keeps its name and loses its value: creditcardnumber=4111 is logged as
    // "creditcardnumber=&".
    out += name + "=" + (isCardField(name) ? std::string() : UrlFormEncode(value)) + "&";
  }
  return RedactSecrets(out);
}

// The code is 200 or 0 as set by call, not the server's own status; text is the body for 200 and
// the error for 0.
struct ApiResponse {
  int code = 0;
  std::string text;
};

// Signs and sends one call; `done` gets the transfer's outcome on the main thread.
void call(std::string_view path, Params own, bool isGet, bool logContent,
          std::function<void(ApiResponse)> done) {
  std::string url = baseUrl() + std::string(path);
  std::string error;
  auto form = SignCenterForm(std::move(own), data::ConstantsTool::GetSupportCenterAppKey(),
                             data::ConstantsTool::GetSupportCenterAppSecret(), error);
  // Without a signature nothing is sent. Here done runs before call returns, with the same code 0
  // that a failed transfer gives.
  if (!form) {
    QVDebug::LogAlwaysConcat("[SupportCenter]Request not sent: ", error);
    done(ApiResponse{0, error});
    return;
  }
  QVDebug::LogAlwaysConcat("[SupportCenter]Request Begin Support Url: ", url, "?", loggedParams(form->form));
  engine::WebRequest request;
  if (isGet) {
    request.method = "GET";
    // paramText already ends in "&", so the signature joins without a separator: "a=1&" becomes
    // "a=1&signature=...".
    request.url = url + "?" + form->paramText + "signature=" + form->signature;
  } else {
    request = FormPost(url, form->form);
  }
  // url and done are captured by copy because the handler may run after call has returned. With
  // logContent off, the error text of a failed transfer stays out of the log too.
  StartBackendTransfer(std::move(request), [url, logContent, done](const engine::WebResponse& r) {
    ApiResponse out{r.failed() ? 0 : 200, r.failed() ? r.error : r.body};
    QVDebug::LogAlwaysConcat("[SupportCenter]Request Ended Support Url: ", url,
                             " Content: ", logContent ? RedactSecrets(out.text) : std::string());
    done(std::move(out));
  });
}

// A missing key and a value that is not a string both give an empty text, so a numeric 1 reads as
// "".
std::string text(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// The token counts only beside an outer status of 1: {"status":1,"data":{"token":"abc"}} gives
// "abc", while the same data with status 0 gives an empty text.
std::string SupportCenterServer::KycTokenOf(int code, const std::string& body) {
  if (code != 200) return {};
  std::optional<nlohmann::json> reply = JsonTool::Parse(body);
  if (!reply || !reply->is_object()) return {};
  auto data = reply->find("data");
  // Read in 64 bits, so that a status that is 1 only in its low 32 bits is no success.
  if (data == reply->end() || !data->is_object() || JsonTool::GetLong(&*reply, "status", 0) != 1) return {};
  return JsonTool::GetString(&*data, "token", "");
}

std::optional<std::string> SupportCenterServer::AgeCheckOf(int code, const std::string& body) {
  if (code != 200) return std::nullopt;
  std::optional<nlohmann::json> reply = JsonTool::Parse(body);
  // Points into reply, which therefore has to stay alive and unchanged until the record is built.
  const nlohmann::json* data = nullptr;
  if (reply && reply->is_object()) {
    auto it = reply->find("data");
    if (it != reply->end() && it->is_object()) data = &*it;
  }
  if (!data) return std::string();
  // A named object, since avstatus below is a reference that may bind to it. A missing avstatus
  // thus still yields all six keys, each with an empty text.
  const nlohmann::json empty = nlohmann::json::object();
  auto av = data->find("avstatus");
  const nlohmann::json& avstatus = av != data->end() && av->is_object() ? *av : empty;
  nlohmann::ordered_json out;
  out["request_id"] = text(*reply, "request_id");
  out["blackliststatus"] = text(*data, "blackliststatus");
  nlohmann::ordered_json a;
  for (const char* key : {"status", "acmethod", "acchannel", "agecheckid", "statustext", "ageverifiedid"})
    a[key] = text(avstatus, key);
  out["avstatus"] = std::move(a);
  // The replace handler substitutes bytes that are not valid UTF-8, where the default one would
  // throw.
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

SupportCenterServer& SupportCenterServer::Instance() {
  static SupportCenterServer server;
  return server;
}

// Sent as a GET with logContent off, because the reply's body carries the token.
void SupportCenterServer::RequestKycToken(std::string_view userid, std::string_view levelname,
                                          Callback luaCallback) {
  call("api/v1/kyc/access_token",
       {{"externalUserId", std::string(userid)}, {"levelName", std::string(levelname)}}, true, false,
       [luaCallback](ApiResponse r) {
         QVDebug::LogAlwaysConcat("[SupportCenter] response: ");
         std::string token = KycTokenOf(r.code, r.text);
         if (luaCallback) luaCallback(token);
       });
}

void SupportCenterServer::RequestAgeCheck(std::string_view creditcardnumber,
                                          std::string_view creaditcardexpirydate, std::string_view email,
                                          std::string_view countrycode, Callback luaCallback) {
  call("api/v1/age_check/verify",
       {{"creditcardnumber", std::string(creditcardnumber)},
        {"creaditcardexpirydate", std::string(creaditcardexpirydate)},
        {"email", std::string(email)},
        {"countrycode", std::string(countrycode)}},
       false, true, [luaCallback](ApiResponse r) {
         QVDebug::LogAlwaysConcat("[SupportCenter] response: ", RedactSecrets(r.text));
         std::optional<std::string> record = AgeCheckOf(r.code, r.text);
         if (record && luaCallback) luaCallback(*record);
       });
}

}  // namespace bingo::net
