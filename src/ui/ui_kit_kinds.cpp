#include "ui/ui_kit_kinds.h"

#include "engine/motion/kind_builder.h"
#include "engine/motion/motion_assets.h"
#include "ui/alpha_in_and_out_effect.h"
#include "ui/alpha_wink_effect.h"
#include "ui/animation_controller.h"
#include "ui/disppear_effect.h"
#include "ui/float_cycle_effect.h"
#include "ui/float_group_effect.h"
#include "ui/float_image_effect.h"
#include "ui/float_text_effect.h"
#include "ui/fly_effect.h"
#include "ui/fly_image_effect.h"
#include "ui/image_switch_effect.h"
#include "ui/move_effect.h"
#include "ui/move_in_and_out_effect.h"
#include "ui/number_change_effect.h"
#include "ui/rotate.h"
#include "ui/rotate_controller.h"
#include "ui/rotate_cycle_effect.h"
#include "ui/rotate_effect.h"
#include "ui/scale_cycle_effect.h"
#include "ui/scale_damp_effect.h"
#include "ui/scale_fade_cycle_effect.h"
#include "ui/spin_anim_auto_ctrl.h"
#include "ui/spin_anim_controller.h"
#include "ui/spin_animation_sequence.h"
#include "ui/text_vertical_gradient_effect.h"

namespace bingo::ui {

namespace {

using engine::motion::KindBuilder;
using engine::motion::MotionAssets;
using engine::ui::PropertyType;
using engine::ui::PropertyValue;

void registerEffects() {
  KindBuilder<AlphaInAndOutEffect>("AlphaInAndOutEffect")
      .number("move_in_time", &AlphaInAndOutEffect::move_in_time, 0)
      .curve("move_in_curve", &AlphaInAndOutEffect::move_in_curve)
      .number("delay_time", &AlphaInAndOutEffect::delay_time, 0)
      .number("move_out_time", &AlphaInAndOutEffect::move_out_time, 0)
      .curve("move_out_curve", &AlphaInAndOutEffect::move_out_curve)
      .registerKind();
  KindBuilder<AlphaWinkEffect>("AlphaWinkEffect")
      .flag("bAutoPlay", &AlphaWinkEffect::bAutoPlay)
      .number("beginAlpha", &AlphaWinkEffect::beginAlpha)
      .number("endAlpha", &AlphaWinkEffect::endAlpha)
      .number("beTime", &AlphaWinkEffect::beTime, 0)
      .curve("beCurve", &AlphaWinkEffect::beCurve)
      .number("ebTime", &AlphaWinkEffect::ebTime, 0)
      .curve("ebCurve", &AlphaWinkEffect::ebCurve)
      .registerKind();
  KindBuilder<DisppearEffect>("DisppearEffect")
      .number("alpha_time", &DisppearEffect::alpha_time, 0)
      .curve("alpha_curve", &DisppearEffect::alpha_curve)
      .number("scale_time", &DisppearEffect::scale_time, 0)
      .curve("scale_curve", &DisppearEffect::scale_curve)
      .registerKind();
  KindBuilder<FloatCycleEffect>("FloatCycleEffect")
      .number("distance", &FloatCycleEffect::distance)
      .number("move_time", &FloatCycleEffect::move_time, 0)
      .curve("move_curve", &FloatCycleEffect::move_curve)
      .integer("actTimes", &FloatCycleEffect::actTimes)
      .number("delayTime", &FloatCycleEffect::delayTime, 0)
      .flag("IsAutoPlay", &FloatCycleEffect::IsAutoPlay)
      .registerKind();
  KindBuilder<FloatGroupEffect>("FloatGroupEffect")
      .number("distance", &FloatGroupEffect::distance)
      .number("move_time", &FloatGroupEffect::move_time, 0)
      .curve("move_curve", &FloatGroupEffect::move_curve)
      .number("delay_time", &FloatGroupEffect::delay_time, 0)
      .number("fade_time", &FloatGroupEffect::fade_time, 0)
      .curve("fade_curve", &FloatGroupEffect::fade_curve)
      .vec2("originPosition", &FloatGroupEffect::originPosition)
      .number("begin_delay_time", &FloatGroupEffect::begin_delay_time, 0)
      .registerKind();
  KindBuilder<FloatImageEffect>("FloatImageEffect")
      .number("distance", &FloatImageEffect::distance)
      .number("move_time", &FloatImageEffect::move_time, 0)
      .curve("move_curve", &FloatImageEffect::move_curve)
      .number("delay_time", &FloatImageEffect::delay_time, 0)
      .number("fade_time", &FloatImageEffect::fade_time, 0)
      .curve("fade_curve", &FloatImageEffect::fade_curve)
      .registerKind();
  KindBuilder<FloatTextEffect>("FloatTextEffect")
      .number("move_time", &FloatTextEffect::move_time, 0)
      .curve("move_curve", &FloatTextEffect::move_curve)
      .number("pause_time", &FloatTextEffect::pause_time, 0)
      .number("distance", &FloatTextEffect::distance)
      .number("fade_time", &FloatTextEffect::fade_time, 0)
      .curve("fade_curve", &FloatTextEffect::fade_curve)
      .registerKind();
  KindBuilder<FlyEffect>("FlyEffect")
      .number("fly_time", &FlyEffect::fly_time, 0)
      .curve("fly_curve", &FlyEffect::fly_curve)
      .registerKind();
  KindBuilder<FlyImageEffect>("FlyImageEffect").registerKind();
  // The sprite list is set by the code that builds the animation.
  KindBuilder<ImageSwitchEffect> frames("ImageSwitchEffect");
  frames.integer("frame", &ImageSwitchEffect::frame)
      .flag("bAutoPlay", &ImageSwitchEffect::bAutoPlay)
      .flag("bLoop", &ImageSwitchEffect::bLoop)
      .registerKind();
  KindBuilder<MoveEffect>("MoveEffect")
      .number("move_time", &MoveEffect::move_time, 0)
      .curve("move_curve", &MoveEffect::move_curve)
      .vec2("begin_anch_pos", &MoveEffect::begin_anch_pos)
      .flag("is_auto_play", &MoveEffect::is_auto_play)
      .registerKind();
  KindBuilder<MoveInAndOutEffect>("MoveInAndOutEffect")
      .number("move_in_time", &MoveInAndOutEffect::move_in_time, 0)
      .curve("move_in_curve", &MoveInAndOutEffect::move_in_curve)
      .number("delay_time", &MoveInAndOutEffect::delay_time, 0)
      .number("move_out_time", &MoveInAndOutEffect::move_out_time, 0)
      .curve("move_out_curve", &MoveInAndOutEffect::move_out_curve)
      .registerKind();
  KindBuilder<NumberChangeEffect> number("NumberChangeEffect");
  {
    auto& p = number.custom("type", PropertyType::Enum);
    p.enumNames = {"IntType", "FloatType"};
    p.get = [](engine::Component& c) {
      return PropertyValue(static_cast<double>(static_cast<NumberChangeEffect&>(c).type));
    };
    p.set = [](engine::Component& c, const PropertyValue& v) {
      static_cast<NumberChangeEffect&>(c).type =
          static_cast<NumberChangeEffect::ShowType>(std::get<double>(v));
    };
  }
  number.integer("Step", &NumberChangeEffect::Step)
      .number("Speed", &NumberChangeEffect::Speed, 0)
      .flag("IsSupportReduce", &NumberChangeEffect::IsSupportReduce)
      .registerKind();
  KindBuilder<RotateCycleEffect>("RotateCycleEffect")
      .number("beginZ", &RotateCycleEffect::beginZ)
      .number("endZ", &RotateCycleEffect::endZ)
      .number("toEndTime", &RotateCycleEffect::toEndTime, 0)
      .integer("shackTimes", &RotateCycleEffect::shackTimes)
      .number("delayTime", &RotateCycleEffect::delayTime, 0)
      .curve("toEndCurve", &RotateCycleEffect::toEndCurve)
      .number("toBeginTime", &RotateCycleEffect::toBeginTime, 0)
      .curve("toBeginCurve", &RotateCycleEffect::toBeginCurve)
      .flag("IsAutoPlay", &RotateCycleEffect::IsAutoPlay)
      .registerKind();
  KindBuilder<RotateEffect>("RotateEffect")
      .number("time", &RotateEffect::time, 0)
      .flag("IsAutoPlay", &RotateEffect::IsAutoPlay)
      .registerKind();
  KindBuilder<RotateController>("RotateController").registerKind();
  KindBuilder<Rotate>("Rotate").vec2("angle", &Rotate::angle).registerKind();
  KindBuilder<ScaleCycleEffect>("ScaleCycleEffect")
      .number("beginScale", &ScaleCycleEffect::beginScale)
      .number("endScale", &ScaleCycleEffect::endScale)
      .number("toEndScaleTime", &ScaleCycleEffect::toEndScaleTime, 0)
      .curve("toEndScaleCurve", &ScaleCycleEffect::toEndScaleCurve)
      .number("toBeginScaleTime", &ScaleCycleEffect::toBeginScaleTime, 0)
      .curve("toBeginScaleCurve", &ScaleCycleEffect::toBeginScaleCurve)
      .flag("IsAutoPlay", &ScaleCycleEffect::IsAutoPlay)
      .registerKind();
  KindBuilder<ScaleDampEffect>("ScaleDampEffect")
      .number("beginScale", &ScaleDampEffect::beginScale)
      .number("MaxScale", &ScaleDampEffect::MaxScale)
      .number("dampScale", &ScaleDampEffect::dampScale)
      .number("scaleTime", &ScaleDampEffect::scaleTime, 0)
      .integer("scaleChangeCount", &ScaleDampEffect::scaleChangeCount)
      .curve("scaleCurve", &ScaleDampEffect::scaleCurve)
      .number("fPlayDelay", &ScaleDampEffect::fPlayDelay, 0)
      .number("fIntervalTime", &ScaleDampEffect::fIntervalTime, 0)
      .registerKind();
  KindBuilder<ScaleFadeCycleEffect>("ScaleFadeCycleEffect")
      .number("BRBeginScale", &ScaleFadeCycleEffect::BRBeginScale)
      .number("BREndScale", &ScaleFadeCycleEffect::BREndScale)
      .number("BRToEndScaleTime", &ScaleFadeCycleEffect::BRToEndScaleTime, 0)
      .curve("BRToEndScaleCurve", &ScaleFadeCycleEffect::BRToEndScaleCurve)
      .number("BRToBeginScaleTime", &ScaleFadeCycleEffect::BRToBeginScaleTime, 0)
      .curve("BRToBeginScaleCurve", &ScaleFadeCycleEffect::BRToBeginScaleCurve)
      .flag("BRIsAutoPlay", &ScaleFadeCycleEffect::BRIsAutoPlay)
      .number("BRToBeginFadeTime", &ScaleFadeCycleEffect::BRToBeginFadeTime, 0)
      .number("BRToEndedFadeTime", &ScaleFadeCycleEffect::BRToEndedFadeTime, 0)
      .registerKind();
  KindBuilder<TextVerticalGradientEffect>("TextVerticalGradientEffect")
      .color("colorTop", &TextVerticalGradientEffect::colorTop)
      .color("colorBottom", &TextVerticalGradientEffect::colorBottom)
      .registerKind();
}

void registerSequencers() {
  KindBuilder<SpinAnimController>("SpinAnimController")
      .flag("IsAutoPlay", &SpinAnimController::IsAutoPlay)
      .registerKind();
  KindBuilder<SpinAnimationSequence>("SpinAnimationSequence")
      .flag("IsAutoPlay", &SpinAnimationSequence::IsAutoPlay)
      .registerKind();
  KindBuilder<SpinAnimAutoCtrl> autoCtrl("SpinAnimAutoCtrl");
  {
    // Each entry "name" or "name loop".
    auto& p = autoCtrl.custom("objs_ani", PropertyType::TextList);
    p.get = [](engine::Component& c) {
      std::vector<std::string> out;
      for (const auto& cfg : static_cast<SpinAnimAutoCtrl&>(c).objs_ani)
        out.push_back(cfg.name + (cfg.isLoop ? " loop" : ""));
      return PropertyValue(std::move(out));
    };
    p.set = [](engine::Component& c, const PropertyValue& v) {
      auto& ctrl = static_cast<SpinAnimAutoCtrl&>(c);
      ctrl.objs_ani.clear();
      for (const std::string& entry : std::get<std::vector<std::string>>(v)) {
        const bool loop = entry.size() > 5 && entry.compare(entry.size() - 5, 5, " loop") == 0;
        ctrl.objs_ani.push_back({loop, loop ? entry.substr(0, entry.size() - 5) : entry});
      }
    };
  }
  autoCtrl.number("times_hide", &SpinAnimAutoCtrl::times_hide, 0).registerKind();
  KindBuilder<AnimationController> clips("AnimationController");
  {
    auto& p = clips.custom("clip", PropertyType::Text);
    p.get = [](engine::Component& c) {
      auto& ctrl = static_cast<AnimationController&>(c);
      return PropertyValue(ctrl.clip ? ctrl.clip->name() : std::string());
    };
    p.set = [](engine::Component& c, const PropertyValue& v) {
      static_cast<AnimationController&>(c).clip = MotionAssets::clip(std::get<std::string>(v));
    };
  }
  {
    auto& p = clips.custom("clips", PropertyType::TextList);
    p.get = [](engine::Component& c) {
      std::vector<std::string> out;
      for (const auto& clip : static_cast<AnimationController&>(c).clips)
        out.push_back(clip ? clip->name() : "");
      return PropertyValue(std::move(out));
    };
    p.set = [](engine::Component& c, const PropertyValue& v) {
      auto& ctrl = static_cast<AnimationController&>(c);
      ctrl.clips.clear();
      for (const std::string& name : std::get<std::vector<std::string>>(v))
        ctrl.clips.push_back(MotionAssets::clip(name));
    };
  }
  clips.registerKind();
}

}  // namespace

void registerUiKitKinds() {
  engine::motion::registerMotionKinds();
  registerEffects();
  registerSequencers();
}

}  // namespace bingo::ui
