#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/request_signing.h"

namespace bingo::engine {
class WebTransfer;
}

namespace bingo::net {

// One signed game-server request. It collects text parameters, adds the default ones, signs them
// with the server key (and the player's auth token), sends them as a GET query or a JSON body,
// re-sends failed transfers at once up to retryRemain times with the same parameters, and hands
// the status and body to its completion handler. The owner reads the body and then fires the
// success or failed handler lists. Completions run on the main thread.
class APIRequest : public std::enable_shared_from_this<APIRequest> {
 public:
  // status code, body text (none when the transfer failed without an error text), the request
  using Handler = std::function<void(std::int64_t, const std::optional<std::string>&, APIRequest&)>;
  using SuccessHandler = std::function<void(const nlohmann::json&)>;
  using SuccessObjectHandler = std::function<void(const std::any&)>;
  using FailedHandler = std::function<void(int, const std::optional<std::string>&)>;
  // A script's completion handler: (api, status code, body text, the request).
  using ScriptHandler =
      std::function<void(const std::string&, std::int32_t, const std::optional<std::string>&, APIRequest&)>;
  // A script's success handler, called with the reply's data as JSON text.
  using ScriptSuccessHandler = std::function<void(const std::string&)>;

  static constexpr const char* str_udid = "udid";
  static constexpr const char* str_bundle_id = "bundle_id";
  static constexpr const char* str_version = "version";
  static constexpr const char* str_timestamp = "timestamp";

  // A relative url gets the game server's base URL in front.
  static std::shared_ptr<APIRequest> Create(std::string_view url, std::string_view method, Handler handler);
  // The scripts' form: the url as given is also kept in api().
  static std::shared_ptr<APIRequest> CreateForScript(std::string_view url, std::string_view method,
                                                     ScriptHandler func);
  ~APIRequest();

  bool is_refresh_balance = true;
  bool is_refresh_ticket = true;
  bool is_refresh_level = true;
  bool is_refresh_vip = true;

  void AddDefaultParam();
  APIRequest& AddParam(std::string_view name, std::string_view value);
  APIRequest& AddParam(std::string_view name, int value);
  APIRequest& SetHeader(std::string_view name, std::string_view value);
  APIRequest& SetUseAuth(bool use);
  APIRequest& SetRetryTime(int retry);
  APIRequest& AddSuccessedHandler(SuccessHandler handler);
  APIRequest& AddSuccessedHandlerObject(SuccessObjectHandler handler);
  APIRequest& AddFailedHandler(FailedHandler handler);
  // The scripts' lists (empty functions are kept and skipped when the lists run).
  void AddSuccessedHandlerLua(ScriptSuccessHandler func);
  void AddFailedHandlerLua(FailedHandler func);
  void ExecSuccessHandler(const nlohmann::json& data);
  void ExecSuccessHandlerObject(const std::any& obj);
  // Every script success handler with the text, in the order they were added.
  void ExecSuccessHandlerStr(const std::string& jsonStr);
  // The compiled failed handlers, then the scripts'.
  void ExecFailedHandler(int code, const std::optional<std::string>& content);

  void Send(int timeout);
  // Marks the request and aborts its transfer; no handler runs afterwards.
  void Cancel();
  // Stops waiting for the transfer and forgets both completion handlers; the lists stay.
  void Clear();

  const std::string& url() const { return url_; }
  // The path as the script constructor received it; empty for requests of compiled code.
  const std::string& api() const { return api_; }
  const std::string& method() const { return method_; }
  const Params& forms() const { return forms_; }
  bool useAuth() const { return useAuth_; }
  int retryRemain() const { return retryRemain_; }
  bool is_cancel() const { return is_cancel_; }

 private:
  APIRequest(std::string url, std::string method, Handler handler);
  void setForm(std::string_view name, std::string value);
  void onTransferDone(std::uint64_t attempt, std::int64_t status, bool failed, const std::string& error,
                      const std::string& body);
  void PrintEndedLog(const std::string& result);
  void HanderEvents(std::int64_t code, const std::optional<std::string>& text);
  // The token may go only to the game server's own origin.
  bool mayCarryToken() const;

  bool is_cancel_ = false;
  std::string url_;
  std::string api_;
  std::string method_;
  Params headers_;
  Params forms_;
  bool useAuth_ = true;
  Handler handler_;
  ScriptHandler handler_lua_;
  int retryRemain_ = 3;
  int timeout_ = 0;
  std::uint64_t attempt_ = 0;
  std::vector<SuccessHandler> successedHandler_;
  std::vector<FailedHandler> failedHandler_;
  std::vector<SuccessObjectHandler> successedHandlerObject_;
  std::vector<ScriptSuccessHandler> successedHandler_lua_;
  std::vector<FailedHandler> failedHandler_lua_;
  std::shared_ptr<engine::WebTransfer> transfer_;
};

// The game server's base URL: the one the app was pointed at, else the build's.
std::string GameServerBaseUrl();

}  // namespace bingo::net
