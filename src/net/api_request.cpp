/*
 * Builds one game-server request, signs and sends it, and reports how it ended. Parameters and
 * headers gather in ordered lists, which Send turns into a wire request with a signature. The web
 * client's completion goes to onTransferDone, which either enters Send again or passes the outcome
 * to HanderEvents. An attempt counter shared by these steps ties a completion to the send that
 * started it, so stale ones can be dropped. The success and failed lists are only stored and run
 * on demand here; the end of a transfer does not fire them.
 */
#include "net/api_request.h"

#include <algorithm>
#include <cctype>

#include "data/constants_tool.h"
#include "data/game_data.h"
#include "engine/build_config.h"
#include "engine/web_request.h"
#include "foundation/basic_events_dispatcher.h"
#include "foundation/log_redaction.h"
#include "foundation/qv_debug.h"
#include "foundation/time_tool.h"
#include "net/net_services.h"

namespace bingo::net {

namespace {

using foundation::QVDebug;
using foundation::RedactSecrets;

// The unsigned char parameter matters: std::tolower is undefined for negative values, which plain
// char can give for non-ASCII bytes.
std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

std::string GameServerBaseUrl() {
  const NetServices& s = NetServices::Get();
  return s.serverUrl.empty() ? data::ConstantsTool::ServerURL() : s.serverUrl;
}

std::shared_ptr<APIRequest> APIRequest::Create(std::string_view url, std::string_view method,
                                               Handler handler) {
  std::string full(url);
  // Only the prefix "http" marks a full address. Base and path are joined with nothing between
  // them, so one of the two has to bring the slash.
  if (full.rfind("http", 0) != 0) full = GameServerBaseUrl() + full;
  return std::shared_ptr<APIRequest>(
      new APIRequest(std::move(full), std::string(method), std::move(handler)));
}

std::shared_ptr<APIRequest> APIRequest::CreateForScript(std::string_view url, std::string_view method,
                                                        ScriptHandler func) {
  std::shared_ptr<APIRequest> request = Create(url, method, nullptr);
  request->api_ = std::string(url);
  request->handler_lua_ = std::move(func);
  return request;
}

APIRequest::APIRequest(std::string url, std::string method, Handler handler)
    : url_(std::move(url)), method_(std::move(method)), handler_(std::move(handler)) {}

APIRequest::~APIRequest() {
  if (transfer_) transfer_->cancel();
}

// Replaces in place, so a name occurs once and keeps its first position: setting a, b and then a
// again leaves the order a, b with the new value for a.
void APIRequest::setForm(std::string_view name, std::string value) {
  for (auto& [n, v] : forms_) {
    if (n == name) {
      v = std::move(value);
      return;
    }
  }
  forms_.emplace_back(std::string(name), std::move(value));
}

// Send does not call this, so the caller adds the defaults beforehand. A re-send therefore keeps
// the timestamp taken here.
void APIRequest::AddDefaultParam() {
  const DeviceFacts& device = NetServices::Get().device;
  setForm(str_udid, device.udid);
  setForm(str_bundle_id, device.packageName);
  setForm(str_version, data::ConstantsTool::GetVersionCode());
  setForm(str_timestamp, std::to_string(foundation::TimeTool::GetTimestampUTC()));
}

APIRequest& APIRequest::AddParam(std::string_view name, std::string_view value) {
  setForm(name, std::string(value));
  return *this;
}

APIRequest& APIRequest::AddParam(std::string_view name, int value) {
  setForm(name, std::to_string(value));
  return *this;
}

// Names are compared exactly, so the same header in another letter case becomes a second entry.
APIRequest& APIRequest::SetHeader(std::string_view name, std::string_view value) {
  for (auto& [n, v] : headers_) {
    if (n == name) {
      v = std::string(value);
      return *this;
    }
  }
  headers_.emplace_back(std::string(name), std::string(value));
  return *this;
}

APIRequest& APIRequest::SetUseAuth(bool use) {
  useAuth_ = use;
  return *this;
}

// Counts re-sends, not sends: 3 allows up to four transfers, 0 or less allows one. Retries use the
// count up, so set it again before reusing the request.
APIRequest& APIRequest::SetRetryTime(int retry) {
  retryRemain_ = retry;
  return *this;
}

APIRequest& APIRequest::AddSuccessedHandler(SuccessHandler handler) {
  successedHandler_.push_back(std::move(handler));
  return *this;
}

APIRequest& APIRequest::AddSuccessedHandlerObject(SuccessObjectHandler handler) {
  successedHandlerObject_.push_back(std::move(handler));
  return *this;
}

APIRequest& APIRequest::AddFailedHandler(FailedHandler handler) {
  failedHandler_.push_back(std::move(handler));
  return *this;
}

void APIRequest::AddSuccessedHandlerLua(ScriptSuccessHandler func) {
  successedHandler_lua_.push_back(std::move(func));
}

void APIRequest::AddFailedHandlerLua(FailedHandler func) {
  failedHandler_lua_.push_back(std::move(func));
}

void APIRequest::ExecSuccessHandlerStr(const std::string& jsonStr) {
  auto handlers = successedHandler_lua_;  // a handler may add more
  for (auto& h : handlers)
    if (h) h(jsonStr);
}

void APIRequest::ExecSuccessHandler(const nlohmann::json& data) {
  for (auto& h : successedHandler_)
    if (h) h(data);
}

void APIRequest::ExecSuccessHandlerObject(const std::any& obj) {
  for (auto& h : successedHandlerObject_)
    if (h) h(obj);
}

void APIRequest::ExecFailedHandler(int code, const std::optional<std::string>& content) {
  for (auto& h : failedHandler_)
    if (h) h(code, content);
  auto scripts = failedHandler_lua_;  // a handler may add more
  for (auto& h : scripts)
    if (h) h(code, content);
}

// An empty origin is refused before the comparison, because two empty ones would count as equal.
bool APIRequest::mayCarryToken() const {
  std::string origin = engine::webOrigin(url_);
  return !origin.empty() && origin == engine::webOrigin(GameServerBaseUrl());
}

void APIRequest::Send(int timeout) {
  timeout_ = timeout;
  NetServices& services = NetServices::Get();
  const bool withToken = useAuth_ && mayCarryToken();
  if (useAuth_ && !withToken)
    QVDebug::LogAlwaysConcat(">>>>>【Request】auth token withheld from another server: ",
                             engine::webOrigin(url_));
  std::string token = withToken ? data::GameData::PlayerAuth() : std::string();
  // The token goes in by pointer, null when it may not leave, so a withheld token does not enter
  // the signature either.
  GameServerSignature signed_ =
      SignGameServer(forms_, data::ConstantsTool::ServerKey(), withToken ? &token : nullptr);
  // The JSON body below is built from forms_, so the signature has to be stored there; the GET
  // branch reads it from signed_.
  setForm("signature", signed_.signature);

  if (url_.find("upload/set_info") == std::string::npos) {
    std::string shown;
    // The password's value is left out of the log line: name=ann and password=x are shown as
    // "name=ann&password=".
    for (const auto& [name, value] : signed_.sorted) {
      if (!shown.empty()) shown += '&';
      shown += name + "=" + (name == "password" ? std::string() : value);
    }
    QVDebug::LogAlwaysConcat(">>>>>【Request】请求开始: ", RedactSecrets(url_ + "?" + shown));
  }

  engine::WebRequest wire;
  wire.method = method_;
  // Widened to 64 bits before multiplying, so a large timeout does not overflow int. With a factor
  // of 1000, a timeout of 10 gives 10000.
  wire.timeoutMilliseconds = static_cast<std::int64_t>(timeout) * services.millisecondsPerTimeoutSecond;
  wire.headers = headers_;
  // Depends on useAuth_ alone: when the token is withheld the header still goes out, with an empty
  // value.
  if (useAuth_) wire.headers.emplace_back("authorization", token);
  // Any letter case of "get" selects the query form; every other method sends a JSON body.
  if (lower(method_) == "get") {
    std::string query;
    for (const auto& [name, value] : signed_.sorted)
      query += PercentEncode(name) + "=" + PercentEncode(value) + "&";
    // Each pair already ends in "&", so a=1 and b=2 give "?a=1&b=2&signature=...". The "?" is
    // added unconditionally, so url_ must not carry a query of its own.
    wire.url = url_ + "?" + query + "signature=" + signed_.signature;
  } else {
    wire.url = url_;
    wire.headers.emplace_back("Content-Type", "application/json");
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    for (const auto& [name, value] : forms_) body[name] = value;
    // The replace handler swaps invalid UTF-8 for the replacement character; the library's default
    // would throw here.
    wire.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }

  auto self = shared_from_this();
  const std::uint64_t attempt = ++attempt_;
  if (!services.web) {
    QVDebug::LogErrorConcat(">>>>>【Request】no web client: ", url_);
    transfer_.reset();
    // Takes the ordinary failure path, so the retries are used up first and the completion handler
    // still hears about it.
    foundation::BasicEventsDispatcher::executeAction(
        [self, attempt] { self->onTransferDone(attempt, 0, true, "no web client in this process", {}); });
    return;
  }
  transfer_ = services.web->start(std::move(wire), [self, attempt](const engine::WebResponse& r) {
    self->onTransferDone(attempt, r.status, r.failed(), r.error, r.body);
  });
}

void APIRequest::onTransferDone(std::uint64_t attempt, std::int64_t status, bool failed,
                                const std::string& error, const std::string& body) {
  // A cleared or cancelled request no longer waits for this transfer.
  if (is_cancel_ || attempt != attempt_) return;
  // An empty body counts as a failed transfer, even with status 200.
  if (failed || status == 0 || body.empty()) {
    if (retryRemain_ >= 1) {
      QVDebug::LogAlwaysConcat(">>>>>【Request】准备重试请求: ", url_);
      transfer_.reset();
      // Lowered before Send, so a completion that follows sees the new count and the retries come
      // to an end.
      --retryRemain_;
      Send(timeout_);
      return;
    }
    PrintEndedLog(error);
    HanderEvents(status, error.empty() ? std::nullopt : std::optional<std::string>(error));
    return;
  }
  PrintEndedLog(body);
  HanderEvents(status, body);
}

// The reply text is logged in debug builds only; other builds log just the address.
void APIRequest::PrintEndedLog(const std::string& result) {
  if constexpr (engine::kDebugBuild) {
    QVDebug::LogAlwaysConcat(">>>>>【Request】请求完成:", RedactSecrets(url_ + "?" + result));
  } else {
    QVDebug::LogAlwaysConcat(">>>>>【Request】请求完成:", RedactSecrets(url_));
  }
}

void APIRequest::HanderEvents(std::int64_t code, const std::optional<std::string>& text) {
  // Emptied before the handlers run: a Cancel from inside one finds nothing to abort, and a new
  // Send from inside one keeps its own transfer.
  transfer_.reset();
  auto self = shared_from_this();  // a handler may drop the last other reference
  if (handler_) {
    // Runs a copy, since the handler may call Clear, which empties handler_ while it is still
    // executing. In that case the script handler below is skipped too.
    Handler h = handler_;
    h(code, text, *this);
  }
  if (handler_lua_) {
    ScriptHandler h = handler_lua_;
    h(api_, static_cast<std::int32_t>(code), text, *this);
  }
}

// Nothing sets the flag back, so results of later sends would be dropped as well; use a new
// request to send again.
void APIRequest::Cancel() {
  is_cancel_ = true;
  if (transfer_) {
    transfer_->cancel();
    transfer_.reset();
    QVDebug::LogAlwaysConcat(">>>>>【Request】请求已被取消: ", RedactSecrets(url_));
  }
}

void APIRequest::Clear() {
  // Makes the running transfer's completion stale without setting is_cancel_, so the results of a
  // later Send are still accepted.
  ++attempt_;
  transfer_.reset();
  handler_ = nullptr;
  handler_lua_ = nullptr;
}

}  // namespace bingo::net
