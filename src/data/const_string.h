/*
 * Gathers fixed strings in one place: short pieces of display text, the keys of stored player
 * values, and a forwarder to the language lookup. All members are static, so no object is needed.
 * Changing a display text alters what is shown, but changing a key's value would leave data saved
 * under the old key unfound.
 */
#pragma once

#include <string>
#include <string_view>

namespace bingo::data {

// Text constants, the preference key names of the player data, and language texts by id.
struct ConstString {
  // The trailing blank belongs to the text, so a value can be appended directly: "Version " and
  // "7" give "Version 7".
  static constexpr const char* str_version = "Version ";
  static constexpr const char* str_id = "ID: ";
  static constexpr const char* str_email = "Email: ";
  // These are C strings, not characters, so one side of a + must already be a std::string:
  // std::string("5") + str_persent gives "5%".
  static constexpr const char* str_doller = "$";
  static constexpr const char* str_colon = ":";
  static constexpr const char* str_plus = "+";
  static constexpr const char* str_persent = "%";
  static constexpr const char* str_underline = "_";
  static constexpr const char* str_blank = " ";
  // Compare these by content, for example through std::string_view; == between two plain pointers
  // compares addresses.
  static constexpr const char* str_ABTest_A = "A";
  static constexpr const char* str_ABTest_B = "B";
  static constexpr const char* str_ABTest_X = "X";

  // The stored key is the value, not the constant's name, and here the two differ in word order:
  // time_passday against passday_time. The creation time below differs in the same way.
  static constexpr const char* str_gamedata_time_passday = "str_gamedata_passday_time";
  static constexpr const char* str_gamedata_login_days = "str_gamedata_login_days";
  static constexpr const char* str_gamedata_time_create = "str_gamedata_create_time";
  static constexpr const char* str_gamedata_country = "str_gamedata_country";
  static constexpr const char* str_gamedata_country_code = "str_gamedata_country_code";
  static constexpr const char* str_gamedata_version_code = "str_gamedata_version_code";
  static constexpr const char* str_gamedata_ignore_version = "str_gamedata_ignore_version";
  static constexpr const char* str_gamedata_sound = "str_gamedata_sound";
  static constexpr const char* str_gamedata_sfx = "str_gamedata_sfx";
  static constexpr const char* str_gamedata_vibration = "str_gamedata_vibration";
  static constexpr const char* str_gamedata_auth = "str_gamedata_auth";
  static constexpr const char* str_gamedata_user_id = "str_gamedata_user_id";
  static constexpr const char* str_gamedata_organic = "str_gamedata_organic";
  static constexpr const char* str_gamedata_media_source = "str_gamedata_media_source";
  static constexpr const char* str_gamedata_apps_flyer_id = "str_gamedata_apps_flyer_id";
  static constexpr const char* str_gamedata_invite_code = "str_gamedata_invite_code";
  // A key of its own beside str_gamedata_login_days; mixing up the two compiles without complaint
  // and reads the other value.
  static constexpr const char* str_gamedata_server_login_days = "str_gamedata_server_login_days";
  static constexpr const char* str_gamedata_push = "str_gamedata_push";
  static constexpr const char* str_gamedata_push_number = "str_gamedata_push_number";
  static constexpr const char* str_gamedata_deposit = "str_gamedata_deposit";
  static constexpr const char* str_gamedata_deposit_18old = "str_gamedata_deposit_18old";
  static constexpr const char* str_gamedata_tutorial_step = "str_gamedata_tutorial_step";
  static constexpr const char* str_gamedata_analytics = "str_gamedata_analytics";
  static constexpr const char* str_gamedata_daily_bingo_game_count = "str_gamedata_daily_bingo_game_count";
  static constexpr const char* str_gamedata_daily_best_value_close = "str_gamedata_daily_best_value_close";
  static constexpr const char* str_gamedata_bingo_game_cache = "str_gamedata_bingo_game_cache";
  // The int_ prefix is part of the key's text as well; the constant itself is a string like the
  // others.
  static constexpr const char* int_gamedata_skill_guide = "int_gamedata_skill_guide";
  static constexpr const char* int_gamedata_leak_guide = "int_gamedata_leak_guide";
  static constexpr const char* str_gamedata_server_ip = "str_gamedata_server_ip";
  static constexpr const char* int_gamedata_server_type = "int_gamedata_server_type";
  static constexpr const char* int_gamedata_hotfix_type = "int_gamedata_hotfix_type";
  // Debug builds: the preference (followed by the user id) that makes every daub count as fresh.
  static constexpr const char* debug_daub_key = "gffpz_unbrcg";

  // The language text of an id through the lookup the host installs once the scripts run
  // (their language table); the id itself before that, or when they give no text for it.
  static std::string GetString(std::string_view str);
};

}  // namespace bingo::data
