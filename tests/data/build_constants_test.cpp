#include <gmock/gmock.h>

#include "data/const_string.h"
#include "data/constants_tool.h"
#include "data/game_data.h"
#include "foundation/time_tool.h"
#include "tests/data/player_data_fixture.h"
#include "foundation/language_text.h"

namespace bingo::data::testing {
namespace {

using S = ConstantsTool::Selection;

// A release build gets the release values whatever the server number. In a debug build, 1 picks
// the test values and 2 the release values, while 3 and -1 give empty texts and still count as a
// test server.
TEST(ConstantsToolTest, ServerDependentValuesFollowBuildAndChoice) {
  struct Case {
    Edition edition;
    bool debug;
    int server;
    const char* url;
    const char* chargeKey;
    const char* supportUrl;
    bool testServer;
  } cases[] = {
      {Edition::GP, false, -1, settings::GP_SERVER_URL_RELEASE, settings::GP_CHARGE_APP_KEY_RELEASE,
       settings::SUPPORT_URL_RELEASE, false},
      {Edition::GP, false, 1, settings::GP_SERVER_URL_RELEASE, settings::GP_CHARGE_APP_KEY_RELEASE,
       settings::SUPPORT_URL_RELEASE, false},
      {Edition::SM, false, 3, settings::SM_SERVER_URL_RELEASE, settings::SM_CHARGE_APP_KEY_RELEASE,
       settings::SUPPORT_URL_RELEASE, false},
      {Edition::GP, true, 1, settings::GP_SERVER_URL_TEST, settings::GP_CHARGE_APP_KEY_TEST,
       settings::SUPPORT_URL_TEST, true},
      {Edition::GP, true, 2, settings::GP_SERVER_URL_RELEASE, settings::GP_CHARGE_APP_KEY_RELEASE,
       settings::SUPPORT_URL_RELEASE, false},
      {Edition::SM, true, 1, settings::SM_SERVER_URL_TEST, settings::SM_CHARGE_APP_KEY_TEST,
       settings::SUPPORT_URL_TEST, true},
      {Edition::SM, true, 2, settings::SM_SERVER_URL_RELEASE, settings::SM_CHARGE_APP_KEY_RELEASE,
       settings::SUPPORT_URL_RELEASE, false},
      {Edition::GP, true, 3, "", "", "", true},   // the backup server: nothing to talk to
      {Edition::SM, true, -1, "", "", "", true},  // no choice yet
  };
  for (const auto& c : cases) {
    S s{c.edition, c.debug, c.server};
    // Names the failing row in the output, for example "0 release -1" if the edition's number is
    // 0.
    SCOPED_TRACE(std::to_string(static_cast<int>(c.edition)) + (c.debug ? " debug " : " release ") +
                 std::to_string(c.server));
    EXPECT_EQ(ConstantsTool::ServerURL(s), c.url);
    EXPECT_EQ(ConstantsTool::GetChargeCenterAppKey(s), c.chargeKey);
    EXPECT_EQ(ConstantsTool::GetSupportCenterURL(s), c.supportUrl);
    // The key itself is not compared: it must be empty exactly when the support address is.
    EXPECT_EQ(ConstantsTool::GetSupportCenterAppKey(s).empty(), std::string(c.supportUrl).empty());
    EXPECT_EQ(ConstantsTool::GetIsTestServer(s), c.testServer);
    // Edition values do not depend on the server.
    EXPECT_EQ(ConstantsTool::ServerKey(s),
              c.edition == Edition::SM ? settings::SM_SERVER_KEY : settings::GP_SERVER_KEY);
    EXPECT_EQ(ConstantsTool::GetPackageNameKey(s),
              c.edition == Edition::SM ? "bingo_android_sm_" : "bingo_android_");
    // This id follows the debug flag alone, not the edition or the server.
    EXPECT_EQ(ConstantsTool::GetEventAnalyticsId(s),
              c.debug ? settings::EVENT_ANALYTICS_ID_DEBUG : settings::EVENT_ANALYTICS_ID_RELEASE);
  }
}

// Checks lengths and fixed parts, so a key that lost a character fails, but a different key of the
// same length passes.
TEST(ConstantsToolTest, SettingsHaveTheirForms) {
  for (Edition e : {Edition::GP, Edition::SM}) {
    S s{e, false, 2};
    EXPECT_EQ(ConstantsTool::ServerKey(s).size(), 32u);
    EXPECT_EQ(ConstantsTool::GenaralAppKey(s).size(), 16u);
    EXPECT_EQ(ConstantsTool::GenaralSecretKey(s).size(), 32u);
    EXPECT_EQ(ConstantsTool::GetChargeCenterAppSecret(s).size(), 32u);
    EXPECT_EQ(ConstantsTool::CrashReportAppId(s).size(), 10u);
    EXPECT_EQ(ConstantsTool::AttributionDevKey(s).size(), 22u);
    EXPECT_EQ(ConstantsTool::PushAppKey(s).size(), 36u);
    EXPECT_THAT(ConstantsTool::GoAppStore(s), ::testing::HasSubstr("{0}"));
    EXPECT_EQ(ConstantsTool::GeneralBaseUrl(s).rfind("https://", 0), 0u);
  }
  EXPECT_EQ(std::string(ConstantsTool::AppleID()).size(), 10u);
}

// GameData reads and writes through the bound stores, so these tests need the fixture's temporary
// ones.
class BuildConstants : public PlayerDataTest {};

TEST_F(BuildConstants, VersionCodeAndTheBuildsOwnChoice) {
  // The higher of the build's own code and the stored one wins: nothing stored gives 48, 45 still
  // gives 48, and 52 gives 52.
  EXPECT_EQ(ConstantsTool::GetVersionCode(), "48");
  GameData::SetVersionCode(45);
  EXPECT_EQ(ConstantsTool::GetVersionCode(), "48");
  GameData::SetVersionCode(52);
  EXPECT_EQ(ConstantsTool::GetVersionCode(), "52");
  EXPECT_EQ(ConstantsTool::GetVersion(), "1.1.2");

  GameData::SetServerType(1);
  GameData::SetHotfixType(2);
  // The flag is fixed when compiling, so one run tests one branch. Outside a template the other
  // branch must still compile.
  if constexpr (ConstantsTool::IsDebuger) {
    EXPECT_TRUE(ConstantsTool::GetIsTestServer());
    EXPECT_EQ(ConstantsTool::GetHotFixdType(), 2);
  } else {
    // A release build ignores the stored choices.
    EXPECT_FALSE(ConstantsTool::GetIsTestServer());
    EXPECT_EQ(ConstantsTool::GetHotFixdType(), 3);
  }
  EXPECT_EQ(ConstantsTool::Current().edition, ConstantsTool::IsSamSung ? Edition::SM : Edition::GP);
}

TEST(ConstStringTest, GetStringAsksTheInstalledLookup) {
  EXPECT_EQ(ConstString::GetString("time_now"), "time_now");  // before the scripts start
  foundation::setLanguageLookup([](std::string_view id) {
    return id == "time_now" ? std::string("just now") : std::string(id);
  });
  EXPECT_EQ(ConstString::GetString("time_now"), "just now");
  EXPECT_EQ(ConstString::GetString("unknown"), "unknown");
  // The formatting below finds its texts the same way.
  EXPECT_EQ(foundation::TimeTool::FormatTime(5), "just now");
  foundation::setLanguageLookup(nullptr);
  EXPECT_EQ(ConstString::GetString("time_now"), "time_now");
  EXPECT_EQ(std::string(ConstString::str_gamedata_time_create), "str_gamedata_create_time");
}

}  // namespace
}  // namespace bingo::data::testing
