/*
 * Answers configuration questions by choosing among alternative build settings. A Selection
 * carries the edition, the build and the server choice: byEdition picks on the first, byServer on
 * the other two, and the server URL and charge centre answers apply both, edition first. A call
 * without a Selection uses Current, which in debug builds reads the stored server choice anew, so
 * a changed choice shows at the next call.
 */
#include "data/constants_tool.h"

#include <algorithm>

#include "data/game_data.h"

namespace bingo::data {

namespace {

using namespace settings;

// Anything but SM takes the GP value, so an added edition would answer as GP until it gets its own
// case.
const char* byEdition(const ConstantsTool::Selection& s, const char* gp, const char* sm) {
  return s.edition == Edition::SM ? sm : gp;
}

// Release builds: the release value. Debug builds: the test value for the test server (1), the
// release value for the release server (2), and nothing for any other choice.
std::string byServer(const ConstantsTool::Selection& s, const char* test, const char* release) {
  // The server choice counts only in debug builds: {GP, false, 1} still gives the release value.
  if (!s.debug) return release;
  if (s.serverType == 1) return test;
  if (s.serverType == 2) return release;
  // A choice of -1 or 3 ends here, so in a debug build ServerURL is an empty string until 1 or 2
  // is stored.
  return {};
}

}  // namespace

ConstantsTool::Selection ConstantsTool::Current() {
  // A release build takes 2 without reading the store, so a leftover stored choice has no effect
  // on it.
  return {IsSamSung ? Edition::SM : Edition::GP, IsDebuger, IsDebuger ? GameData::ServerType() : 2};
}

std::string ConstantsTool::GetVersionCode() {
  // With 48 built in, a stored 52 gives "52", while a stored 30, or none at all (0), gives "48".
  return std::to_string(std::max(GetAppVersion(), GameData::VersionCode()));
}

std::string ConstantsTool::ServerURL(const Selection& s) {
  return s.edition == Edition::SM ? byServer(s, SM_SERVER_URL_TEST, SM_SERVER_URL_RELEASE)
                                  : byServer(s, GP_SERVER_URL_TEST, GP_SERVER_URL_RELEASE);
}
std::string ConstantsTool::ServerKey(const Selection& s) {
  return byEdition(s, GP_SERVER_KEY, SM_SERVER_KEY);
}
std::string ConstantsTool::GeneralBaseUrl(const Selection& s) {
  return byEdition(s, GP_GENERAL_BASE_URL, SM_GENERAL_BASE_URL);
}
std::string ConstantsTool::GenaralAppKey(const Selection& s) {
  return byEdition(s, GP_GENERAL_APP_KEY, SM_GENERAL_APP_KEY);
}
std::string ConstantsTool::GenaralSecretKey(const Selection& s) {
  return byEdition(s, GP_GENERAL_SECRET_KEY, SM_GENERAL_SECRET_KEY);
}
std::string ConstantsTool::GetChargeCenterAppKey(const Selection& s) {
  return s.edition == Edition::SM ? byServer(s, SM_CHARGE_APP_KEY_TEST, SM_CHARGE_APP_KEY_RELEASE)
                                  : byServer(s, GP_CHARGE_APP_KEY_TEST, GP_CHARGE_APP_KEY_RELEASE);
}
std::string ConstantsTool::GetChargeCenterAppSecret(const Selection& s) {
  return s.edition == Edition::SM ? byServer(s, SM_CHARGE_APP_SECRET_TEST, SM_CHARGE_APP_SECRET_RELEASE)
                                  : byServer(s, GP_CHARGE_APP_SECRET_TEST, GP_CHARGE_APP_SECRET_RELEASE);
}
std::string ConstantsTool::GetSupportCenterURL(const Selection& s) {
  return byServer(s, SUPPORT_URL_TEST, SUPPORT_URL_RELEASE);
}
std::string ConstantsTool::GetSupportCenterAppKey(const Selection& s) {
  return byServer(s, SUPPORT_APP_KEY_TEST, SUPPORT_APP_KEY_RELEASE);
}
std::string ConstantsTool::GetSupportCenterAppSecret(const Selection& s) {
  return byServer(s, SUPPORT_APP_SECRET_TEST, SUPPORT_APP_SECRET_RELEASE);
}
std::string ConstantsTool::GetEventAnalyticsId(const Selection& s) {
  // The build alone decides here, whichever server is chosen.
  return s.debug ? EVENT_ANALYTICS_ID_DEBUG : EVENT_ANALYTICS_ID_RELEASE;
}
std::string ConstantsTool::CrashReportAppId(const Selection& s) {
  return byEdition(s, GP_CRASH_REPORT_APP_ID, SM_CRASH_REPORT_APP_ID);
}
std::string ConstantsTool::AttributionDevKey(const Selection& s) {
  return byEdition(s, GP_ATTRIBUTION_DEV_KEY, SM_ATTRIBUTION_DEV_KEY);
}
std::string ConstantsTool::PushAppKey(const Selection& s) {
  return byEdition(s, GP_PUSH_APP_KEY, SM_PUSH_APP_KEY);
}
std::string ConstantsTool::GetEmail(const Selection& s) {
  return byEdition(s, GP_EMAIL, SM_EMAIL);
}
std::string ConstantsTool::GetPackageNameKey(const Selection& s) {
  return byEdition(s, "bingo_android_", "bingo_android_sm_");
}
std::string ConstantsTool::GoAppStore(const Selection& s) {
  return byEdition(s, GP_STORE_PAGE, SM_STORE_PAGE);
}
std::string ConstantsTool::PrivacyServiceUrl(const Selection& s) {
  return byEdition(s, GP_PRIVACY_SERVICE_URL, SM_PRIVACY_SERVICE_URL);
}
std::string ConstantsTool::PrivacyPolicyUrl(const Selection& s) {
  return byEdition(s, GP_PRIVACY_POLICY_URL, SM_PRIVACY_POLICY_URL);
}

bool ConstantsTool::GetIsTestServer(const Selection& s) {
  // Wider than byServer's test case: in debug builds -1 and 3 count as a test server here,
  // although byServer gives them no value.
  return s.debug && s.serverType != 2;
}

int ConstantsTool::GetHotFixdType() {
  // Release builds use 3 whatever is stored; debug builds use the stored number, or -1 when there
  // is none.
  return IsDebuger ? GameData::HotfixType() : 3;
}

}  // namespace bingo::data
