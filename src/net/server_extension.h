#pragma once

#include <nlohmann/json.hpp>

namespace bingo::net {

enum class UpgradeType { None = 0, HotUpgrade = 1, ForceUpgrade = 2, SoftUpgrade = 3 };

// Turns the replies of the two start-up calls into dialogs and the next start-up step.
class ServerExtension {
 public:
  static constexpr const char* UpgradeStr = "upgrade";
  static constexpr const char* URLStr = "url";
  static constexpr const char* CheckURLStr = "check_url";
  static constexpr const char* VersionStr = "version";

  static bool IsExistUpgradeData(const nlohmann::json& data);
  // The upgrade check's "data": maintenance, forced or optional update, or straight on.
  static bool ParseUpgradeData(const nlohmann::json& data);
  // The account check's "data": the login panel for bound accounts, else a guest start.
  static void ParseUsersData(const nlohmann::json& data);
  static void UpgradeCheckFinish();
};

}  // namespace bingo::net
