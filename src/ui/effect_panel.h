#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/motion/skeleton_animation.h"
#include "engine/scene_object.h"
#include "engine/ui/geometry.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_store.h"
#include "engine/ui/text.h"
#include "ui/alpha_in_and_out_effect.h"
#include "ui/object_ref.h"

namespace bingo::ui {

struct TipsItem {
  std::string content;
  float delay_time = 0.0f;
};

struct Balance {
  int chips = 0;
  float money = 0.0f;
  float bonus = 0.0f;
  float Money() const { return money + bonus; }
};

// The overlay of short tips, shown one at a time in the order asked for, and of the flights in
// which a reward reaches its balance: a bingo ball, a burst of coins, and reward lists whose
// kinds fly to their balance or prize targets with their animations, sounds and a vibration.
class EffectPanel final : public engine::Component {
 public:
  static constexpr std::size_t kMaxQueuedTips = 50;
  static constexpr int kAlwaysSix = 6;
  static constexpr float kFirstDeparture = 0.2f;
  static constexpr float kDepartureStep = 0.12f;
  static constexpr float kFlightSeconds = 1.0f;
  static constexpr float kHideDelay = 0.567f;
  static constexpr const char* kPrizeTest = "lobby_show_230826";

  AlphaInAndOutEffect* tips_effect = nullptr;
  engine::ui::Text* tips_txt = nullptr;
  std::deque<TipsItem> tips_cache_list;
  engine::SceneObject* fly_begin_default = nullptr;
  engine::motion::SkeletonAnimation* fly_money_end = nullptr;
  engine::motion::SkeletonAnimation* fly_chips_end = nullptr;
  engine::motion::SkeletonAnimation* fly_chips_end_org = nullptr;
  engine::SceneObject* obj_money = nullptr;
  engine::SceneObject* obj_chips = nullptr;
  engine::SceneObject* obj_chips_org = nullptr;
  engine::SceneObject* obj_mask = nullptr;
  engine::motion::SkeletonAnimation* obj_spine_a = nullptr;
  engine::motion::SkeletonAnimation* obj_spine_b = nullptr;
  engine::motion::SkeletonAnimation* obj_spine_c = nullptr;
  engine::ui::Text* txt_money = nullptr;
  engine::ui::Text* txt_chips = nullptr;
  engine::ui::Text* txt_chips_org = nullptr;
  engine::ui::Image* img_reward = nullptr;
  engine::motion::SkeletonAnimation* spine_money = nullptr;
  engine::motion::SkeletonAnimation* spine_chips = nullptr;
  engine::motion::SkeletonAnimation* spine_wheel_normal = nullptr;
  engine::motion::SkeletonAnimation* spine_wheel_gold = nullptr;
  engine::motion::SkeletonAnimation* spine_scard = nullptr;
  engine::ui::Text* ball_txt = nullptr;
  engine::ui::Image* ball = nullptr;
  std::vector<std::shared_ptr<const engine::ui::Sprite>> images;
  bool is_flying = false;
  std::function<void()> lua_func;

  // Whether money features are hidden (then money rewards do not fly and chips fly to their
  // other target). The app sets it; without it they are shown.
  static void SetHideMoneyUI(std::function<bool()> hidden);

  static EffectPanel* Instance();

  // The widgets under the overlay's object, its animations drawn from `sprites`; false when a
  // widget is missing. Hides every display.
  bool Bind(const engine::ui::SpriteStore* sprites);

  static void ShowTips(std::string_view content, float delay);
  void SetBalanceUpdate();
  void PlayBallFlyEffect(engine::SceneObject* beginTran, engine::SceneObject* endedTran, int number);
  void PlayCoinFlyEffect(engine::SceneObject* begin, engine::SceneObject* ended,
                         std::shared_ptr<const engine::ui::Sprite> sprite, std::function<void()> func);
  void PlayRewardListFlyEffect(std::string_view json, engine::SceneObject* begin, engine::SceneObject* ended,
                               std::function<void()> func);

  // Flights under way (icons and animation clones), for tests and the screenshots.
  std::size_t FlyingCount() const;

 protected:
  void start() override;

 private:
  struct RewardList;
  void showTip(const TipsItem& tip);
  void tipEnded();
  void RewardWillFly(int type);
  void RewardFlying(int type, float amount, engine::SceneObject* begin, engine::SceneObject* ended,
                    std::function<void()> func);
  void RewardFlyFinish(int type);
  void RewardFlyHideUI();
  void finishList(const std::shared_ptr<RewardList>& list);
  void callScriptFunction();
  engine::motion::SkeletonAnimation* TargetOf(int type) const;
  engine::motion::SkeletonAnimation* TemplateOf(int type) const;
  engine::motion::SkeletonAnimation* PrizeTarget() const;
  engine::ui::Vec2 GetBeginPosition(engine::SceneObject* begin);
  engine::SceneObject* flightLayer();
  bool tipShowing() const;

  bool ending_tip_ = false;
  bool tip_pending_ = false;
  int flying_lists_ = 0;
  mutable std::vector<ObjectRef> flights_;
};

}  // namespace bingo::ui
