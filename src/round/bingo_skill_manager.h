#pragma once

#include <memory>
#include <vector>

#include "round/bingo_const.h"
#include "round/bingo_server_game_cfg.h"

namespace bingo::round {

class BingoManager;

enum class AddEnergyType : int { BallSpawn = 0, NumberActive = 1 };

// Base of the five skill kinds: the level used, the time of its interactive step and of its
// lasting effect.
class BingoSkillBase {
 public:
  explicit BingoSkillBase(BingoManager& manager) : manager_(manager) {}
  virtual ~BingoSkillBase() = default;

  virtual void RegistUseEvent() {}
  virtual void UnregistUseEvent() {}
  virtual void RegistEffectEvent() {}
  virtual void UnregistEffectEvent() {}
  virtual void PreUseSkill(const BingoSkillCfgItem& skillCfgItem);
  virtual void FinishUseSkill();
  virtual void DoSkillLogic() {}
  virtual void EndSkillLogic() { UnregistEffectEvent(); }
  virtual void UpdataSkill_Using();
  // One frame of the lasting effect: false once its duration has run (it has then ended).
  bool UpdataSkill_Effecting(float dt, bool shown) {
    if (!has_skill_) return false;
    duration_timer += dt;
    if (duration_timer >= skill.duration) {
      EndSkillLogic();
      return false;
    }
    if (shown) ShowEffectTimer();
    return true;
  }
  // Whether one more frame of dt leaves the lasting effect running.
  bool RunsOnAfter(float dt) const { return !has_skill_ || duration_timer + dt < skill.duration; }
  // That frame, when it does and nothing is shown.
  void RunQuietFrame(float dt) {
    if (has_skill_) duration_timer += dt;
  }
  float Duration() const { return skill.duration; }
  void SetDurationTimer(float t) { duration_timer = t; }
  bool Running() const { return has_skill_; }
  // The buff's timer bar: 1 - duration_timer / duration.
  virtual void ShowEffectTimer() {}
  bool IsUsing() const { return use_timer < skill.use_time; }
  bool HasEffect() const { return skill.duration > 0; }
  // Ends the interactive step without going back to play (the round ended meanwhile).
  virtual void AbortUse() { UnregistUseEvent(); }

  int Type() const { return skill.type; }
  const BingoSkillCfgItem& Skill() const { return skill; }
  float DurationTimer() const { return duration_timer; }
  float FactorRuntime() const { return factor_runtime; }

 protected:
  BingoManager& manager_;
  BingoSkillCfgItem skill;
  bool has_skill_ = false;
  float use_timer = 0.0f;
  float duration_timer = 0.0f;
  float factor_runtime = 0.0f;
};

class AddScoreFactor final : public BingoSkillBase {
 public:
  using BingoSkillBase::BingoSkillBase;
  void DoSkillLogic() override;
  void ShowEffectTimer() override;
  void EndSkillLogic() override;
};

class AddSpawnFactor final : public BingoSkillBase {
 public:
  using BingoSkillBase::BingoSkillBase;
  void DoSkillLogic() override;
  void ShowEffectTimer() override;
  void EndSkillLogic() override;
};

class AddGameTime final : public BingoSkillBase {
 public:
  using BingoSkillBase::BingoSkillBase;
  void DoSkillLogic() override;
};

// One skill slot: the skill it holds, its energy and the level reached.
struct BingoSkillItem {
  int current_skill_type = 0;
  int current_energy = 0;
  int current_level = 0;
  const BingoSkillCfgItem* current_level_skill = nullptr;
  const BingoSkillCfgItem* next_level_skill = nullptr;
  bool is_max_level = false;

  int CurrentLevel() const { return current_level; }
};

// The skill slots, the skill in use and the skills whose lasting effect runs.
class BingoSkillManager {
 public:
  BingoSkillManager(BingoManager& manager, int slots);
  ~BingoSkillManager();

  void InitGame();
  // The tutorial's slots: slot i gets types[i] at energy 12; a reset gives a slot a new type at 0.
  void InitTutorial(const std::array<int, 2>& types);
  static constexpr int kTutorialEnergy = 12;
  void TutorialResetSkill(int slot, int type);
  void AddEnergy(AddEnergyType type, float age);
  // A tap on slot (0-based). False when the slot could not be used.
  bool OnClickSkill(int slot);
  void UseSkill(int slot, const BingoSkillCfgItem& skill);
  // Every frame: the skill in use counts its step in the skill pause; lasting effects run in play.
  void UpdateSkill(BingoGameStatus gameStatus) {
    if (gameStatus == BingoGameStatus::SkillPause) {
      updateUsing();
    } else if (gameStatus == BingoGameStatus::Playing && !list_effecting_skill.empty()) {
      updateEffects();
    }
  }
  // Whether a frame of play of dt ends no lasting effect; and that frame, when it does not and
  // nothing is shown.
  bool EffectsRunOnAfter(float dt) const {
    for (const auto& s : list_effecting_skill) {
      if (!s->RunsOnAfter(dt)) return false;
    }
    return true;
  }
  void RunQuietEffectsFrame(float dt) {
    for (const auto& s : list_effecting_skill) s->RunQuietFrame(dt);
  }
  void FinishUseSkill();
  void RemoveEffectingSkill(std::size_t index);
  // The round ended while a skill was in use: end its step so that nothing of it outlives the round.
  void AbortUsingSkill();

  bool IsUsingSkill(BingoSkillType skillType) const;
  // True while the custom-select or the memory skill is in use.
  bool IsChoosingNumbers() const {
    return IsUsingSkill(BingoSkillType::Skill_CustomSelectNumber) ||
           IsUsingSkill(BingoSkillType::Skill_MemorySelectNumber);
  }
  bool IsHitMemorySelectNumbers(int number) const;
  int CalcNumberActiveScore(float age) const;
  const BingoSkillCfgItem* GetCanGuideSkillCfg(const std::vector<int>& guidedTypes) const;

  int UsingSkillType() const;
  BingoSkillBase* CurrentUsingSkill() const { return current_using_skill.get(); }
  const std::vector<std::unique_ptr<BingoSkillBase>>& EffectingSkills() const { return list_effecting_skill; }
  const std::vector<BingoSkillItem>& Slots() const { return arr_skill_items; }

 private:
  void updateUsing();
  void updateEffects();
  void InitSkill(int slot, int type, int energy);
  void RefreshSkillCfg(BingoSkillItem& item);
  bool CheckSkillUpgrade(int slot);
  void RefreshLevelUI(int slot);
  void showSlot(int slot);
  std::unique_ptr<BingoSkillBase> makeSkill(int type);

  BingoManager& manager_;
  std::vector<BingoSkillItem> arr_skill_items;
  std::vector<std::unique_ptr<BingoSkillBase>> list_effecting_skill;
  std::unique_ptr<BingoSkillBase> current_using_skill;
  // Skills that finished inside one of their own calls: freed once that call is over.
  std::vector<std::unique_ptr<BingoSkillBase>> retired_;
};

}  // namespace bingo::round
