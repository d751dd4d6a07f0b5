/*
 * Gives compiled code named constants for text ids, so a misspelt id stops the build instead of
 * going wrong at run time. The struct holds no data per object: its members are compile-time
 * pointers to string literals, which live as long as the program and are neither copied nor freed.
 * Static constexpr members are implicitly inline, so many source files can include the header
 * without a separate definition. The values are ids to look up, not words to put on screen.
 */
#pragma once

namespace bingo::data {

// Ids of the scripts' language table that compiled code names; each constant is spelled as its
// value. The table itself, with the rest of its ids and every text, comes with the scripts.
struct LocalStringID {
  // The literal is what a lookup sees, so changing it asks for another id, while renaming the
  // constant alone touches just its C++ users. Comparing two of these with == compares addresses;
  // wrap one in std::string_view to compare the text.
  static constexpr const char* sign_in = "sign_in";
  static constexpr const char* contact_us = "contact_us";
  static constexpr const char* deposit_now = "deposit_now";
  // The numbers have gaps: 1, then 1100 to 1111, 1200, 1301, 1302 and 2000. A number between them
  // has no constant here.
  static constexpr const char* http_code_1 = "http_code_1";
  static constexpr const char* http_code_1100 = "http_code_1100";
  static constexpr const char* http_code_1101 = "http_code_1101";
  static constexpr const char* http_code_1102 = "http_code_1102";
  static constexpr const char* http_code_1103 = "http_code_1103";
  static constexpr const char* http_code_1104 = "http_code_1104";
  static constexpr const char* http_code_1105 = "http_code_1105";
  static constexpr const char* http_code_1106 = "http_code_1106";
  static constexpr const char* http_code_1107 = "http_code_1107";
  static constexpr const char* http_code_1108 = "http_code_1108";
  static constexpr const char* http_code_1109 = "http_code_1109";
  static constexpr const char* http_code_1110 = "http_code_1110";
  static constexpr const char* http_code_1111 = "http_code_1111";
  static constexpr const char* http_code_1200 = "http_code_1200";
  static constexpr const char* http_code_1301 = "http_code_1301";
  static constexpr const char* http_code_1302 = "http_code_1302";
  static constexpr const char* http_code_2000 = "http_code_2000";
  // Steps count from 1 to 19 without padding, so a zero-based index i belongs to step i + 1, and
  // sorting by text puts guide_step_10 before guide_step_2.
  static constexpr const char* guide_step_1 = "guide_step_1";
  static constexpr const char* guide_step_2 = "guide_step_2";
  static constexpr const char* guide_step_3 = "guide_step_3";
  static constexpr const char* guide_step_4 = "guide_step_4";
  static constexpr const char* guide_step_5 = "guide_step_5";
  static constexpr const char* guide_step_6 = "guide_step_6";
  static constexpr const char* guide_step_7 = "guide_step_7";
  static constexpr const char* guide_step_8 = "guide_step_8";
  static constexpr const char* guide_step_9 = "guide_step_9";
  static constexpr const char* guide_step_10 = "guide_step_10";
  static constexpr const char* guide_step_11 = "guide_step_11";
  static constexpr const char* guide_step_12 = "guide_step_12";
  static constexpr const char* guide_step_13 = "guide_step_13";
  static constexpr const char* guide_step_14 = "guide_step_14";
  static constexpr const char* guide_step_15 = "guide_step_15";
  static constexpr const char* guide_step_16 = "guide_step_16";
  static constexpr const char* guide_step_17 = "guide_step_17";
  static constexpr const char* guide_step_18 = "guide_step_18";
  static constexpr const char* guide_step_19 = "guide_step_19";
  // Ranks count from 0 to 12, thirteen ids, so a zero-based index is used as it is, unlike the
  // guide steps.
  static constexpr const char* rank_0 = "rank_0";
  static constexpr const char* rank_1 = "rank_1";
  static constexpr const char* rank_2 = "rank_2";
  static constexpr const char* rank_3 = "rank_3";
  static constexpr const char* rank_4 = "rank_4";
  static constexpr const char* rank_5 = "rank_5";
  static constexpr const char* rank_6 = "rank_6";
  static constexpr const char* rank_7 = "rank_7";
  static constexpr const char* rank_8 = "rank_8";
  static constexpr const char* rank_9 = "rank_9";
  static constexpr const char* rank_10 = "rank_10";
  static constexpr const char* rank_11 = "rank_11";
  static constexpr const char* rank_12 = "rank_12";
  static constexpr const char* key_balance_stream_0 = "key_balance_stream_0";
  static constexpr const char* key_task_desc = "key_task_desc";
  static constexpr const char* key_faq_q_account = "key_faq_q_account";
  static constexpr const char* privilege_rules = "privilege_rules";
  static constexpr const char* maze_help_1 = "maze_help_1";
  static constexpr const char* key_bingo_slots = "key_bingo_slots";
  static constexpr const char* key_bingo_slots_des2 = "key_bingo_slots_des2";
  static constexpr const char* key_kyc_title = "key_kyc_title";
  static constexpr const char* key_guide_called_number = "key_guide_called_number";
  static constexpr const char* push_request_title = "push_request_title";
  // These two carry a key_ prefix that the other http_code ids lack: joining "http_code_" and 9997
  // gives a different string from this one.
  static constexpr const char* key_http_code_9997 = "key_http_code_9997";
  static constexpr const char* key_http_code_9998 = "key_http_code_9998";
  // The capital letter is part of the id; "share" would be another string.
  static constexpr const char* Share = "Share";
  static constexpr const char* Choose = "Choose";
  static constexpr const char* confirm = "confirm";
  static constexpr const char* cancel = "cancel";
  static constexpr const char* dialog_des_timesup = "dialog_des_timesup";
  static constexpr const char* dialog_title_timesup = "dialog_title_timesup";
  // The minute and hour ids are singular but the day id is plural, so one naming pattern can't
  // produce all three.
  static constexpr const char* time_now = "time_now";
  static constexpr const char* minute_ago = "minute_ago";
  static constexpr const char* hour_ago = "hour_ago";
  static constexpr const char* days_ago = "days_ago";
};

}  // namespace bingo::data
