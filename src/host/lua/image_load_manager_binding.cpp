/*
 * Lets scripts load images from URLs into UI components in two ways: through methods of the
 * current world's ImageLoadManager, and through a shorter static NativeTool call that finds the
 * manager itself and uses fixed defaults. Small helpers turn optional trailing arguments into a
 * placeholder sprite and a caching mode.
 */
#include "engine/ui/image.h"
#include "host/image_load_manager.h"
#include "host/lua/bindings.h"
#include "host/lua/classes.h"
#include "host/lua/ui_binding.h"

namespace bingo::host::lua {

const BoundClass kImageLoadManagerClass{"ImageLoadManager", &kManagerClass};
const BoundClass kNativeToolClass{"NativeTool"};

namespace {

// Nil or a missing argument means memoryDisk. Otherwise 0 to 2 is cast directly, so the constants
// registered below have to agree with the enum's values.
SpriteCachingStratege Stratege(const Args& a, int i) {
  if (a.isNil(i)) return SpriteCachingStratege::memoryDisk;
  const int value = a.Int(i, "stratege");
  if (value < 0 || value > 2) throw std::runtime_error("ImageLoadManager: stratege must be 0, 1 or 2");
  return static_cast<SpriteCachingStratege>(value);
}

// Takes the sprite the other image has at the time of the call and shares its ownership; a sprite
// set on that image later does not change the placeholder.
std::shared_ptr<const engine::ui::Sprite> DefaultSprite(const Args& a, int i) {
  if (a.isNil(i)) return nullptr;
  auto* image = a.Instance<engine::ui::Image>(i, kImageClass, "deft");
  return image ? image->sprite() : nullptr;
}

int Instance(lua_State* L) {
  return Protect(L, [L] {
    Push(L, static_cast<engine::Component*>(&ImageLoadManager::Instance(CurrentWorld(Args(L)))));
    return 1;
  });
}

// manager:SetUrlSprite(image, url[, deftImage[, stratege]]): the placeholder is another image's sprite.
int SetUrlSprite(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // Self is checked before the arguments, but C++ leaves the order among those open, so with
    // several bad ones the error may name any of them.
    a.Self<ImageLoadManager>(kImageLoadManagerClass)
        ->SetUrlSprite(a.Instance<engine::ui::Image>(2, kImageClass, "image"), std::string(a.Text(3, "url")),
                       DefaultSprite(a, 4), Stratege(a, 5));
    return 0;
  });
}

// Here the fourth argument is text, not an image as in SetUrlSprite; nil becomes an empty string.
int SetUrlTexture(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    a.Self<ImageLoadManager>(kImageLoadManagerClass)
        ->SetUrlTexture(a.Instance<engine::ui::RawImage>(2, kRawImageClass, "image"),
                        std::string(a.Text(3, "url")),
                        a.isNil(4) ? std::string() : std::string(a.Text(4, "deft")), Stratege(a, 5));
    return 0;
  });
}

// A static call has no self, so the image is slot 1 and the URL slot 2.
int NativeSetUrlSprite(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    ImageLoadManager::Instance(CurrentWorld(a))
        .SetUrlSprite(a.Instance<engine::ui::Image>(1, kImageClass, "image"), std::string(a.Text(2, "url")),
                      nullptr, SpriteCachingStratege::memoryDisk);
    return 0;
  });
}

}  // namespace

void RegisterImageLoadManager(lua_State* L) {
  // Without this entry Instance would push a plain Component handle, which lacks the methods bound
  // below.
  RegisterComponentClass(typeid(ImageLoadManager), kImageLoadManagerClass);
  ClassBuilder(L, kImageLoadManagerClass)
      .StaticProperty("Instance", Instance)
      .Constant("networking", 0.0)
      .Constant("memory", 1.0)
      .Constant("memoryDisk", 2.0)
      .Method("SetUrlSprite", SetUrlSprite)
      .Method("SetUrlTexture", SetUrlTexture)
      .Method("CacheTextureToMemory",
              WrapMethod<&ImageLoadManager::CacheTextureToMemory, kImageLoadManagerClass>::Function);
  ClassBuilder(L, kNativeToolClass).Static("SetUrlSprite", NativeSetUrlSprite);
}

}  // namespace bingo::host::lua
