#pragma once

#include "round/bingo_server_game_cfg.h"

namespace bingo::round {

class BingoManager;

// What the guides remember across rounds: the skill types whose guide was shown (bit 2^(type-1))
// and whether the missed-number guide was shown.
class GuideStore {
 public:
  virtual ~GuideStore() = default;
  virtual int SkillGuideMask() = 0;
  virtual void SetSkillGuideMask(int mask) = 0;
  virtual int LeakGuideShown() = 0;
  virtual void SetLeakGuideShown(int shown) = 0;
};

// Kept for the life of the process only (a round without player data).
class MemoryGuideStore final : public GuideStore {
 public:
  int SkillGuideMask() override { return mask_; }
  void SetSkillGuideMask(int mask) override { mask_ = mask; }
  int LeakGuideShown() override { return leak_; }
  void SetLeakGuideShown(int shown) override { leak_ = shown; }

 private:
  int mask_ = 0;
  int leak_ = 0;
};

// The missed-number guide: once per install, at a ball call, it pauses the round and points at
// a called number left undaubed for more than 4 s; it closes by its button or after 7 s.
class LeakGuideUI {
 public:
  static constexpr float timer_max = 7.0f;
  LeakGuideUI(BingoManager& manager, GuideStore& store) : manager_(manager), store_(store) {}

  void InitWidgets();
  void SpawBall();
  // The cell to point at, or -1.
  int GetShowLeakGuideUI();
  void OpenUI(int cell);
  void UpdateUI(float dt);
  void CloseUI();
  void CloseUIAndResumeGame();
  bool IsOpen() const { return isOpen; }

 private:
  void show();
  BingoManager& manager_;
  GuideStore& store_;
  bool is_Initialize = false;
  bool isOpen = false;
  int cell_ = -1;
  float auto_close_timer = 0.0f;
};

// The skill guide: once per skill type, at the third ball call in a row at which the same skill
// waits at level 3 or more unused, it pauses the round to explain it; closes by its button or
// after 7 s. Only for the skill-guide group within their first 20 finished rounds.
class SkillGuideUI {
 public:
  static constexpr float timer_max = 7.0f;
  SkillGuideUI(BingoManager& manager, GuideStore& store, LeakGuideUI& leak)
      : manager_(manager), store_(store), leak_(leak) {}

  void InitWidgets();
  void SpawBall();
  void OpenUI(const BingoSkillCfgItem& cfg);
  void UpdateUI(float dt);
  void CloseUI();
  void CloseUIAndResumeGame();
  bool IsOpen() const { return isOpen; }
  static int GuideBit(int type) { return type >= 1 && type <= 30 ? 1 << (type - 1) : 0; }
  void SetSkillGuideCompleted(int type) {
    store_.SetSkillGuideMask(store_.SkillGuideMask() | GuideBit(type));
  }
  bool CheckSkillGuideCompleted(int type) { return (store_.SkillGuideMask() & GuideBit(type)) != 0; }

 private:
  void show();
  BingoManager& manager_;
  GuideStore& store_;
  LeakGuideUI& leak_;
  bool is_Initialize = false;
  bool isOpen = false;
  BingoSkillCfgItem shown_{};
  float auto_close_timer = 0.0f;
  int int_wait_ball_amount = 0;
  int int_wait_skill_type = 0;
};

}  // namespace bingo::round
