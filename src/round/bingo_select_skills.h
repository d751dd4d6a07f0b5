#pragma once

#include <vector>

#include "round/bingo_skill_manager.h"

namespace bingo::round {

// The custom-select overlay: counts the free daubs and the time.
struct CustomSelectUI {
  bool open = false;
  int selected = 0;
  int max = 0;
  float fill = 1.0f;
  int seconds = 0;
};

// The memory overlay: offers the numbers, takes the picks, shows the picked numbers.
struct MemorySelectUI {
  static constexpr int kButtons = 6;
  int state = 3;  // 1 picking, 2 daubing, 3 closed
  std::vector<int> offered;
  int total_number_amount = 0;
  int select_number_amount = 0;
  std::vector<int> list_selected_numbers;
  float fill = 1.0f;
  int seconds = 0;
};

// Type 2: daub up to factor open cells freely within use_time seconds.
class CustomSelectNumber final : public BingoSkillBase {
 public:
  using BingoSkillBase::BingoSkillBase;
  void RegistUseEvent() override;
  void UnregistUseEvent() override;
  void DoSkillLogic() override;
  void UpdataSkill_Using() override;
  void AbortUse() override;

 private:
  void ActiveNumberCallBack();
  int shown_max_ = 0;
};

// Type 3: pick factor of 2 x factor offered numbers, then find and daub them.
class MemorySelectNumber final : public BingoSkillBase {
 public:
  using BingoSkillBase::BingoSkillBase;
  void RegistUseEvent() override;
  void UnregistUseEvent() override;
  void DoSkillLogic() override;
  void UpdataSkill_Using() override;
  void AbortUse() override;

  int RandomMemorySelectNumbers();
  void SelectNumberInUI(int number);
  bool IsHitMemorySelectNumbers(int number) const;

 private:
  void MemoryUICallBack(int number, bool picked);
  void MemoryNumberCallBack(int number);
  void startDaubing();
  void finishAndClose();

  std::vector<int> arr_memory_select_numbers;
  std::vector<int> list_unactive_numbers;
  std::vector<int> list_memory_select_cache;
  bool isFinishedMemorySelect = false;
  bool isMemorySelected = false;
};

}  // namespace bingo::round
