#pragma once

#include <string>
#include <string_view>

namespace bingo::services {

// Sharing a text to a messenger, by SMS or through the system's share sheet, and the clipboard.
class ShareService {
 public:
  virtual ~ShareService() = default;
  virtual void ShareToWhatsApp(std::string_view content) = 0;
  virtual void ShareToMessage(std::string_view content) = 0;
  virtual void ShareToDefault(std::string_view content, std::string_view chooserTitle) = 0;
  virtual void SetPasteBoardText(std::string_view content) = 0;

  static ShareService& Current();
  static void SetCurrent(ShareService* service);
};

}  // namespace bingo::services
