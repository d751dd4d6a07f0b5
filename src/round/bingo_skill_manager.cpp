/*
 * Charges the skill slots with energy, starts the skill of a tapped slot and carries it through
 * its interactive step and lasting effect. A tap goes through OnClickSkill, UseSkill, PreUseSkill
 * and DoSkillLogic; the skill's own FinishUseSkill later returns the round to play and hands the
 * object to the manager, which keeps it as a running effect or retires it. Skills can finish
 * inside their own calls, so a finished object waits in retired_ until a later clear. The round
 * status picks the per-frame work: SkillPause advances the skill in use, Playing the effects.
 */
#include "round/bingo_skill_manager.h"

#include <cmath>

#include "foundation/sound_res_name.h"
#include "round/bingo_manager.h"
#include "round/bingo_select_skills.h"

namespace bingo::round {

using foundation::SoundResName;

void BingoSkillBase::PreUseSkill(const BingoSkillCfgItem& skillCfgItem) {
  skill = skillCfgItem;
  has_skill_ = true;
  use_timer = 0.0f;
  duration_timer = 0.0f;
  factor_runtime = skill.factor;
  manager_.SetStatusDirect(BingoGameStatus::SkillPause);
  RegistUseEvent();
}

// The manager's call moves this object from current_using_skill into the effect or retired list.
// Only the owning pointer moves, so the two calls after it still run on a live object. It also
// ends a running effect of the same type, before this one registers its own.
void BingoSkillBase::FinishUseSkill() {
  manager_.SetStatusDirect(BingoGameStatus::Playing);
  manager_.Skills().FinishUseSkill();
  UnregistUseEvent();
  RegistEffectEvent();
}

void BingoSkillBase::UpdataSkill_Using() {
  // A use_time of 0 never times out here; such a skill has to finish by itself, as the buffs do in
  // DoSkillLogic.
  if (skill.use_time > 0) {
    use_timer += manager_.DeltaTime();
    if (use_timer >= skill.use_time) FinishUseSkill();
  }
}

// Finishing comes first because it may end an older buff of this type, whose EndSkillLogic sets
// the factor back to 1. Set earlier, the new factor would be wiped by that.
void AddScoreFactor::DoSkillLogic() {
  FinishUseSkill();
  manager_.Score().SetScoreFactor(skill.factor);
  manager_.Animation().ShowScoreBuff(skill.level);
}

// Reached only while duration_timer is below duration, and only skills with a duration above 0
// become effects, so the division holds and the bar stays above 0: 2.5 s into 10 s gives 0.75.
void AddScoreFactor::ShowEffectTimer() {
  manager_.Animation().SetScoreBuffBar(1.0f - duration_timer / skill.duration);
}

void AddScoreFactor::EndSkillLogic() {
  BingoSkillBase::EndSkillLogic();
  manager_.Score().SetScoreFactor(1.0f);
  manager_.Animation().StopScoreBuff();
}

// Same order as in AddScoreFactor: ending an older speed buff resets the spawn factor, so the new
// one is set afterwards.
void AddSpawnFactor::DoSkillLogic() {
  FinishUseSkill();
  manager_.Spawner().SetSpawnCDFactor(skill.factor);
  manager_.Animation().ShowSpeedBuff(skill.level);
}

void AddSpawnFactor::ShowEffectTimer() {
  manager_.Animation().SetSpeedBuffBar(1.0f - duration_timer / skill.duration);
}

void AddSpawnFactor::EndSkillLogic() {
  BingoSkillBase::EndSkillLogic();
  manager_.Spawner().SetSpawnCDFactor(1.0f);
  manager_.Animation().StopSpeedBuff();
}

// The clock gets the exact factor, fraction included; only the number shown by the animation is
// rounded.
void AddGameTime::DoSkillLogic() {
  manager_.SetGameTimer(manager_.GameTimer() + skill.factor);
  FinishUseSkill();
  manager_.Animation().PlayAddTime(BingoConst::RoundToInt(skill.factor));
}

BingoSkillManager::BingoSkillManager(BingoManager& manager, int slots)
    : manager_(manager), arr_skill_items(static_cast<std::size_t>(slots > 0 ? slots : 0)) {}

BingoSkillManager::~BingoSkillManager() = default;

// Aborting comes first, since it parks the skill in retired_, which is then emptied. Clearing the
// effect list destroys running effects without EndSkillLogic, so score and spawn factors are not
// set back here.
void BingoSkillManager::InitGame() {
  AbortUsingSkill();
  list_effecting_skill.clear();
  retired_.clear();
  for (int i = 0; i < static_cast<int>(arr_skill_items.size()); ++i)
    InitSkill(i, manager_.GameData().GetSkillType(), 0);
}

void BingoSkillManager::InitTutorial(const std::array<int, 2>& types) {
  AbortUsingSkill();
  list_effecting_skill.clear();
  retired_.clear();
  // Stops at the shorter of the two lists; slots beyond the given types are left as they were.
  for (std::size_t i = 0; i < arr_skill_items.size() && i < types.size(); ++i)
    InitSkill(static_cast<int>(i), types[i], kTutorialEnergy);
}

void BingoSkillManager::TutorialResetSkill(int slot, int type) {
  if (slot >= 0 && slot < static_cast<int>(arr_skill_items.size())) InitSkill(slot, type, 0);
}

void BingoSkillManager::InitSkill(int slot, int type, int energy) {
  BingoSkillItem& item = arr_skill_items[static_cast<std::size_t>(slot)];
  item.current_skill_type = type;
  item.current_energy = energy;
  RefreshSkillCfg(item);
  // RefreshLevelUI only ever raises the level, so a slot that had reached level 3 would keep it
  // after a reset without this zero.
  item.current_level = 0;
  RefreshLevelUI(slot);
  showSlot(slot);
}

void BingoSkillManager::RefreshSkillCfg(BingoSkillItem& item) {
  const BingoDataManger& data = manager_.GameData();
  item.is_max_level = false;
  item.current_level_skill = data.GetSkillCfg_CurrentLevel(item.current_skill_type, item.current_energy);
  item.next_level_skill = data.GetSkillCfg_NextLevel(item.current_skill_type, item.current_energy);
  // At the top level next points to the current level, which makes the energy span in showSlot 0
  // and the bar full. Both pointers can be null when no level is found.
  if (!item.next_level_skill) {
    item.is_max_level = true;
    item.next_level_skill = item.current_level_skill;
  }
}

void BingoSkillManager::AddEnergy(AddEnergyType type, float age) {
  const BingoDataManger& data = manager_.GameData();
  int amount = 0;
  if (type == AddEnergyType::BallSpawn) {
    amount = data.GetServerParamsInt(ServerCfgType::Energy_Spawn);
  } else if (type == AddEnergyType::NumberActive) {
    amount = CalcNumberActiveScore(age);
  }
  // Each slot gains the full amount; it is not shared out between them.
  for (int i = 0; i < static_cast<int>(arr_skill_items.size()); ++i) {
    arr_skill_items[static_cast<std::size_t>(i)].current_energy += amount;
    CheckSkillUpgrade(i);
    showSlot(i);
  }
}

// A negative age selects the skill energy instead of a timing window. The limits are exclusive, so
// an age of exactly BallTime_Perfect already counts as fast.
int BingoSkillManager::CalcNumberActiveScore(float age) const {
  const BingoDataManger& data = manager_.GameData();
  // The energy windows are the normal ones, also in a speed round.
  if (age < 0) return data.GetServerParamsInt(ServerCfgType::Energy_Number_Skill);
  if (age < BingoConst::BallTime_Perfect)
    return data.GetServerParamsInt(ServerCfgType::Energy_Number_Perfect);
  if (age < BingoConst::BallTime_Fast) return data.GetServerParamsInt(ServerCfgType::Energy_Number_Fast);
  return data.GetServerParamsInt(ServerCfgType::Energy_Number_Normal);
}

bool BingoSkillManager::CheckSkillUpgrade(int slot) {
  BingoSkillItem& item = arr_skill_items[static_cast<std::size_t>(slot)];
  if (item.is_max_level || !item.next_level_skill || item.current_energy < item.next_level_skill->energy)
    return false;
  static constexpr const char* kLevelUp[] = {SoundResName::Skill_levelup_1, SoundResName::Skill_levelup_2,
                                             SoundResName::Skill_levelup_3};
  // Indexed by the level being left, so 0 to 1 plays the first sound, and leaving level 3 or above
  // plays none.
  if (item.current_level >= 0 && item.current_level <= 2) manager_.PlaySound(kLevelUp[item.current_level]);
  // Looks the levels up by total energy, so one large gain can pass several thresholds in a single
  // call, with one sound.
  RefreshSkillCfg(item);
  RefreshLevelUI(slot);
  return true;
}

void BingoSkillManager::RefreshLevelUI(int slot) {
  BingoSkillItem& item = arr_skill_items[static_cast<std::size_t>(slot)];
  int level = item.current_level_skill ? item.current_level_skill->level : 0;
  if (item.current_level >= level) return;
  item.current_level = level;
}

void BingoSkillManager::showSlot(int slot) {
  BingoRoundView* view = manager_.View();
  if (!view) return;
  const BingoSkillItem& item = arr_skill_items[static_cast<std::size_t>(slot)];
  SkillSlotLook look;
  look.type = item.current_skill_type;
  look.level = item.current_level;
  look.usable = item.current_level_skill != nullptr;
  int e1 = item.next_level_skill ? item.next_level_skill->energy : 0;
  int e0 = item.current_level_skill ? item.current_level_skill->energy : 0;
  // Progress between the two thresholds: with e0 = 10, e1 = 30 and 15 energy the bar shows 5 / 20
  // = 0.25. A span of 0 shows a full bar.
  look.fill = e1 - e0 > 0 ? static_cast<float>(item.current_energy - e0) / static_cast<float>(e1 - e0) : 1.0f;
  view->ShowSkillSlot(slot, look);
}

bool BingoSkillManager::OnClickSkill(int slot) {
  if (slot < 0 || slot >= static_cast<int>(arr_skill_items.size())) return false;
  const BingoSkillItem& item = arr_skill_items[static_cast<std::size_t>(slot)];
  // Requiring Playing also keeps a second skill from starting while another holds the round in
  // SkillPause.
  if (!item.current_level_skill || manager_.MainStatus() != BingoGameStatus::Playing) return false;
  // The level may be replaced while the skill starts; use a copy of it.
  BingoSkillCfgItem level = *item.current_level_skill;
  UseSkill(slot, level);
  return true;
}

// Also plays the skill's start sound, so call it once per use. An unknown type gives null.
std::unique_ptr<BingoSkillBase> BingoSkillManager::makeSkill(int type) {
  switch (static_cast<BingoSkillType>(type)) {
    case BingoSkillType::Skill_AddScoreFactor:
      manager_.PlaySound(SoundResName::Skill_addfactor);
      return std::make_unique<AddScoreFactor>(manager_);
    case BingoSkillType::Skill_CustomSelectNumber:
      manager_.PlaySound(SoundResName::Skill_select);
      return std::make_unique<CustomSelectNumber>(manager_);
    case BingoSkillType::Skill_MemorySelectNumber:
      manager_.PlaySound(SoundResName::Skill_memory);
      return std::make_unique<MemorySelectNumber>(manager_);
    case BingoSkillType::Skill_AddSpawnFactor:
      manager_.PlaySound(SoundResName::Skill_speedup);
      return std::make_unique<AddSpawnFactor>(manager_);
    case BingoSkillType::Skill_AddGameTime:
      manager_.PlaySound(SoundResName::Skill_addtime);
      return std::make_unique<AddGameTime>(manager_);
  }
  return nullptr;
}

void BingoSkillManager::UseSkill(int slot, const BingoSkillCfgItem& skill) {
  retired_.clear();
  manager_.SetStatusDirect(BingoGameStatus::SkillPause);
  current_using_skill = makeSkill(skill.type);
  // The raw pointer is needed because DoSkillLogic may finish the skill and empty
  // current_using_skill; the object itself lives on in the effect or retired list.
  if (BingoSkillBase* s = current_using_skill.get()) {
    s->PreUseSkill(skill);
    s->DoSkillLogic();
  }
  // The slot is spent as soon as the skill has started, even if its interactive step still runs:
  // it gets a new type and 0 energy.
  InitSkill(slot, manager_.GameData().GetSkillType(), 0);
  // The event counts slots from 1, so slot 0 is reported as 1.
  manager_.ActionEvents().ActiveEvent(BingoActionEvent::GameAction_UseSkill, {slot + 1});
}

// Keeps at most one effect per type: using a type again ends the old effect and sends its BuffEnd
// before the new one is added, so durations do not add up.
void BingoSkillManager::FinishUseSkill() {
  if (!current_using_skill) return;
  if (current_using_skill->HasEffect()) {
    for (std::size_t i = 0; i < list_effecting_skill.size(); ++i) {
      if (list_effecting_skill[i]->Type() == current_using_skill->Type()) {
        list_effecting_skill[i]->EndSkillLogic();
        RemoveEffectingSkill(i);
        break;
      }
    }
    list_effecting_skill.push_back(std::move(current_using_skill));
  } else {
    retired_.push_back(std::move(current_using_skill));  // still running the call that finished it
  }
  current_using_skill.reset();
}

// Does not call EndSkillLogic; callers have done so already. The event goes out after the erase,
// so its handlers see the list without this effect.
void BingoSkillManager::RemoveEffectingSkill(std::size_t index) {
  if (index >= list_effecting_skill.size()) return;
  std::unique_ptr<BingoSkillBase> removed = std::move(list_effecting_skill[index]);
  list_effecting_skill.erase(list_effecting_skill.begin() + static_cast<std::ptrdiff_t>(index));
  int type = removed->Type();
  retired_.push_back(std::move(removed));
  manager_.ActionEvents().ActiveEvent(BingoActionEvent::GameAction_BuffEnd, {type});
}

void BingoSkillManager::updateUsing() {
  if (current_using_skill && current_using_skill->IsUsing()) current_using_skill->UpdataSkill_Using();
  // UpdataSkill_Using has returned by now, so a skill that finished inside it can be freed.
  retired_.clear();
}

void BingoSkillManager::updateEffects() {
  const float dt = manager_.DeltaTime();
  const bool shown = manager_.View() != nullptr;
  for (std::size_t i = 0; i < list_effecting_skill.size();) {
    if (list_effecting_skill[i]->UpdataSkill_Effecting(dt, shown)) {
      ++i;
    } else {
      // The erase moves the next effect into index i, so i stays put; advancing it would skip that
      // effect for this frame.
      RemoveEffectingSkill(i);
    }
  }
  if (!retired_.empty()) retired_.clear();
}

// Goes around FinishUseSkill, so the status is not set to Playing and a skill with a duration
// starts no effect.
void BingoSkillManager::AbortUsingSkill() {
  if (!current_using_skill) return;
  current_using_skill->AbortUse();
  retired_.push_back(std::move(current_using_skill));
  current_using_skill.reset();
}

bool BingoSkillManager::IsUsingSkill(BingoSkillType skillType) const {
  return manager_.MainStatus() == BingoGameStatus::SkillPause && current_using_skill &&
         current_using_skill->Type() == static_cast<int>(skillType) && current_using_skill->IsUsing();
}

bool BingoSkillManager::IsHitMemorySelectNumbers(int number) const {
  // The cast gives null both for no skill in use and for another kind, and either way the answer
  // is false.
  auto* memory = dynamic_cast<const MemorySelectNumber*>(current_using_skill.get());
  return memory && memory->IsHitMemorySelectNumbers(number);
}

int BingoSkillManager::UsingSkillType() const {
  return current_using_skill ? current_using_skill->Type() : 0;
}

// Slot order decides: the first slot at level 3 or above whose type has not been guided wins. The
// result is the slot's own borrowed pointer, or null.
const BingoSkillCfgItem* BingoSkillManager::GetCanGuideSkillCfg(const std::vector<int>& guidedTypes) const {
  for (const auto& item : arr_skill_items) {
    if (item.current_level <= 2 || !item.current_level_skill) continue;
    bool guided = false;
    for (int t : guidedTypes) guided |= t == item.current_skill_type;
    if (!guided) return item.current_level_skill;
  }
  return nullptr;
}

}  // namespace bingo::round
