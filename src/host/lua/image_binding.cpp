/*
 * Makes Image usable from Lua on top of the members copied from Graphic, so RegisterGraphic has to
 * run first. Simple properties go straight through WrapMethod. Sprites travel as names looked up
 * among the loaded screen sprites, and the two enums travel as integers through a shared getter
 * and a range-checking setter.
 */
#include "engine/ui/image.h"
#include "engine/ui/screen_description.h"
#include "host/lua/bindings.h"
#include "host/lua/ui_binding.h"

namespace bingo::host::lua {

const BoundClass kImageClass{"Image", &kGraphicClass};

namespace {

using engine::ui::Image;

template <auto Fn>
constexpr lua_CFunction M = WrapMethod<Fn, kImageClass>::Function;

// The sprite by its name; "" for none.
int SpriteName(lua_State* L) {
  return Protect(L, [L] {
    const auto& sprite = Args(L).Self<Image>(kImageClass)->sprite();
    Push(L, sprite ? std::string_view(sprite->name) : std::string_view());
    return 1;
  });
}

// By name from the sprites the screens have loaded; "" or nil clears it. An unknown name is an
// error, so that a misspelt sprite shows at once.
int SetSprite(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    Image* self = a.Self<Image>(kImageClass);
    // A missing argument counts as nil here too.
    std::string_view name = a.isNil(2) ? std::string_view() : a.Text(2, "sprite");
    if (name.empty()) {
      self->setSprite(nullptr);
      return 0;
    }
    auto sprite = ScriptScreenLibrary().sprites().find(name);
    // Throws before setSprite is reached, so an unknown name leaves the present sprite in place.
    if (!sprite)
      a.failValue(2, "sprite", ("a loaded sprite's name, not \"" + std::string(name) + "\"").c_str());
    self->setSprite(std::move(sprite));
    return 0;
  });
}

template <class E, int Count>
int enumGetter(lua_State* L, E (Image::*get)() const) {
  return Protect(L, [L, get] {
    Push(L, static_cast<int>((Args(L).Self<Image>(kImageClass)->*get)()));
    return 1;
  });
}

// Count is the number of accepted values: with 3, the values 0 to 2 pass and 3 is refused before
// the cast. The value is checked before the handle, so it is the one reported when both are wrong.
template <class E, int Count>
int enumSetter(lua_State* L, void (Image::*set)(E), const char* name) {
  return Protect(L, [L, set, name] {
    Args a(L);
    int v = a.Int(2, name);
    if (v < 0 || v >= Count) a.failValue(2, name, ("a value from 0 to " + std::to_string(Count - 1)).c_str());
    (a.Self<Image>(kImageClass)->*set)(static_cast<E>(v));
    return 0;
  });
}

int Type(lua_State* L) {
  return enumGetter<engine::ui::ImageType, 3>(L, &Image::type);
}
int SetType(lua_State* L) {
  return enumSetter<engine::ui::ImageType, 3>(L, &Image::setType, "type");
}
int FillMethod(lua_State* L) {
  return enumGetter<engine::ui::FillMethod, 5>(L, &Image::fillMethod);
}
int SetFillMethod(lua_State* L) {
  return enumSetter<engine::ui::FillMethod, 5>(L, &Image::setFillMethod, "fillMethod");
}

}  // namespace

void RegisterImage(lua_State* L) {
  ClassBuilder b(L, kImageClass);
  WidgetStatics<Image, kImageClass>::Register(b);
  // Two numberings share the class table: Simple to Filled serve type, Horizontal to Radial360
  // serve fillMethod. The number 1 is therefore Sliced for one and Vertical for the other.
  b.Constant("Simple", 0.0)
      .Constant("Sliced", 1.0)
      .Constant("Filled", 2.0)
      .Constant("Horizontal", 0.0)
      .Constant("Vertical", 1.0)
      .Constant("Radial90", 2.0)
      .Constant("Radial180", 3.0)
      .Constant("Radial360", 4.0)
      .Property("sprite", SpriteName, SetSprite)
      .Property("type", Type, SetType)
      .Property("fillMethod", FillMethod, SetFillMethod)
      .Property("fillAmount", M<&Image::fillAmount>, M<&Image::setFillAmount>)
      .Property("fillOrigin", M<&Image::fillOrigin>, M<&Image::setFillOrigin>)
      .Property("fillClockwise", M<&Image::fillClockwise>, M<&Image::setFillClockwise>)
      .Property("preserveAspect", M<&Image::preserveAspect>, M<&Image::setPreserveAspect>)
      .Method("SetNativeSize", M<&Image::setNativeSize>);
}

}  // namespace bingo::host::lua
