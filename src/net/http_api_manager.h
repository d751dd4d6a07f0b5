#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "net/api_request.h"

namespace bingo::net {

// The client of the game server's API: the start-up chain (upgrade check, account check), one
// operation per endpoint that compiled code calls, the shared reading of the reply envelope and
// its codes, the server clock and the app's background and foreground events.
class HttpAPIManager final : public engine::Component {
 public:
  static constexpr const char* method_get = "get";
  static constexpr const char* method_post = "post";
  static constexpr const char* NONE = "NONE";
  static constexpr const char* ORGANIC = "Organic";
  static constexpr const char* NONORGANIC = "Non-organic";
  static constexpr const char* API_Upgrade_Check = "upgrade/check";
  static constexpr const char* API_User_Check = "user/exist_account";
  static constexpr const char* API_Email_Login = "user/email_login";
  static constexpr const char* API_Set_Organic = "support/set_user_organic";
  static constexpr const char* API_Invite_Regist = "invite/regist";
  static constexpr const char* API_idfa_attribution_id = "idfa_appsflyer_id";
  static constexpr const char* API_Get_Address = "state/get";
  static constexpr const char* API_BingoSlotsBegin = "slots_bingo/slots";
  static constexpr const char* API_BingoSlotsSkill = "slots_bingo/skill";
  static constexpr const char* API_BingoSlotsNext = "slots_bingo/next";
  static constexpr int kTimeout = 10;
  static constexpr int kSlotsTimeout = 5;

  enum LoginStatus { none = 0, login = 1, config = 2, chagre = 3 };

  HttpAPIManager();
  ~HttpAPIManager() override;
  static HttpAPIManager* Instance();

  std::shared_ptr<APIRequest> CreateRequest(std::string_view url, std::string_view method);
  void UpgradeCheck();
  void UsersCheck();
  std::shared_ptr<APIRequest> EmailLogin(std::string_view emial, std::string_view password);
  std::shared_ptr<APIRequest> PostAttributionOrganic();
  std::shared_ptr<APIRequest> PostIDFA_AttributionID();
  std::shared_ptr<APIRequest> GetAddressLocation(std::string_view latitude, std::string_view longitude);
  std::shared_ptr<APIRequest> InviteByFlyer();
  std::shared_ptr<APIRequest> BingoSlotsStartSlots();
  std::shared_ptr<APIRequest> BingoSlotsUseSkill(int id, int index);
  std::shared_ptr<APIRequest> BingoSlotsNext();

  // The envelope's side channels of a success reply: the server clock, events and push tags.
  void SuccessDefaultAction(std::string_view json);
  void SetServerTime(std::int64_t time);
  std::int32_t GetServerTime() const;
  void Logout();
  void SetOrganic(int type, std::string_view organic, std::string_view source, std::string_view invite);
  static bool IsRealOrganic();
  std::string GetDeviceInfo() const;

  const std::string& TimeZone() const { return timezone_; }
  const std::string& Language() const { return language_; }
  std::string SessionID;
  const std::string& UpgradeWebURL() const { return str_upgrade_web_url_; }
  // Gives false (and keeps the old value) for an empty URL: there is nothing to update from.
  bool SetUpgradeWebURL(std::string_view src);
  std::string ServerOrganic;
  std::string AttributionOrganic;
  int status = none;
  std::size_t LiveRequests() const { return listAPIRequest_.size(); }
  // The shared completion handler of the requests made here: reads the reply envelope and runs
  // the request's success handlers, or its failed handlers and the app's reaction to the code.
  void OnRequestComplete(std::int64_t code, const std::optional<std::string>& text, APIRequest& request);

 protected:
  void start() override;
  void onApplicationPause(bool paused) override;

 private:
  void InitDeviceInfo();
  std::shared_ptr<APIRequest> sendPost(std::string_view api, int timeout, bool auth);
  void RequestFailure(APIRequest& request, int code, const nlohmann::json& reply);
  void applyEnvelope(const nlohmann::json& reply);
  void unreadable(APIRequest& request, std::int64_t code, const std::string& body, std::string_view tip);
  void supportDialog(std::string_view titleKey, std::string_view position);

  nlohmann::json deviceInfo_;
  std::string timezone_;
  std::string language_;
  std::int64_t timeDt_ = 0;
  std::int64_t cachedServerTime_ = 0;
  std::string str_upgrade_web_url_;
  std::vector<std::shared_ptr<APIRequest>> listAPIRequest_;
};

}  // namespace bingo::net
