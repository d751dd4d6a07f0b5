/*
 * Turns each player value into a read or write of one fixed key in a persistent store, so a
 * setter's effect is seen by the next getter without any load or save step here. On/off values
 * pass through a shared pair of helpers that keep them as the integers 1 and 0, and two texts
 * whose default must hold even for an empty entry pass through another. The one thing kept in
 * memory is the sound listener, which runs after the sound flag is written. The day check links
 * the stored day change with the login-day count, and the daily getters run it before they read.
 */
#include "data/game_data.h"

#include <limits>

#include "data/const_string.h"
#include "data/local_data_tool.h"
#include "foundation/time_tool.h"

namespace bingo::data {

namespace {

using CS = ConstString;

// The handle is asked for anew on each access, so no accessor keeps one from before a later Bind.
LocalDataTool plain() {
  return LocalDataTool::Plain();
}
// Only a stored 1 counts as on: 0, 2 or -1 all read as false. dft is the integer used when the key
// is absent, so 1 makes a setting start on and 0 makes it start off.
bool isOn(const char* key, int dft) {
  return plain().GetInt(key, dft) == 1;
}
void setOn(const char* key, bool v) {
  plain().SetInt(key, v ? 1 : 0);
}
// The listener sits in a function-local static, so it is built on first use and is ready even for
// a call made during static initialisation. Returning a reference lets the setter replace it in
// place.
std::function<void()>& soundListener() {
  static std::function<void()> listener;
  return listener;
}
// The default covers two cases: a missing key, and a key that holds an empty text. With "US" as
// dft, an absent entry and a stored "" both give "US", while "DE" comes back unchanged.
std::string nonEmpty(const char* key, const char* dft) {
  std::string v = plain().GetString(key, dft);
  return v.empty() ? dft : v;
}

}  // namespace

// Reads 0 when nothing is stored, which lies before any present-day timestamp, so the first day
// check on a fresh store counts a login day.
std::int64_t GameData::PassdayTime() {
  return plain().GetLong(CS::str_gamedata_time_passday);
}
void GameData::SetPassdayTime(std::int64_t v) {
  plain().SetLong(CS::str_gamedata_time_passday, v);
}
int GameData::LoginDays() {
  return plain().GetInt(CS::str_gamedata_login_days, 0);
}
void GameData::SetLoginDays(int v) {
  plain().SetInt(CS::str_gamedata_login_days, v);
}
std::int64_t GameData::CreateTime() {
  return plain().GetLong(CS::str_gamedata_time_create);
}
void GameData::SetCreateTime(std::int64_t v) {
  plain().SetLong(CS::str_gamedata_time_create, v);
}
std::string GameData::Country() {
  return nonEmpty(CS::str_gamedata_country, "US");
}
// An empty v is written as it is; the getter then answers with its default, so storing "" works as
// a reset.
void GameData::SetCountry(std::string_view v) {
  plain().SetString(CS::str_gamedata_country, v);
}
std::string GameData::ContryCode() {
  return nonEmpty(CS::str_gamedata_country_code, "1");
}
void GameData::SetContryCode(std::string_view v) {
  plain().SetString(CS::str_gamedata_country_code, v);
}
int GameData::VersionCode() {
  return plain().GetInt(CS::str_gamedata_version_code, 0);
}
void GameData::SetVersionCode(int v) {
  plain().SetInt(CS::str_gamedata_version_code, v);
}
int GameData::IgnoreVersion() {
  return plain().GetInt(CS::str_gamedata_ignore_version, 0);
}
void GameData::SetIgnoreVersion(int v) {
  plain().SetInt(CS::str_gamedata_ignore_version, v);
}
bool GameData::Sound() {
  return isOn(CS::str_gamedata_sound, 1);
}
// The flag is stored before the listener runs, so a listener that calls Sound() sees the new
// value. It runs inside this call, even when v equals the old setting.
void GameData::SetSound(bool v) {
  setOn(CS::str_gamedata_sound, v);
  if (soundListener()) soundListener()();
}
// There is one slot: a new listener replaces the previous one, and an empty function turns
// notification off. Whatever the listener captures must stay valid until it is replaced, since the
// slot lives as long as the process.
void GameData::SetSoundListener(std::function<void()> listener) {
  soundListener() = std::move(listener);
}
bool GameData::SFX() {
  return isOn(CS::str_gamedata_sfx, 1);
}
void GameData::SetSFX(bool v) {
  setOn(CS::str_gamedata_sfx, v);
}
bool GameData::Vibration() {
  return isOn(CS::str_gamedata_vibration, 1);
}
void GameData::SetVibration(bool v) {
  setOn(CS::str_gamedata_vibration, v);
}
// Getter and setter must use the same store: a token written through Secure() is not looked up in
// the plain one. An empty result means no token is stored.
std::string GameData::PlayerAuth() {
  return LocalDataTool::Secure().GetString(CS::str_gamedata_auth, "");
}
void GameData::SetPlayerAuth(std::string_view v) {
  LocalDataTool::Secure().SetString(CS::str_gamedata_auth, v);
}
// With no entry the answer is "0", not an empty text, so a test for a missing user has to compare
// with "0". This read does not go through nonEmpty.
std::string GameData::UserID() {
  return plain().GetString(CS::str_gamedata_user_id, "0");
}
void GameData::SetUserID(std::string_view v) {
  plain().SetString(CS::str_gamedata_user_id, v);
}
std::string GameData::Organic() {
  return plain().GetString(CS::str_gamedata_organic, "");
}
void GameData::SetOrganic(std::string_view v) {
  plain().SetString(CS::str_gamedata_organic, v);
}
std::string GameData::MediaSource() {
  return plain().GetString(CS::str_gamedata_media_source, "");
}
void GameData::SetMediaSource(std::string_view v) {
  plain().SetString(CS::str_gamedata_media_source, v);
}
std::string GameData::AttributionID() {
  return plain().GetString(CS::str_gamedata_apps_flyer_id, "");
}
void GameData::SetAttributionID(std::string_view v) {
  plain().SetString(CS::str_gamedata_apps_flyer_id, v);
}
std::string GameData::InviteCode() {
  return plain().GetString(CS::str_gamedata_invite_code, "");
}
void GameData::SetInviteCode(std::string_view v) {
  plain().SetString(CS::str_gamedata_invite_code, v);
}
int GameData::ServerLoginDays() {
  return plain().GetInt(CS::str_gamedata_server_login_days, 0);
}
void GameData::SetServerLoginDays(int v) {
  plain().SetInt(CS::str_gamedata_server_login_days, v);
}
// Unlike the sound, effects and vibration flags, this one is off until it is set.
bool GameData::PushLimit() {
  return isOn(CS::str_gamedata_push, 0);
}
void GameData::SetPushLimit(bool v) {
  setOn(CS::str_gamedata_push, v);
}
int GameData::PushNumber() {
  return plain().GetInt(CS::str_gamedata_push_number, 0);
}
void GameData::SetPushNumber(int v) {
  plain().SetInt(CS::str_gamedata_push_number, v);
}
std::string GameData::DepositCardDetails() {
  return LocalDataTool::Secure().GetString(CS::str_gamedata_deposit, "");
}
void GameData::SetDepositCardDetails(std::string_view v) {
  LocalDataTool::Secure().SetString(CS::str_gamedata_deposit, v);
}
// Reads true until a 0 has been stored, so true alone does not show that a value was ever set.
bool GameData::DepositYearOld() {
  return isOn(CS::str_gamedata_deposit_18old, 1);
}
void GameData::SetDepositYearOld(bool v) {
  setOn(CS::str_gamedata_deposit_18old, v);
}
int GameData::TutorialStep() {
  return plain().GetInt(CS::str_gamedata_tutorial_step, 0);
}
void GameData::SetTutorialStep(int v) {
  plain().SetInt(CS::str_gamedata_tutorial_step, v);
}
std::string GameData::Analytics() {
  return plain().GetString(CS::str_gamedata_analytics, "");
}
void GameData::SetAnalytics(std::string_view v) {
  plain().SetString(CS::str_gamedata_analytics, v);
}
// This getter can write: when the day change has passed, the check updates the stored day change
// and the login days before the count is read.
int GameData::DailyGameCount() {
  CheckPassDay();
  return plain().GetInt(CS::str_gamedata_daily_bingo_game_count, 0);
}
void GameData::SetDailyGameCount(int v) {
  plain().SetInt(CS::str_gamedata_daily_bingo_game_count, v);
}
int GameData::DailyBestValueClose() {
  CheckPassDay();
  return plain().GetInt(CS::str_gamedata_daily_best_value_close, 0);
}
void GameData::SetDailyBestValueClose(int v) {
  plain().SetInt(CS::str_gamedata_daily_best_value_close, v);
}
std::string GameData::BingoGameCache() {
  return plain().GetString(CS::str_gamedata_bingo_game_cache, "");
}
void GameData::SetBingoGameCache(std::string_view v) {
  plain().SetString(CS::str_gamedata_bingo_game_cache, v);
}
int GameData::BingoSkillGuide() {
  return plain().GetInt(CS::int_gamedata_skill_guide, 0);
}
void GameData::SetBingoSkillGuide(int v) {
  plain().SetInt(CS::int_gamedata_skill_guide, v);
}
std::string GameData::Serverip() {
  return plain().GetString(CS::str_gamedata_server_ip, "");
}
void GameData::SetServerip(std::string_view v) {
  plain().SetString(CS::str_gamedata_server_ip, v);
}
// -1 stands for no stored choice, which keeps it apart from the real server types, numbered from
// 1.
int GameData::ServerType() {
  return plain().GetInt(CS::int_gamedata_server_type, -1);
}
void GameData::SetServerType(int v) {
  plain().SetInt(CS::int_gamedata_server_type, v);
}
int GameData::HotfixType() {
  return plain().GetInt(CS::int_gamedata_hotfix_type, -1);
}
void GameData::SetHotfixType(int v) {
  plain().SetInt(CS::int_gamedata_hotfix_type, v);
}

// Calling this repeatedly is harmless: the first call past the change moves it beyond now, so
// later calls that day do nothing. For example, with 0 stored, now at 1700000000 and a day start
// of 1699920000, the change becomes 1700006400 and the login days rise by one. An absence of
// several days still adds just one, because the new change is worked out from now and not from the
// old value.
void GameData::CheckPassDay() {
  std::int64_t now = foundation::TimeTool::GetTimestamp();
  // Compared, not subtracted: a damaged store may hold any 64-bit day change.
  if (now > PassdayTime()) {
    SetPassdayTime(foundation::TimeTool::GetDayStartStamp(now) + 86400);
    const int days = LoginDays();
    // The count stays at the largest int instead of overflowing, which would be undefined
    // behaviour for a signed value.
    SetLoginDays(days == std::numeric_limits<int>::max() ? days : days + 1);
  }
}

}  // namespace bingo::data
