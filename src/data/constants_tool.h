#pragma once

#include <string>

#include "data/build_settings.h"
#include "engine/build_config.h"

namespace bingo::data {

enum class Edition { GP, SM };

// Everything whose answer depends on the edition, the build and, in debug builds, the server the
// tester chose. The answers come from the build settings; the selection rules are fixed here.
class ConstantsTool {
 public:
  static constexpr bool IsSamSung = settings::SAMSUNG_EDITION;
  static constexpr bool IsDebuger = engine::kDebugBuild;
  static constexpr bool IsOrgInEditor = false;

  // The choice the answers are made for: this build's by default; tests and tools may ask for
  // any edition, build and stored server choice.
  struct Selection {
    Edition edition;
    bool debug;
    int serverType;  // GameData.ServerType: -1 none, 1 test, 2 release, 3 backup
  };
  static Selection Current();

  static const char* AppleID() { return settings::APPLE_ID; }
  static std::string GetVersion() { return "1.1.2"; }
  static int GetAppVersion() { return 48; }
  // The larger of the built-in version code and the stored resource version, in decimal.
  static std::string GetVersionCode();

  static std::string ServerURL(const Selection& s = Current());
  static std::string ServerKey(const Selection& s = Current());
  static std::string GeneralBaseUrl(const Selection& s = Current());
  static std::string GenaralAppKey(const Selection& s = Current());
  static std::string GenaralSecretKey(const Selection& s = Current());
  static std::string GetChargeCenterAppKey(const Selection& s = Current());
  static std::string GetChargeCenterAppSecret(const Selection& s = Current());
  static std::string GetSupportCenterURL(const Selection& s = Current());
  static std::string GetSupportCenterAppKey(const Selection& s = Current());
  static std::string GetSupportCenterAppSecret(const Selection& s = Current());
  static std::string GetEventAnalyticsId(const Selection& s = Current());
  static std::string GetEventAnalyticsServer() { return settings::EVENT_ANALYTICS_SERVER; }
  static std::string CrashReportAppId(const Selection& s = Current());
  static std::string AttributionDevKey(const Selection& s = Current());
  static std::string PushAppKey(const Selection& s = Current());
  static std::string GetEmail(const Selection& s = Current());
  static std::string GetPackageNameKey(const Selection& s = Current());
  static std::string GoAppStore(const Selection& s = Current());
  static std::string PrivacyServiceUrl(const Selection& s = Current());
  static std::string PrivacyPolicyUrl(const Selection& s = Current());

  static bool GetIsTestServer(const Selection& s = Current());
  static int GetHotFixdType();
};

}  // namespace bingo::data
