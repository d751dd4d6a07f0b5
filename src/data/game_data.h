#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace bingo::data {

// The player data: one property per value, each with its fixed key, storage form and default.
// Every access reads or writes the store; nothing is cached. The auth token and the deposit card
// details live in the encrypted store, everything else in the plain one.
class GameData {
 public:
  static std::int64_t PassdayTime();
  static void SetPassdayTime(std::int64_t v);
  static int LoginDays();
  static void SetLoginDays(int v);
  static std::int64_t CreateTime();
  static void SetCreateTime(std::int64_t v);
  static std::string Country();
  static void SetCountry(std::string_view v);
  static std::string ContryCode();
  static void SetContryCode(std::string_view v);
  static int VersionCode();
  static void SetVersionCode(int v);
  static int IgnoreVersion();
  static void SetIgnoreVersion(int v);
  static bool Sound();
  static void SetSound(bool v);
  // Called after every SetSound, so the music's mute follows the setting at once.
  static void SetSoundListener(std::function<void()> listener);
  static bool SFX();
  static void SetSFX(bool v);
  static bool Vibration();
  static void SetVibration(bool v);
  static std::string PlayerAuth();
  static void SetPlayerAuth(std::string_view v);
  static std::string UserID();
  static void SetUserID(std::string_view v);
  static std::string Organic();
  static void SetOrganic(std::string_view v);
  static std::string MediaSource();
  static void SetMediaSource(std::string_view v);
  static std::string AttributionID();
  static void SetAttributionID(std::string_view v);
  static std::string InviteCode();
  static void SetInviteCode(std::string_view v);
  static int ServerLoginDays();
  static void SetServerLoginDays(int v);
  static bool PushLimit();
  static void SetPushLimit(bool v);
  static int PushNumber();
  static void SetPushNumber(int v);
  static std::string DepositCardDetails();
  static void SetDepositCardDetails(std::string_view v);
  static bool DepositYearOld();
  static void SetDepositYearOld(bool v);
  static int TutorialStep();
  static void SetTutorialStep(int v);
  static std::string Analytics();
  static void SetAnalytics(std::string_view v);
  // The two daily values run the day check before they are read.
  static int DailyGameCount();
  static void SetDailyGameCount(int v);
  static int DailyBestValueClose();
  static void SetDailyBestValueClose(int v);
  static std::string BingoGameCache();
  static void SetBingoGameCache(std::string_view v);
  static int BingoSkillGuide();
  static void SetBingoSkillGuide(int v);
  static std::string Serverip();
  static void SetServerip(std::string_view v);
  static int ServerType();
  static void SetServerType(int v);
  static int HotfixType();
  static void SetHotfixType(int v);

  // The day check: once past the stored day change, count one more login day and move the day
  // change to the next local midnight.
  static void CheckPassDay();
};

}  // namespace bingo::data
