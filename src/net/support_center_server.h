#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bingo::net {

// The support center's two compliance calls, signed like the payment center's.
class SupportCenterServer {
 public:
  using Callback = std::function<void(const std::string&)>;
  static SupportCenterServer& Instance();

  // The script gets the token, or an empty text on any failure.
  void RequestKycToken(std::string_view userid, std::string_view levelname, Callback luaCallback);
  // The script gets the reply's data record as JSON text (the outer request id inside it), or an
  // empty text for a 200 reply that is not JSON or has no data; nothing on a failed transfer.
  void RequestAgeCheck(std::string_view creditcardnumber, std::string_view creaditcardexpirydate,
                       std::string_view email, std::string_view countrycode, Callback luaCallback);

  // The readers of the two replies (status code, body): the token, empty when there is none;
  // the age check's record as JSON text, empty when the reply has none, nothing for a failure.
  static std::string KycTokenOf(int code, const std::string& body);
  static std::optional<std::string> AgeCheckOf(int code, const std::string& body);
};

}  // namespace bingo::net
