// Animator: keyframe clips played by name, and the integer parameters its rules read.
//   local animator = Animator.Get(go); local seconds = animator:Play("open")
#include "engine/motion/animator.h"
#include "host/lua/bindings.h"
#include "host/lua/ui_binding.h"

namespace bingo::host::lua {

namespace {

using engine::motion::Animator;

const BoundClass kAnimatorClass{"Animator", &kComponentClass};

template <auto Fn>
constexpr lua_CFunction M = WrapMethod<Fn, kAnimatorClass>::Function;

constexpr float (Animator::*kPlayByName)(std::string_view) = &Animator::play;

}  // namespace

void RegisterAnimator(lua_State* L) {
  ClassBuilder b(L, kAnimatorClass);
  WidgetStatics<Animator, kAnimatorClass>::Register(b);
  b.Method("Play", M<kPlayByName>)
      .Method("Stop", M<&Animator::stop>)
      .Method("ClipLength", M<&Animator::clipLength>)
      .Method("SetInteger", M<&Animator::setInteger>)
      .Method("GetInteger", M<&Animator::getInteger>)
      .Property("playing", M<&Animator::playing>)
      .Property("time", M<&Animator::time>);
}

}  // namespace bingo::host::lua
