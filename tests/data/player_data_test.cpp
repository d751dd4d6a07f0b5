#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "data/const_string.h"
#include "data/constants_tool.h"
#include "data/game_data.h"
#include "data/language_tool.h"
#include "engine/world.h"
#include "foundation/game_tool.h"
#include "foundation/language_text.h"
#include "foundation/time_tool.h"
#include "tests/data/player_data_fixture.h"
#include "tests/support/recording_script_layer.h"

namespace bingo::data::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class PlayerData : public PlayerDataTest {};

TEST_F(PlayerData, AFreshInstallReadsTheDefaults) {
  // -1 means that no choice was stored, which differs from the 0 that other numbers start with.
  EXPECT_EQ(GameData::ServerType(), -1);
  EXPECT_EQ(GameData::HotfixType(), -1);
  EXPECT_EQ(GameData::UserID(), "0");
  EXPECT_TRUE(GameData::Sound());
  EXPECT_TRUE(GameData::SFX());
  EXPECT_TRUE(GameData::Vibration());
  EXPECT_TRUE(GameData::DepositYearOld());
  EXPECT_FALSE(GameData::PushLimit());
  EXPECT_EQ(GameData::Country(), "US");
  EXPECT_EQ(GameData::ContryCode(), "1");
  EXPECT_EQ(GameData::PassdayTime(), 0);
  EXPECT_EQ(GameData::CreateTime(), 0);
  EXPECT_EQ(GameData::PlayerAuth(), "");
  EXPECT_EQ(GameData::BingoGameCache(), "");
  EXPECT_EQ(GameData::VersionCode(), 0);
}

TEST_F(PlayerData, StorageFormsAndKeys) {
  GameData::SetSound(false);
  // The odd default -5 tells a stored 0 from a missing key.
  EXPECT_EQ(plain.getInt("str_gamedata_sound", -5), 0);
  plain.setInt("str_gamedata_sfx", 2);  // only 1 is on
  EXPECT_FALSE(GameData::SFX());
  // Milliseconds since 1970 do not fit a 32-bit int, so the time is stored as decimal text.
  GameData::SetCreateTime(1714566600123LL);
  EXPECT_EQ(plain.getString("str_gamedata_create_time"), "1714566600123");
  EXPECT_EQ(GameData::CreateTime(), 1714566600123LL);
  GameData::SetCountry("");
  EXPECT_EQ(GameData::Country(), "US");  // an empty text reads as the default too
  GameData::SetUserID("77");
  EXPECT_EQ(GameData::UserID(), "77");

  // The auth token and the card details are kept encrypted, never in the plain store.
  GameData::SetPlayerAuth("token-abc");
  GameData::SetDepositCardDetails("4111-xxxx");
  EXPECT_EQ(GameData::PlayerAuth(), "token-abc");
  EXPECT_EQ(GameData::DepositCardDetails(), "4111-xxxx");
  EXPECT_FALSE(plain.hasKey("str_gamedata_auth"));
  EXPECT_TRUE(secure.hasKey("str_gamedata_auth"));

  LocalDataTool tool = LocalDataTool::Plain();
  tool.SetBool("k", true);
  // LocalDataTool adds the type's name to the key, so "k" can hold a bool and an int array side by
  // side.
  EXPECT_EQ(plain.getString("kBool"), "True");
  EXPECT_TRUE(tool.GetBool("k"));
  plain.setString("yBool", "yes");
  EXPECT_FALSE(tool.GetBool("y"));
  // Case and outer spaces do not matter when a bool is read, but a word such as "yes" reads as
  // false.
  plain.setString("zBool", " TRUE ");
  EXPECT_TRUE(tool.GetBool("z"));
  EXPECT_FALSE(tool.GetBool("absent"));

  tool.SetIntArray("k", {5, 7});
  // Each element has its own key ending in its index, and the key without an index holds the
  // count.
  EXPECT_EQ(plain.getInt("kIntArray0"), 5);
  EXPECT_EQ(plain.getInt("kIntArray1"), 7);
  EXPECT_EQ(plain.getInt("kIntArray"), 2);
  EXPECT_EQ(tool.GetIntArray("k"), (std::vector<int>{5, 7}));
  tool.SetStringArray("s", {"a", "b", "c"});
  EXPECT_EQ(tool.GetStringArray("s"), (std::vector<std::string>{"a", "b", "c"}));
  tool.SetFloatArray("f", {0.5f});
  EXPECT_EQ(tool.GetFloatArray("f"), (std::vector<float>{0.5f}));
  plain.setInt("gIntArray", 3);  // elements missing: they read 0
  plain.setInt("gIntArray1", 9);
  EXPECT_EQ(tool.GetIntArray("g"), (std::vector<int>{0, 9, 0}));
  plain.setInt("hIntArray", 2000000000);  // a damaged count reads as empty, at once
  EXPECT_TRUE(tool.GetIntArray("h").empty());
  tool.SetVector3("v", 1, 2, 3);
  EXPECT_EQ(plain.getFloat("vVector3Y"), 2.0f);
  // A missing quaternion reads as four zeros, not as the identity rotation.
  EXPECT_EQ(tool.GetQuaternion("q"), (std::array<float, 4>{0, 0, 0, 0}));
}

TEST_F(PlayerData, AStoredValueThatDoesNotParseReadsAsTheDefault) {
  plain.setString("str_gamedata_passday_time", "not a number");
  // The key exists but holds another type; the reader must give 0 here just as for text that is no
  // number.
  plain.setInt("str_gamedata_create_time", 12);  // an int where text is expected
  EXPECT_EQ(GameData::PassdayTime(), 0);
  EXPECT_EQ(GameData::CreateTime(), 0);
  auto log = foundation::LogOutput::captured();
  ASSERT_FALSE(log.empty());
  // PassdayTime() was read first, so its message is the first in the log captured since the
  // fixture was built.
  EXPECT_THAT(log.front(), HasSubstr("str_gamedata_passday_time is not a whole number"));
  GameData::CheckPassDay();  // and the day check still runs over it
  EXPECT_GT(GameData::PassdayTime(), 0);
}

TEST_F(PlayerData, TheDayCheckSurvivesTheExtremesOfADamagedStore) {
  plain.setString("str_gamedata_passday_time", "-9223372036854775808");
  plain.setInt("str_gamedata_login_days", std::numeric_limits<int>::max());
  GameData::CheckPassDay();
  EXPECT_GT(GameData::PassdayTime(), 0);
  EXPECT_EQ(GameData::LoginDays(), std::numeric_limits<int>::max());
  plain.setString("str_gamedata_passday_time", "9223372036854775807");  // a day change never reached
  GameData::CheckPassDay();
  EXPECT_EQ(GameData::PassdayTime(), std::numeric_limits<std::int64_t>::max());
}

// Fixes the time zone and the clock so that a local day begins at a known moment. Both belong to
// the whole process and are restored afterwards.
class DayCheck : public PlayerData {
 protected:
  DayCheck() {
    const char* tz = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer from getenv. An unset TZ stays distinct
    // from an empty one, so the destructor knows whether to set or remove it.
    savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
    // In this POSIX form a plus sign means west: local time is UTC minus five hours. tzset() makes
    // the C library read the change.
    setenv("TZ", "UTC+5", 1);  // five hours west of UTC
    tzset();
  }
  ~DayCheck() override {
    foundation::TimeTool::SetClock(nullptr);
    if (savedTz_) {
      setenv("TZ", savedTz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  // Local wall-clock time: seconds of the local day since 1970 plus hours and minutes.
  void At(std::int64_t localDay, int hour, int minute) {
    // Adds the five hours back to get UTC. At(19846, 0, 1) gives 19846 * 86400 + 60 + 18000, which
    // is 05:01 UTC on that day.
    std::int64_t utc = localDay * 86400 + hour * 3600 + minute * 60 + 5 * 3600;
    foundation::TimeTool::SetClock(
        [utc] { return std::chrono::system_clock::time_point(std::chrono::seconds(utc)); });
  }
  std::optional<std::string> savedTz_;
};

TEST_F(DayCheck, CountsEachLocalDayOnce) {
  const std::int64_t day = 19845;
  At(day, 9, 0);
  GameData::CheckPassDay();
  EXPECT_EQ(GameData::LoginDays(), 1);
  // The stored mark counts local seconds, without the zone's five hours: for day 19845 it is 19846
  // * 86400 = 1714694400.
  EXPECT_EQ(GameData::PassdayTime(), (day + 1) * 86400);  // the next local midnight
  // One minute before the mark is still the same day, so the count stays at 1.
  At(day, 23, 59);
  GameData::CheckPassDay();
  EXPECT_EQ(GameData::LoginDays(), 1);
  At(day + 1, 0, 1);  // just past local midnight (05:01 UTC)
  GameData::CheckPassDay();
  EXPECT_EQ(GameData::LoginDays(), 2);
  At(day + 9, 12, 0);                        // many days later: one more, not eight
  EXPECT_EQ(GameData::DailyGameCount(), 0);  // reading a daily value runs the check
  EXPECT_EQ(GameData::LoginDays(), 3);
  EXPECT_EQ(GameData::PassdayTime(), (day + 10) * 86400);
}

// Stands in for a text widget: a component on the same object as LanguageTool, whose first text
// serves as the id.
class FakeText final : public engine::Component, public LocalizableText {
 public:
  std::string Text() const override { return text; }
  void SetText(const std::string& t) override { text = t; }
  std::string text = "Share";
};

TEST_F(PlayerData, LanguageToolShowsTheTextOfItsId) {
  engine::World world;
  engine::SceneObject* label = world.createObject("label");
  auto* text = label->addComponent<FakeText>();
  auto* tool = label->addComponent<LanguageTool>();
  EXPECT_EQ(tool->StrId(), "Share");
  EXPECT_EQ(text->text, "Share");  // scripts not running: the id itself
  foundation::setLanguageLookup([](std::string_view id) {
    return id == "Share" ? std::string("Teilen") : std::string(id);
  });
  tool->setEnabled(false);
  tool->setEnabled(true);
  EXPECT_EQ(text->text, "Teilen");
  foundation::setLanguageLookup(nullptr);
}

}  // namespace
}  // namespace bingo::data::testing
