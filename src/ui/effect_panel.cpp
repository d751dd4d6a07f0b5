/*
 * Plays the overlay's tips and its flights of balls, coins and rewards, on widgets that Bind must
 * have found first. Tips show one at a time: ShowTips queues while one is up, and tipEnded takes
 * the next. PlayRewardListFlyEffect shows a target for each accepted member with RewardWillFly and
 * sends pieces to it with RewardFlying; finishList counts the finished kinds, and RewardFlyHideUI
 * clears the screen once no list is in flight. Coin flights and reward lists share lua_func, which
 * holds just the latest caller's function.
 */
#include "ui/effect_panel.h"

#include <charconv>
#include <cmath>
#include <random>

#include "engine/motion/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_node.h"
#include "engine/vibration.h"
#include "engine/world.h"
#include "foundation/json_tool.h"
#include "foundation/qv_debug.h"
#include "host/game_manager.h"
#include "host/sound_manager.h"
#include "foundation/sound_res_name.h"
#include "round/bingo_const.h"
#include "ui/fly_effect.h"
#include "ui/fly_image_effect.h"
#include "ui/static_ui_manager.h"

namespace bingo::ui {

namespace {

using engine::motion::SkeletonAnimation;
using engine::ui::Vec2;
using foundation::QVDebug;

constexpr int kMinCoins = 4;
constexpr int kMaxCoins = 6;
constexpr float kMoneyScale = 0.8f;
constexpr float kOtherScale = 0.6f;

// A function-local static, so it is built on first use and can be set before any panel exists.
std::function<bool()>& hideMoneyPort() {
  static std::function<bool()> port;
  return port;
}

// With no port set the money UI counts as visible.
bool hideMoneyUI() {
  auto& port = hideMoneyPort();
  return port && port();
}

std::mt19937& randomEngine() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}

// Both ends can come up, so low must not be above high.
int wholeBetween(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(randomEngine());
}

float sinDegrees(int degrees) {
  return std::sin(static_cast<float>(degrees) * 3.14159265358979f / 180.0f);
}

float cosDegrees(int degrees) {
  return std::cos(static_cast<float>(degrees) * 3.14159265358979f / 180.0f);
}

bool isBalanceType(int type) {
  return type >= 1 && type <= 3;
}

// These types fly as skeleton clones. Each needs an entry in TemplateOf, since RewardFlying
// dereferences the template without a null check, and one in TargetOf, since without a target it
// lands at once.
bool isAnimatedType(int type) {
  return isBalanceType(type) || type == 21 || type == 22 || type == 52;
}

// A member name that is a decimal integer; 0 otherwise.
int rewardType(const std::string& name) {
  // The whole name has to be consumed: "21" gives 21, while "21a", an empty name or a number too
  // large for int gives 0, which no reward case matches.
  int value = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
  return ec == std::errc() && end == name.data() + name.size() ? value : 0;
}

engine::ui::RectTransform* rectOf(engine::SceneObject* o) {
  return o ? o->getComponent<engine::ui::RectTransform>() : nullptr;
}

Vec2 worldOf(engine::SceneObject* o) {
  engine::ui::RectTransform* rect = rectOf(o);
  return rect ? rect->worldPosition() : Vec2{};
}

void setShown(engine::SceneObject* o, bool shown) {
  if (o) o->setActive(shown);
}

void setShown(engine::Component* c, bool shown) {
  if (c) c->object().setActive(shown);
}

}  // namespace

// One reward list in flight: its kinds started and landed, and whether it is complete.
struct EffectPanel::RewardList {
  int started = 0;
  int finished = 0;
  // Stays true while members are still being started. Without it, a first member that lands at
  // once would give started 1 and finished 1, and the list would close before its second member
  // began.
  bool launching = true;
  // Keeps a list from being taken off flying_lists_ twice.
  bool done = false;
};

void EffectPanel::SetHideMoneyUI(std::function<bool()> hidden) {
  hideMoneyPort() = std::move(hidden);
}

EffectPanel* EffectPanel::Instance() {
  StaticUIManager* manager = StaticUIManager::Instance();
  return manager ? manager->panel_effect : nullptr;
}

namespace {

// Walks the whole subtree, so the hidden templates get their sprites before they are cloned.
void giveSprites(engine::SceneObject& o, const engine::ui::SpriteStore* sprites) {
  if (auto* skeleton = o.getComponent<SkeletonAnimation>()) skeleton->setSprites(sprites);
  for (std::size_t i = 0; i < o.childCount(); ++i) giveSprites(*o.child(i), sprites);
}

}  // namespace

bool EffectPanel::Bind(const engine::ui::SpriteStore* sprites) {
  engine::SceneObject& root = object();
  giveSprites(root, sprites);
  tips_effect = root.findComponent<AlphaInAndOutEffect>("tips");
  tips_txt = root.findComponent<engine::ui::Text>("tips/txt_tips");
  fly_begin_default = root.find("fly_begin_default");
  obj_mask = root.find("obj_mask");
  obj_money = root.find("obj_money");
  obj_chips = root.find("obj_chips");
  obj_chips_org = root.find("obj_chips_org");
  fly_money_end = root.findComponent<SkeletonAnimation>("obj_money/fly_money_end");
  fly_chips_end = root.findComponent<SkeletonAnimation>("obj_chips/fly_chips_end");
  fly_chips_end_org = root.findComponent<SkeletonAnimation>("obj_chips_org/fly_chips_end_org");
  txt_money = root.findComponent<engine::ui::Text>("obj_money/txt_money");
  txt_chips = root.findComponent<engine::ui::Text>("obj_chips/txt_chips");
  txt_chips_org = root.findComponent<engine::ui::Text>("obj_chips_org/txt_chips_org");
  obj_spine_a = root.findComponent<SkeletonAnimation>("obj_spine_a");
  obj_spine_b = root.findComponent<SkeletonAnimation>("obj_spine_b");
  obj_spine_c = root.findComponent<SkeletonAnimation>("obj_spine_c");
  img_reward = root.findComponent<engine::ui::Image>("img_reward");
  spine_money = root.findComponent<SkeletonAnimation>("spine_money");
  spine_chips = root.findComponent<SkeletonAnimation>("spine_chips");
  spine_wheel_normal = root.findComponent<SkeletonAnimation>("spine_wheel_normal");
  spine_wheel_gold = root.findComponent<SkeletonAnimation>("spine_wheel_gold");
  spine_scard = root.findComponent<SkeletonAnimation>("spine_scard");
  ball = root.findComponent<engine::ui::Image>("ball");
  ball_txt = root.findComponent<engine::ui::Text>("ball/ball_txt");
  // Cleared first so that a repeated Bind does not append a second set. Child order matters:
  // PlayBallFlyEffect picks the picture by index.
  images.clear();
  if (engine::SceneObject* balls = root.find("images")) {
    for (std::size_t i = 0; i < balls->childCount(); ++i)
      if (auto* image = balls->child(i)->getComponent<engine::ui::Image>()) images.push_back(image->sprite());
    balls->setActive(false);
  }
  // Five pictures are required because the ball's number is turned into an index into images with
  // no further range check.
  const bool complete = tips_effect && tips_txt && fly_begin_default && obj_mask && obj_money && obj_chips &&
                        obj_chips_org && fly_money_end && fly_chips_end && fly_chips_end_org && txt_money &&
                        txt_chips && txt_chips_org && obj_spine_a && obj_spine_b && obj_spine_c && img_reward &&
                        spine_money && spine_chips && spine_wheel_normal && spine_wheel_gold && spine_scard &&
                        ball && ball_txt && images.size() == 5;
  if (!complete) return false;
  // The widgets are hidden only after a complete Bind. Those used as templates stay hidden from
  // here on, which is why each clone is switched on explicitly.
  setShown(ball, false);
  setShown(tips_effect, false);
  for (engine::SceneObject* o : {obj_money, obj_chips, obj_chips_org, obj_mask}) setShown(o, false);
  for (engine::Component* c : std::initializer_list<engine::Component*>{
           obj_spine_a, obj_spine_b, obj_spine_c, img_reward, spine_money, spine_chips, spine_wheel_normal,
           spine_wheel_gold, spine_scard})
    setShown(c, false);
  return true;
}

void EffectPanel::start() {
  // Below a notch the overlay starts under the top safe area.
  auto* rect = rectOf(&object());
  engine::ui::Canvas* canvas = rect ? rect->rootCanvas() : nullptr;
  if (canvas && engine::ui::Screen::safeAreaTop() > 0.0f) canvas->applySafeAreaTop(*rect);
}

// Tips --------------------------------------------------------------------------------------

bool EffectPanel::tipShowing() const {
  return tips_effect && tips_effect->object().activeSelf();
}

void EffectPanel::ShowTips(std::string_view content, float delay) {
  EffectPanel* self = Instance();
  if (!self) return;
  // While tipEnded is at work the tip object is already inactive, so tipShowing alone would let a
  // new tip jump ahead of the queued ones; ending_tip_ closes that gap.
  if (self->tipShowing() || self->ending_tip_) {
    // When the queue is full the new tip is dropped and the waiting ones keep their places.
    if (self->tips_cache_list.size() >= kMaxQueuedTips) {
      QVDebug::LogAlwaysConcat(">>>>>【Tips】too many tips waiting, dropped: ", content);
      return;
    }
    self->tips_cache_list.push_back({std::string(content), delay});
    return;
  }
  self->showTip({std::string(content), delay});
}

void EffectPanel::showTip(const TipsItem& tip) {
  tips_txt->setText(tip.content);
  tips_effect->object().setActive(true);
  tips_effect->Init(tip.delay_time, [this] { tipEnded(); });
  tips_effect->Play();
}

void EffectPanel::tipEnded() {
  tips_effect->object().setActive(false);
  // A tip that ended inside the showing of the next one is taken up by the loop below, not by
  // a call nested one level deeper per tip.
  if (ending_tip_) {
    tip_pending_ = true;
    return;
  }
  ending_tip_ = true;
  // Usually one pass: the next tip is shown, tip_pending_ stays false and the loop ends. If B ends
  // inside its own showTip while C waits, the nested call just sets tip_pending_, and the second
  // pass shows C.
  do {
    tip_pending_ = false;
    if (tips_cache_list.empty()) break;
    // The tip is taken off the queue before it is shown, so a ShowTips call made during the
    // showing sees the true queue length.
    TipsItem next = std::move(tips_cache_list.front());
    tips_cache_list.pop_front();
    showTip(next);
  } while (tip_pending_);
  ending_tip_ = false;
}

// Balances and single flights ------------------------------------------------------------------

void EffectPanel::SetBalanceUpdate() {
  // Both chips texts are registered because hideMoneyUI decides, reward by reward, which of the
  // two counters is on screen.
  host::ScriptContract& scripts = host::GameManager::Scripts();
  scripts.AddMoneyBonusText(txt_money);
  scripts.AddChipsText(txt_chips);
  scripts.AddChipsText(txt_chips_org);
}

engine::SceneObject* EffectPanel::flightLayer() {
  return &object();
}

std::size_t EffectPanel::FlyingCount() const {
  // Landed pieces are destroyed, which empties their weak references; they are swept out here,
  // when the count is asked for.
  std::erase_if(flights_, [](const ObjectRef& r) { return !r; });
  return flights_.size();
}

void EffectPanel::PlayBallFlyEffect(engine::SceneObject* beginTran, engine::SceneObject* endedTran, int number) {
  if (number < 1 || number > round::BingoConst::MaxNumber) {
    QVDebug::LogAlwaysConcat(">>>>>【Effect】no ball ", number, " to fly");
    return;
  }
  if (!beginTran || !endedTran) {
    QVDebug::LogAlwaysConcat(">>>>>【Effect】ball ", number, " has no start or end to fly between");
    return;
  }
  // Numbers 1 to MaxLineNumber use images[0], the next MaxLineNumber numbers images[1], and so on;
  // subtracting 1 keeps the last number of a line in its own group.
  ball->setSprite(images[static_cast<std::size_t>((number - 1) / round::BingoConst::MaxLineNumber)]);
  ball_txt->setText(std::to_string(number));
  // One ball widget serves every flight, so its FlyEffect is added on the first and initialised
  // again on later ones.
  auto* fly = ball->object().getComponent<FlyEffect>();
  if (!fly) fly = ball->object().addComponent<FlyEffect>();
  ball->object().setActive(true);
  engine::WeakRef<engine::ui::Image> shown(ball);
  fly->Init(worldOf(beginTran), worldOf(endedTran), [shown] {
    if (engine::ui::Image* b = shown.get()) b->object().setActive(false);
  });
  fly->Play();
}

void EffectPanel::callScriptFunction() {
  // Taken, not copied: a stored function is called once, even when an earlier effect ends after
  // it was called at once for a list with nothing to fly.
  std::function<void()> f = std::move(lua_func);
  // A moved-from std::function has no guaranteed state, so it is emptied explicitly. This happens
  // before the call, because the function may start another effect that stores a new one.
  lua_func = nullptr;
  if (f) f();
}

void EffectPanel::PlayCoinFlyEffect(engine::SceneObject* begin, engine::SceneObject* ended,
                                    std::shared_ptr<const engine::ui::Sprite> sprite, std::function<void()> func) {
  // Stored before the checks so that a call with a missing end or sprite still reaches its
  // function, at once.
  lua_func = std::move(func);
  if (!begin || !ended || !sprite) {
    callScriptFunction();
    return;
  }
  // Four, five or six coins, drawn anew for each call.
  const int n = wholeBetween(kMinCoins, kMaxCoins);
  const Vec2 from = worldOf(begin), to = worldOf(ended);
  engine::WeakRef<EffectPanel> self(this);
  for (int i = 0; i < n; ++i) {
    engine::SceneObject* coin = engine::ui::cloneObject(img_reward->object(), flightLayer());
    coin->getComponent<engine::ui::Image>()->setSprite(sprite);
    coin->setActive(true);
    flights_.emplace_back(coin);
    auto* fly = coin->addComponent<FlyImageEffect>();
    ObjectRef landed(coin);
    // The function runs when the first coin lands, while the others may still be in the air. Weak
    // references let a coin finish after the panel is gone.
    fly->Init(from, to, [self, landed, first = i == 0] {
      // A landed coin is removed, not only hidden.
      if (engine::SceneObject* c = landed.get()) c->world().destroy(c);
      if (EffectPanel* panel = self.get(); panel && first) panel->callScriptFunction();
    });
    fly->Play(true);
  }
}

// Reward lists ---------------------------------------------------------------------------------

SkeletonAnimation* EffectPanel::PrizeTarget() const {
  // Group C is tested first, then B; any other answer falls back to obj_spine_a.
  host::ScriptContract& scripts = host::GameManager::Scripts();
  if (scripts.IsGroup(kPrizeTest, "C")) return obj_spine_c;
  if (scripts.IsGroup(kPrizeTest, "B")) return obj_spine_b;
  return obj_spine_a;
}

// Null means the type has no target of its own, and RewardFlying then uses the caller's ended
// object.
SkeletonAnimation* EffectPanel::TargetOf(int type) const {
  switch (type) {
    case 1:
    case 3:
      return fly_money_end;
    case 2:
      return hideMoneyUI() ? fly_chips_end_org : fly_chips_end;
    case 21:
    case 22:
    case 52:
      return PrizeTarget();
    default:
      return nullptr;
  }
}

SkeletonAnimation* EffectPanel::TemplateOf(int type) const {
  switch (type) {
    case 1:
    case 3:
      return spine_money;
    case 2:
      return spine_chips;
    case 21:
      return spine_wheel_gold;
    case 22:
      return spine_wheel_normal;
    case 52:
      return spine_scard;
    default:
      return nullptr;
  }
}

void EffectPanel::RewardWillFly(int type) {
  SkeletonAnimation* target = TargetOf(type);
  if (!target) return;
  if (type == 1 || type == 3) {
    // The money and chips skeletons are children of their counters, so the counter is what gets
    // shown; a prize skeleton is shown itself.
    setShown(obj_money, true);
  } else if (type == 2) {
    // Exactly one of the two chips counters is visible, the same one TargetOf sends the pieces to.
    const bool hidden = hideMoneyUI();
    setShown(obj_chips, !hidden);
    setShown(obj_chips_org, hidden);
  } else {
    setShown(target, true);
  }
  // A balance target loops this animation while it waits, a prize target plays it once.
  target->setAnimation(0, "1", isBalanceType(type));
}

Vec2 EffectPanel::GetBeginPosition(engine::SceneObject* begin) {
  // Without a begin object the pieces scatter around the panel's own position.
  Vec2 p = worldOf(begin ? begin : &object());
  const int a = wholeBetween(0, 359), b = wholeBetween(0, 359), c = wholeBetween(0, 359);
  // The divisor lies between 1.5 and 2.5, so a piece starts at most 0.4 world units away on each
  // axis. With a = 90 and b = 270 the shift in x is 0.6 / 1.5 = 0.4; with b = 90 it is 0.6 / 2.5 =
  // 0.24.
  p.x = p.x + sinDegrees(a) * 0.6f / (sinDegrees(b) * 0.5f + 2.0f);
  p.y = p.y + cosDegrees(a) * 0.6f / (sinDegrees(c) * 0.5f + 2.0f);
  return p;
}

// Runs once for each landed piece, not once per reward, so one reward can vibrate several times.
void EffectPanel::RewardFlyFinish(int type) {
  QVDebug::LogConcat(">>>>>奖励入账，播放振动、音效");
  engine::Vibration::current().vibrate(engine::Vibration::kShortMillis);
  if (SkeletonAnimation* target = TargetOf(type)) target->setAnimation(0, "2", false);
}

void EffectPanel::RewardFlying(int type, float amount, engine::SceneObject* begin, engine::SceneObject* ended,
                               std::function<void()> func) {
  // Balance rewards fly kAlwaysSix pieces whatever the amount. Others fly one piece per whole unit
  // up to that cap: 2.9 gives 2 and 0.5 gives 0. Comparing before the cast also keeps a huge
  // amount from overflowing int.
  const int count = isBalanceType(type) || amount >= kAlwaysSix ? kAlwaysSix : static_cast<int>(amount);
  SkeletonAnimation* target = TargetOf(type);
  engine::SceneObject* end = isAnimatedType(type) ? (target ? &target->object() : nullptr) : ended;
  // With nowhere to fly, the reward still gives its landing feedback and calls func, because the
  // list waits for every started kind.
  if (!end) {
    RewardFlyFinish(type);
    func();
    return;
  }
  // Nothing to fly: the kind is complete at once, so that the list still ends.
  if (count < 1) {
    QVDebug::LogAlwaysConcat(">>>>>【Effect】reward ", type, " of amount ", amount, " has nothing to fly");
    func();
    return;
  }
  // The target's position is read once here; pieces do not follow a target that moves later.
  const Vec2 to = worldOf(end);
  engine::WeakRef<EffectPanel> self(this);
  auto& tweens = tweensOf(*this);
  if (isAnimatedType(type)) {
    SkeletonAnimation* source = TemplateOf(type);
    // Types 1 and 3 fly at 0.8 of full size, the other animated types at 0.6.
    const float scale = isBalanceType(type) && type != 2 ? kMoneyScale : kOtherScale;
    for (int i = 0; i < count; ++i) {
      SkeletonAnimation* clone = SkeletonAnimation::clone(*source, flightLayer());
      engine::SceneObject& flying = clone->object();
      flights_.emplace_back(&flying);
      flying.setActive(true);
      rectOf(&flying)->setLocalScale(scale);
      rectOf(&flying)->setWorldPosition(GetBeginPosition(begin));
      clone->setAnimation(0, "1", false);
      engine::WeakRef<SkeletonAnimation> ref(clone);
      // Each piece leaves kDepartureStep after the one before and all flights take kFlightSeconds,
      // so the last one launched is also the last to land and can report the whole kind.
      const bool last = i == count - 1;
      tweens.delayedCall(
          kFirstDeparture + kDepartureStep * static_cast<float>(i),
          [self, ref, to, type, last, func] {
            SkeletonAnimation* c = ref.get();
            EffectPanel* panel = self.get();
            if (!c || !panel) return;
            c->setAnimation(0, "2", true);
            // The wait belongs to the panel's tweens, but the flight is the clone's own sequence.
            effectSequence(*c)
                .append(engine::motion::moveWorld(rectOf(&c->object()), to, kFlightSeconds))
                .appendCallback([self, ref, type, last, func] {
                  EffectPanel* p = self.get();
                  if (!p) return;
                  // Feedback and removal come before func, since func may complete the list and
                  // start the hiding.
                  p->RewardFlyFinish(type);
                  if (SkeletonAnimation* landed = ref.get()) landed->world().destroy(&landed->object());
                  if (last) func();
                });
          },
          this, false);
    }
    return;
  }
  std::optional<host::ScriptObject> picture = host::GameManager::Scripts().GetSpriteByRewardType(type);
  std::shared_ptr<const engine::ui::Sprite> sprite;
  if (picture) {
    // The script may answer with a component or an object: an Image component is taken first, then
    // an Image found on the object.
    auto* image = dynamic_cast<engine::ui::Image*>(picture->component);
    if (!image && picture->object) image = picture->object->getComponent<engine::ui::Image>();
    if (image) sprite = image->sprite();
  }
  if (!sprite) {
    QVDebug::LogAlwaysConcat(">>>>>【Effect】no picture for reward ", type, ", it lands at once");
    RewardFlyFinish(type);
    func();
    return;
  }
  // Picture rewards leave from fly_begin_default, whatever begin was passed.
  const Vec2 from = worldOf(fly_begin_default);
  for (int i = 0; i < count; ++i) {
    engine::SceneObject* icon = engine::ui::cloneObject(img_reward->object(), flightLayer());
    icon->getComponent<engine::ui::Image>()->setSprite(sprite);
    icon->setActive(true);
    flights_.emplace_back(icon);
    auto* fly = icon->addComponent<FlyImageEffect>();
    ObjectRef landed(icon);
    fly->Init(from, to, [self, landed, type, last = i == count - 1, func] {
      EffectPanel* p = self.get();
      if (!p) return;
      p->RewardFlyFinish(type);
      if (engine::SceneObject* c = landed.get()) c->world().destroy(c);
      if (last) func();
    });
    fly->Play(true);
  }
}

void EffectPanel::PlayRewardListFlyEffect(std::string_view json, engine::SceneObject* begin,
                                          engine::SceneObject* ended, std::function<void()> func) {
  lua_func = std::move(func);
  if (json.empty()) {
    callScriptFunction();
    return;
  }
  std::optional<nlohmann::json> parsed = foundation::JsonTool::Parse(json);
  if (!parsed || !parsed->is_object()) {
    QVDebug::LogAlwaysConcat(">>>>>【Effect】reward list is not a JSON object: ", json);
    callScriptFunction();
    return;
  }
  // One sound covers the whole list, so all names are scanned before anything flies; a single
  // balance type is enough to choose flybegin2.
  bool balance = false;
  for (const auto& [name, value] : parsed->items()) balance = balance || isBalanceType(rewardType(name));
  if (host::SoundManager* sound = host::SoundManager::Instance())
    sound->PlaySfx(balance ? foundation::SoundResName::flybegin2 : foundation::SoundResName::flybegin1);

  auto list = std::make_shared<RewardList>();
  engine::WeakRef<EffectPanel> self(this);
  // Names are reward types and values are amounts. For {"2": 500, "21": 3}, type 2 sends
  // kAlwaysSix chips and type 21 sends three wheels, provided the cap is not below three.
  for (const auto& [name, value] : parsed->items()) {
    const int type = rewardType(name);
    // A skipped member is not counted in started, so the list does not wait for it.
    if ((type == 1 || type == 3) && hideMoneyUI()) continue;
    // Counted before RewardFlying, which may call back before it returns.
    ++list->started;
    setShown(obj_mask, true);
    // The list counts as in flight from its first accepted member, so a list with every member
    // skipped leaves flying_lists_ alone.
    if (list->started == 1) ++flying_lists_;
    is_flying = true;
    RewardWillFly(type);
    const float amount = foundation::JsonTool::GetFloat(&*parsed, name, 0.0f);
    RewardFlying(type, amount, begin, ended, [self, list] {
      ++list->finished;
      if (EffectPanel* p = self.get(); p && !list->launching) p->finishList(list);
    });
  }
  list->launching = false;
  // Every member skipped: nothing flies, and the caller still hears that the list is over.
  if (list->started == 0) {
    callScriptFunction();
    return;
  }
  // Closes a list whose kinds all finished during the loop, when the callback was not allowed to.
  // If some are still flying this returns at once and the last landing closes it.
  finishList(list);
}

void EffectPanel::finishList(const std::shared_ptr<RewardList>& list) {
  if (list->done || list->finished < list->started) return;
  list->done = true;
  // With two lists in flight, the first to end takes the count from 2 to 1 and is_flying stays
  // true, so RewardFlyHideUI ignores it; the second brings it to 0 and the hiding begins.
  if (--flying_lists_ <= 0) {
    flying_lists_ = 0;
    is_flying = false;
  }
  RewardFlyHideUI();
}

void EffectPanel::RewardFlyHideUI() {
  if (is_flying) {
    QVDebug::LogConcat(">>>>>还有奖励没有飞完，忽略此次隐藏");
    return;
  }
  QVDebug::LogConcat(">>>>>隐藏飞奖励");
  // All three prizes are checked, so the hiding does not depend on asking for the group again.
  for (SkeletonAnimation* prize : {obj_spine_a, obj_spine_b, obj_spine_c})
    if (prize->object().activeSelf()) prize->setAnimation(0, "3", false);
  engine::WeakRef<EffectPanel> self(this);
  tweensOf(*this).delayedCall(
      kHideDelay,
      [self] {
        EffectPanel* p = self.get();
        // A new list may have started during kHideDelay. The targets then stay up, and that list's
        // own end hides them and calls the stored function.
        if (!p || p->is_flying) return;
        for (engine::SceneObject* o : {p->obj_mask, p->obj_money, p->obj_chips, p->obj_chips_org}) setShown(o, false);
        for (SkeletonAnimation* prize : {p->obj_spine_a, p->obj_spine_b, p->obj_spine_c}) setShown(prize, false);
        // Called after the hiding, so the caller's next step starts with the mask and counters
        // already gone.
        p->callScriptFunction();
      },
      this, false);
}

}  // namespace bingo::ui
