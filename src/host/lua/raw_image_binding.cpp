/*
 * Exposes RawImage to Lua as a class derived from the Graphic binding, adding texture and uvRect
 * as readable and writable properties on top of the statics that WidgetStatics registers.
 */
#include "engine/ui/image.h"
#include "host/lua/bindings.h"
#include "host/lua/ui_binding.h"

namespace bingo::host::lua {

const BoundClass kRawImageClass{"RawImage", &kGraphicClass};

namespace {

using engine::ui::RawImage;

template <auto Fn>
constexpr lua_CFunction M = WrapMethod<Fn, kRawImageClass>::Function;

}  // namespace

void RegisterRawImage(lua_State* L) {
  ClassBuilder b(L, kRawImageClass);
  WidgetStatics<RawImage, kRawImageClass>::Register(b);
  b.Property("texture", M<&RawImage::texture>, M<&RawImage::setTexture>)
      .Property("uvRect", M<&RawImage::uvRect>, M<&RawImage::setUvRect>);
}

}  // namespace bingo::host::lua
