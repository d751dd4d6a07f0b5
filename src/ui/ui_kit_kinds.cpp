/*
 * Describes the UI components to the engine's kind registry, so that they can be created by name
 * and have their fields read and written as named properties. Plain fields are bound by member
 * pointer through KindBuilder; fields that need conversion get a custom property with its own get
 * and set functions. Those two are inverses: get turns the live field into names, objects or
 * records, and set rebuilds the field from them. Each kind is registered after its last property
 * has been added. registerUiKitKinds is the entry point and runs the four group functions below,
 * which share no state of their own.
 */
#include "ui/ui_kit_kinds.h"

#include "engine/motion/kind_builder.h"
#include "engine/motion/motion_assets.h"
#include "host/sprite_manager.h"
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
#include "ui/layout_item_skin.h"
#include "ui/layout_tool.h"
#include "ui/loop_list_view_auto_page.h"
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
#include "ui/scroll_rect_cycle_effect.h"
#include "ui/shop_loop_list.h"
#include "ui/skeleton_shader_fix.h"
#include "ui/spin_anim_auto_ctrl.h"
#include "ui/spin_anim_controller.h"
#include "ui/spin_animation_sequence.h"
#include "ui/table_view_cells.h"
#include "ui/text_vertical_gradient_effect.h"
#include "ui/ui_balance.h"
#include "ui/ui_dropdown.h"
#include "ui/ui_redpoint.h"
#include "ui/ui_skin.h"

namespace bingo::ui {

namespace {

using engine::motion::atLeast;
using engine::motion::KindBuilder;
using engine::motion::MotionAssets;
using engine::ui::PropertyDef;
using engine::ui::PropertyRecord;
using engine::ui::PropertyType;
using engine::ui::PropertyValue;

// Nothing is filtered out, so the result has the length and order of the references, and entry i
// still belongs to reference i.
std::vector<engine::SceneObject*> objectsOf(const std::vector<ObjectRef>& refs) {
  std::vector<engine::SceneObject*> out;
  for (const ObjectRef& r : refs) out.push_back(r.get());
  return out;
}

// The reverse of objectsOf. The braces pick the vector's iterator-range constructor, which builds
// one ObjectRef from each pointer in order.
std::vector<ObjectRef> refsTo(const std::vector<engine::SceneObject*>& objects) {
  return {objects.begin(), objects.end()};
}

// Objects of the tree, by their paths.
template <class T>
void objectList(KindBuilder<T>& kind, std::string name, std::vector<ObjectRef> T::*field) {
  // The property is filled in through the reference that custom returns. Both lambdas capture the
  // member pointer by value, because they run long after this function has returned. Their
  // static_cast is unchecked: it relies on the property being used only with components of type T.
  auto& p = kind.custom(std::move(name), PropertyType::ReferenceList);
  p.get = [field](engine::Component& c) { return PropertyValue(objectsOf(static_cast<T&>(c).*field)); };
  p.set = [field](engine::Component& c, const PropertyValue& v) {
    static_cast<T&>(c).*field = refsTo(std::get<std::vector<engine::SceneObject*>>(v));
  };
}

// One component of a kind elsewhere in the tree, by its object's path.
template <class T, class C>
void componentRef(KindBuilder<T>& kind, std::string name, engine::WeakRef<C> T::*field, std::string kindName) {
  auto& p = kind.custom(std::move(name), PropertyType::Reference);
  // The name is tested here before the next line moves it away; swapping the two lines would make
  // the test look at a moved-from string. An empty name means that the property points at a rect
  // instead of a component kind, as for "scroll_rect_content".
  p.target = kindName.empty() ? engine::ui::ReferenceTarget::Rect : engine::ui::ReferenceTarget::Kind;
  p.targetKind = std::move(kindName);
  // The property carries the object that owns the component, not the component itself. A reference
  // that is unset, or whose component is gone, reads as a null object.
  p.get = [field](engine::Component& c) -> PropertyValue {
    C* target = (static_cast<T&>(c).*field).get();
    return target ? &target->object() : static_cast<engine::SceneObject*>(nullptr);
  };
  // The component is looked up on the given object when the property is set. A null object, or one
  // without a C, clears the field, so a component added to that object later isn't picked up until
  // the property is set again.
  p.set = [field](engine::Component& c, const PropertyValue& v) {
    engine::SceneObject* o = std::get<engine::SceneObject*>(v);
    static_cast<T&>(c).*field = engine::WeakRef<C>(o ? o->getComponent<C>() : nullptr);
  };
}

// The field starts without a check of its own; stepList adds one afterwards where a number has a
// lower limit.
PropertyDef recordField(std::string name, PropertyType type) {
  PropertyDef f;
  f.name = std::move(name);
  f.type = type;
  return f;
}

// The steps of a SpinAnimationSequence as records; a saved step holds the fields that differ
// from a new step's.
PropertyRecord stepRecord(const SpinAnimCfg& step) {
  // A default-constructed step is the yardstick for what gets saved. stepOf starts from the same
  // defaults, so an omitted field comes back unchanged. Changing a default in SpinAnimCfg
  // therefore also changes what already saved steps mean wherever they omit that field.
  const SpinAnimCfg fresh;
  PropertyRecord r;
  if (step.name != fresh.name) r.set("name", step.name);
  if (step.isLoop != fresh.isLoop) r.set("isLoop", step.isLoop);
  // Numbers travel as double in a record, and stepOf asks for exactly that type. Widening a float
  // and narrowing it again gives back the same value.
  if (step.time != fresh.time) r.set("time", static_cast<double>(step.time));
  // Tested for emptiness rather than against the fresh step, so an empty list is simply left out.
  if (!step.list_objs.empty()) r.set("list_objs", objectsOf(step.list_objs));
  if (step.objs_time != fresh.objs_time) r.set("objs_time", static_cast<double>(step.objs_time));
  return r;
}

// The reverse of stepRecord: a field that the record lacks keeps its default. Each std::get must
// name the type that stepRecord stored and stepList declares, since asking for another alternative
// throws.
SpinAnimCfg stepOf(const PropertyRecord& r) {
  SpinAnimCfg step;
  if (const PropertyValue* v = r.find("name")) step.name = std::get<std::string>(*v);
  if (const PropertyValue* v = r.find("isLoop")) step.isLoop = std::get<bool>(*v);
  if (const PropertyValue* v = r.find("time")) step.time = static_cast<float>(std::get<double>(*v));
  if (const PropertyValue* v = r.find("list_objs"))
    step.list_objs = refsTo(std::get<std::vector<engine::SceneObject*>>(*v));
  if (const PropertyValue* v = r.find("objs_time")) step.objs_time = static_cast<float>(std::get<double>(*v));
  return step;
}

// The field names and types declared here have to agree with stepRecord and stepOf. A new step
// field needs an entry in all three, otherwise it is lost on saving, on loading or in the
// declaration.
void stepList(KindBuilder<SpinAnimationSequence>& kind) {
  auto& p = kind.custom("list_anim_cfgs", PropertyType::RecordList);
  p.fields.push_back(recordField("name", PropertyType::Text));
  p.fields.push_back(recordField("isLoop", PropertyType::Bool));
  p.fields.push_back(recordField("time", PropertyType::Number));
  // Applies to the field pushed just before, so it has to stay directly behind the push of "time";
  // the same holds for "objs_time" below.
  p.fields.back().check = atLeast(0);
  p.fields.push_back(recordField("list_objs", PropertyType::ReferenceList));
  p.fields.push_back(recordField("objs_time", PropertyType::Number));
  p.fields.back().check = atLeast(0);
  p.get = [](engine::Component& c) {
    std::vector<PropertyRecord> out;
    // One record per step, in playing order, even for a step that equals the defaults: its record
    // is empty but keeps its place in the list.
    for (const SpinAnimCfg& step : static_cast<SpinAnimationSequence&>(c).list_anim_cfgs)
      out.push_back(stepRecord(step));
    return PropertyValue(std::move(out));
  };
  p.set = [](engine::Component& c, const PropertyValue& v) {
    auto& steps = static_cast<SpinAnimationSequence&>(c).list_anim_cfgs;
    // The new list replaces the old one. Without the clear, setting the property twice would
    // append the steps a second time.
    steps.clear();
    for (const PropertyRecord& r : std::get<std::vector<PropertyRecord>>(v)) steps.push_back(stepOf(r));
  };
}

// The quoted name and the member pointer are independent: renaming a C++ field leaves the property
// name as it was, and changing the string changes the name that descriptions must use. Time fields
// pass an extra 0 to number, while distances, angles, scales and alphas pass none; new fields
// should follow the same pattern.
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
  // This kind exposes no properties, so a description can name it but has no fields of it to set
  // here.
  KindBuilder<FlyImageEffect>("FlyImageEffect").registerKind();
  KindBuilder<ImageSwitchEffect>("ImageSwitchEffect")
      .sprites("anim_sprite", &ImageSwitchEffect::anim_sprite)
      .integer("frame", &ImageSwitchEffect::frame)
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
  // The builder gets a variable because custom returns the property rather than the builder, so a
  // chain can't run on through it. The remaining fields are chained once the custom property is
  // complete.
  KindBuilder<NumberChangeEffect> number("NumberChangeEffect");
  {
    auto& p = number.custom("type", PropertyType::Enum);
    // The value passed around is the enumerator's number as a double, so the order of these names
    // has to agree with the values of ShowType. Inserting an enumerator in the middle would shift
    // the meaning of the later names.
    p.enumNames = {"IntType", "FloatType"};
    p.get = [](engine::Component& c) {
      return PropertyValue(static_cast<double>(static_cast<NumberChangeEffect&>(c).type));
    };
    // The reverse of the cast in get: 1 is stored as 1.0 and becomes the enumerator with value 1
    // again.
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
  // The colours are kept here at full float precision; the reduction to 8 bits happens only when
  // the mesh is coloured. A channel of 0.5 stays 0.5 in the property, but is drawn as round(127.5)
  // / 255 = 128 / 255, about 0.502.
  KindBuilder<TextVerticalGradientEffect>("TextVerticalGradientEffect")
      .color("colorTop", &TextVerticalGradientEffect::colorTop)
      .color("colorBottom", &TextVerticalGradientEffect::colorBottom)
      .registerKind();
}

void registerSequencers() {
  KindBuilder<SpinAnimController>("SpinAnimController")
      .components("arr_spine_anims", &SpinAnimController::arr_spine_anims, "SkeletonAnimation")
      .curves("arr_anim_curves", &SpinAnimController::arr_anim_curves)
      .numbers("arr_total_time", &SpinAnimController::arr_total_time, 0)
      .flag("IsAutoPlay", &SpinAnimController::IsAutoPlay)
      .registerKind();
  KindBuilder<SpinAnimationSequence> sequence("SpinAnimationSequence");
  // Adds the step list while the builder is still open; the kind is registered on the next line,
  // after its last property.
  stepList(sequence);
  sequence.flag("IsAutoPlay", &SpinAnimationSequence::IsAutoPlay).registerKind();
  KindBuilder<SpinAnimAutoCtrl> autoCtrl("SpinAnimAutoCtrl");
  {
    // Each entry "name" or "name loop".
    auto& p = autoCtrl.custom("objs_ani", PropertyType::TextList);
    // Folds the two fields of an entry into one text: "spin" with isLoop set is written as "spin
    // loop", and without it as "spin".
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
        // The suffix is 5 characters long, space included. "spin loop" has 9, so the comparison
        // starts at 4, matches, and leaves the name "spin". The size test comes first because the
        // sizes are unsigned and a shorter entry would wrap around. Being strict, it also takes an
        // entry of just " loop" as a name, so that a looping entry never ends up with an empty
        // one.
        const bool loop = entry.size() > 5 && entry.compare(entry.size() - 5, 5, " loop") == 0;
        // The braces fill the entry by position, the loop flag before the name, so reordering the
        // fields of that struct would break this line.
        ctrl.objs_ani.push_back({loop, loop ? entry.substr(0, entry.size() - 5) : entry});
      }
    };
  }
  // These are object references, unlike "objs_ani" above, whose entries are animation names with a
  // flag.
  objectList(autoCtrl, "objs_hide", &SpinAnimAutoCtrl::objs_hide);
  autoCtrl.number("times_hide", &SpinAnimAutoCtrl::times_hide, 0).registerKind();
  KindBuilder<AnimationController> clips("AnimationController");
  {
    auto& p = clips.custom("clip", PropertyType::Text);
    // The clip is represented by its name, and no clip by an empty text.
    p.get = [](engine::Component& c) {
      auto& ctrl = static_cast<AnimationController&>(c);
      return PropertyValue(ctrl.clip ? ctrl.clip->name() : std::string());
    };
    // The name is resolved when the property is set, and the component then holds the clip itself.
    // Assets that change afterwards aren't looked up again by this property.
    p.set = [](engine::Component& c, const PropertyValue& v) {
      static_cast<AnimationController&>(c).clip = MotionAssets::clip(std::get<std::string>(v));
    };
  }
  {
    auto& p = clips.custom("clips", PropertyType::TextList);
    p.get = [](engine::Component& c) {
      std::vector<std::string> out;
      // A missing clip is written as an empty name instead of being skipped. For a first clip "a",
      // a gap and a third clip "b" the list is "a", "", "b", so the positions survive saving.
      for (const auto& clip : static_cast<AnimationController&>(c).clips)
        out.push_back(clip ? clip->name() : "");
      return PropertyValue(std::move(out));
    };
    p.set = [](engine::Component& c, const PropertyValue& v) {
      auto& ctrl = static_cast<AnimationController&>(c);
      // Rebuilt from scratch with one entry per name, whatever the lookup returns, so that index i
      // of the names remains index i of the clips.
      ctrl.clips.clear();
      for (const std::string& name : std::get<std::vector<std::string>>(v))
        ctrl.clips.push_back(MotionAssets::clip(name));
    };
  }
  clips.registerKind();
}

void registerLists() {
  KindBuilder<ShopLoopList> shop("ShopLoopList");
  // The target kind is only stored as a name at this point. ShopLoopList and LoopListViewAutoPage
  // refer to each other, so whichever comes first has to name a kind that isn't registered yet.
  // The links are weak references, so the pair doesn't keep itself alive.
  componentRef(shop, "autoPage", &ShopLoopList::autoPage, "LoopListViewAutoPage");
  componentRef(shop, "list", &ShopLoopList::list, "ListView");
  shop.registerKind();
  KindBuilder<LoopListViewAutoPage> pager("LoopListViewAutoPage");
  componentRef(pager, "mgr", &LoopListViewAutoPage::mgr, "ShopLoopList");
  componentRef(pager, "loop_list", &LoopListViewAutoPage::loop_list, "ListView");
  pager.number("loop_time", &LoopListViewAutoPage::loop_time, 0)
      .flag("auto_play", &LoopListViewAutoPage::auto_play)
      .registerKind();
  KindBuilder<ScrollRectCycleEffect> banner("ScrollRectCycleEffect");
  banner.curve("moveCurve", &ScrollRectCycleEffect::moveCurve)
      .number("delayTime", &ScrollRectCycleEffect::delayTime, 0)
      .flag("IsAutoPlay", &ScrollRectCycleEffect::IsAutoPlay);
  componentRef(banner, "scroll_rect", &ScrollRectCycleEffect::scroll_rect, "ScrollView");
  // The empty kind name makes this a reference to a rect; the other references in this function
  // name a component kind.
  componentRef(banner, "scroll_rect_content", &ScrollRectCycleEffect::scroll_rect_content, "");
  banner.registerKind();
  // The table cells have their own registration function and join the lists here, so callers of
  // registerUiKitKinds don't need to call it as well.
  registerTableCellKinds();
}

void registerWidgets() {
  KindBuilder<UIRedpoint> redpoint("UIRedpoint");
  {
    // The getter hands out a copy of the text, so changing a value that was read doesn't touch the
    // component; only set does.
    auto& p = redpoint.custom("keypath", PropertyType::Text);
    p.get = [](engine::Component& c) { return PropertyValue(static_cast<UIRedpoint&>(c).keypath); };
    p.set = [](engine::Component& c, const PropertyValue& v) {
      static_cast<UIRedpoint&>(c).keypath = std::get<std::string>(v);
    };
  }
  redpoint.registerKind();
  // The dropdown's own settings, on the dropdown that always reports a choice.
  if (const engine::ui::ComponentKind* plain = engine::ui::ComponentKinds::builtIn().find("Dropdown")) {
    // Works on a copy, so the plain kind stays as it is. The copied properties also fit
    // UIDropdown, because it derives from the engine's Dropdown and adds no fields.
    engine::ui::ComponentKind k = *plain;
    k.name = "UIDropdown";
    // The three functions that depend on the concrete class are replaced together with the name.
    // If add were left as copied, the new name would still create a plain dropdown.
    k.add = [](engine::SceneObject& o) -> engine::Component* { return o.addComponent<UIDropdown>(); };
    k.makeDefault = [] { return std::make_unique<UIDropdown>(); };
    // The dynamic_cast tells the two apart: a plain Dropdown gives null and isn't counted as a
    // UIDropdown.
    k.is = [](const engine::Component& c) { return dynamic_cast<const UIDropdown*>(&c) != nullptr; };
    engine::ui::ComponentKinds::registerKind(std::move(k));
  }
  KindBuilder<UISkin>("UISkin").integer("festival_spin_type", &UISkin::festival_spin_type).registerKind();
  KindBuilder<LayoutItemSkin> skin("LayoutItemSkin");
  skin.sprites("banner_sprite", &LayoutItemSkin::banner_sprite);
  {
    auto& p = skin.custom("gift_spine", PropertyType::Text);
    // As with the animation clips, the asset is represented by its name and a missing one by an
    // empty text.
    p.get = [](engine::Component& c) {
      const auto& data = static_cast<LayoutItemSkin&>(c).gift_spine;
      return PropertyValue(data ? data->name() : std::string());
    };
    p.set = [](engine::Component& c, const PropertyValue& v) {
      static_cast<LayoutItemSkin&>(c).gift_spine = MotionAssets::skeleton(std::get<std::string>(v));
    };
    // Returns an empty text when the value is acceptable and a message otherwise. The || binds
    // tighter than the ?:, so both an empty name, which stands for no skeleton, and a name that is
    // found pass. An unknown name such as box yields "unknown skeleton 'box'".
    p.check = [](const PropertyValue& v) {
      const auto& name = std::get<std::string>(v);
      return name.empty() || MotionAssets::skeleton(name) ? std::string() : "unknown skeleton '" + name + "'";
    };
  }
  {
    auto& p = skin.custom("lock_sprite", PropertyType::Sprite);
    // The value pairs the sprite with its name; without a sprite the name is empty and the pointer
    // null.
    p.get = [](engine::Component& c) {
      const auto& sprite = static_cast<LayoutItemSkin&>(c).lock_sprite;
      return PropertyValue(engine::ui::SpriteValue{sprite ? sprite->name : std::string(), sprite});
    };
    // Only the sprite is taken over. The name in the value is ignored, because get derives it from
    // the sprite again.
    p.set = [](engine::Component& c, const PropertyValue& v) {
      static_cast<LayoutItemSkin&>(c).lock_sprite = std::get<engine::ui::SpriteValue>(v).sprite;
    };
  }
  skin.number("panel_gift_scale", &LayoutItemSkin::panel_gift_scale).registerKind();
  KindBuilder<LayoutTool>("LayoutTool").registerKind();
  KindBuilder<UIBalance>("UIBalance").flag("is_money_code", &UIBalance::is_money_code).registerKind();
  KindBuilder<SkeletonShaderFix>("SkeletonShaderFix").registerKind();
  // This kind is registered by the host's own function, and is called here so that it becomes
  // available along with the widgets.
  host::registerSpriteManagerKind();
}

}  // namespace

// The engine's motion kinds are registered ahead of the kinds of this library. A new component
// belongs in one of the four group functions, which can't be called from outside because they sit
// in the unnamed namespace.
void registerUiKitKinds() {
  engine::motion::registerMotionKinds();
  registerEffects();
  registerSequencers();
  registerLists();
  registerWidgets();
}

}  // namespace bingo::ui
