#pragma once

namespace bingo::services {

// The support chat: its start with the player's data, and its conversation screen.
class SupportChatService {
 public:
  virtual ~SupportChatService() = default;
  virtual void SupportChatBeginInit() = 0;
  virtual void ShowFAQSections() = 0;

  static SupportChatService& Current();
  static void SetCurrent(SupportChatService* service);
};

}  // namespace bingo::services
