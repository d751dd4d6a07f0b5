/*
 * Shows pictures from URLs in UI widgets, looking in memory first, then in the disk cache if asked
 * to, then on the network. SetUrlSprite and SetUrlTexture answer from the maps or call Load, which
 * reads a PNG or starts a request. Both ways end in Loaded, which decodes the bytes, fills the
 * map, updates the widget and saves downloaded pictures. Completions are posted to the main
 * thread, so the maps have no lock and the public methods belong on that thread.
 */
#include "host/image_load_manager.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/sdl/png_file.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_store.h"
#include "engine/world.h"
#include "foundation/game_tool.h"
#include "host/resource_manager.h"

namespace bingo::host {

namespace fs = std::filesystem;

namespace {

// While this is empty there is no disk cache: GetDiskTexturePath gives nothing and pictures are
// kept in memory only.
fs::path& cacheFolder() {
  static fs::path folder;
  return folder;
}

void warn(const std::string& text) {
  engine::logLine(engine::LogLevel::Warning, text);
}

}  // namespace

// The widget a download is for (none when only caching), and whether it wants a sprite.
struct ImageLoadManager::Target {
  // A shared cell instead of a plain pointer, since the widget may be destroyed during the
  // download; Loaded reads the cell again before use.
  std::shared_ptr<engine::Component* const> alive;
  // Also decides which widget type Loaded casts to, so it must be true for a RawImage and false
  // for an Image.
  bool texture = false;
};

// A holder that is already marked for destruction is passed over and a new one is made, so callers
// don't get a manager about to vanish.
ImageLoadManager& ImageLoadManager::Instance(engine::World& world) {
  if (engine::SceneObject* holder = world.find("ImageLoadManager")) {
    if (auto* manager = holder->getComponent<ImageLoadManager>(); manager && !holder->destroyPending())
      return *manager;
  }
  engine::SceneObject* holder = world.createObject("ImageLoadManager");
  holder->markPersistent();
  return *holder->addComponent<ImageLoadManager>();
}

void ImageLoadManager::SetCacheFolder(fs::path folder) {
  cacheFolder() = std::move(folder);
}

// One key serves the maps, the texture names and the file names on disk. Changing it would leave
// existing cache files unfound.
std::string ImageLoadManager::Key(const std::string& url) {
  return foundation::GameTool::EncryptString(url);
}

// An explicitly set store wins over the resource manager's; null when there is neither.
engine::ui::SpriteStore* ImageLoadManager::Store() {
  if (store_) return store_;
  host::ResourceManager* resources = ResManager();
  return resources ? &resources->Sprites() : nullptr;
}

engine::WebClient& ImageLoadManager::Client() {
  if (!client_) {
    engine::World* scene = &object().world();
    client_ = std::make_unique<engine::WebClient>(
        [scene](std::function<void()> action) { scene->mainThread().post(std::move(action)); }, security_);
  }
  return *client_;
}

std::shared_ptr<const engine::ui::Sprite> ImageLoadManager::CachedSprite(const std::string& url) const {
  auto it = rs_cache_sprite.find(Key(url));
  return it == rs_cache_sprite.end() ? nullptr : it->second;
}

// Creates the folder when needed. The result ends in "/" because Load appends the file name
// directly.
std::optional<std::string> ImageLoadManager::GetDiskTexturePath() const {
  if (cacheFolder().empty()) return std::nullopt;
  const fs::path folder = cacheFolder() / "images";
  std::error_code error;
  fs::create_directories(folder, error);
  if (error || !fs::is_directory(folder)) return std::nullopt;
  return folder.string() + "/";
}

std::uintmax_t ImageLoadManager::GetDirectoriesSize(const fs::path& dirPath) {
  std::error_code error;
  if (!fs::is_directory(dirPath, error)) return 0;
  std::uintmax_t total = 0;
  for (fs::recursive_directory_iterator it(dirPath, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error)) total += it->file_size(error);
  }
  return total;
}

// The default picture is shown at once and stays if the download fails. The networking strategy
// skips the memory map, and only memoryDisk lets Load try the disk.
void ImageLoadManager::SetUrlSprite(engine::ui::Image* image, const std::string& url,
                                    std::shared_ptr<const engine::ui::Sprite> deft,
                                    SpriteCachingStratege stratege) {
  if (!image || url.empty()) return;
  if (deft) image->setSprite(deft);
  if (stratege != SpriteCachingStratege::networking) {
    if (auto cached = CachedSprite(url)) {
      image->setSprite(cached);
      return;
    }
  }
  Load(std::make_shared<Target>(Target{image->aliveCell(), false}), url,
       stratege == SpriteCachingStratege::memoryDisk);
}

void ImageLoadManager::SetUrlTexture(engine::ui::RawImage* image, const std::string& url,
                                     const std::string& deft, SpriteCachingStratege stratege) {
  if (!image || url.empty()) return;
  if (!deft.empty()) image->setTexture(deft);
  if (stratege != SpriteCachingStratege::networking) {
    if (auto it = rs_cache_texture.find(Key(url)); it != rs_cache_texture.end()) {
      image->setTexture(it->second);
      return;
    }
  }
  Load(std::make_shared<Target>(Target{image->aliveCell(), true}), url,
       stratege == SpriteCachingStratege::memoryDisk);
}

// Has no widget to update. It goes to the network without trying the disk, and the result is still
// saved there.
void ImageLoadManager::CacheTextureToMemory(const std::string& url) {
  if (url.empty() || HasCachedTexture(url)) return;
  Load(std::make_shared<Target>(Target{nullptr, true}), url, false);
}

// With `isLoacl` the disk is tried first; a missing, empty or oversized file leads to a second
// call with false, so there is at most one such step.
void ImageLoadManager::Load(std::shared_ptr<Target> target, std::string url, bool isLoacl) {
  const std::optional<std::string> folder = GetDiskTexturePath();
  if (!folder) isLoacl = false;
  if (isLoacl) {
    std::ifstream in(*folder + Key(url) + ".png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.good() || in.eof()) {
      if (!bytes.empty() && bytes.size() <= kMaxPictureBytes)
        return Loaded(target, url, true, std::move(bytes));
    }
    return Load(std::move(target), std::move(url), false);
  }
  if (const std::string refused = engine::checkWebUrl(url, security_); !refused.empty()) {
    warn(">>>>>下载图片出错了:" + url + " (" + refused + ")");
    return;
  }
  engine::WebRequest request;
  request.url = url;
  request.timeoutMilliseconds = 30000;
  request.stallSeconds = 15;
  // The completion may arrive after the manager is destroyed, so it holds only a weak reference;
  // `target` is kept alive by its shared pointer.
  engine::WeakRef<ImageLoadManager> self(this);
  Client().start(std::move(request), [self, target, url](const engine::WebResponse& response) {
    ImageLoadManager* manager = self.get();
    if (!manager) return;
    if (response.failed() || response.body.empty()) {
      warn(">>>>>下载图片出错了:" + url + (response.error.empty() ? "" : " (" + response.error + ")"));
      return;
    }
    if (response.body.size() > kMaxPictureBytes) {
      warn(">>>>>下载图片出错了:" + url + " (larger than 10 MiB)");
      return;
    }
    manager->Loaded(target, url, false, response.body);
  });
}

void ImageLoadManager::Loaded(const std::shared_ptr<Target>& target, const std::string& url, bool isLoacl,
                              std::string bytes) {
  engine::ui::SpriteStore* store = Store();
  if (!store) return;
  const std::string key = Key(url);
  const std::string name = "url:" + key;
  auto id = store->textures().decode(name, bytes);
  if (!id) {
    // The retry passes false, so bad bytes from the network end in the warning below instead of
    // another round.
    if (isLoacl) return Load(target, url, false);  // a damaged cache file: fetch it again
    warn(">>>>>下载图片出错了:" + url + " (not a picture)");
    return;
  }
  const engine::ui::Texture* texture = store->textures().get(*id);
  engine::Component* widget = target->alive ? *target->alive : nullptr;
  // The picture is cached even when the widget is gone or inactive; only the display is skipped.
  const bool show = widget && widget->activeAndEnabled();
  if (target->texture) {
    rs_cache_texture[key] = name;
    if (show) static_cast<engine::ui::RawImage*>(widget)->setTexture(name);
  } else {
    auto sprite = std::make_shared<engine::ui::Sprite>();
    sprite->name = name;
    sprite->texture = *id;
    // The region covers the whole picture: 64 by 32 pixels give {0, 0, 64, 32}.
    sprite->region = {0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    sprite->pivot = {0.0f, 0.0f};
    rs_cache_sprite[key] = sprite;
    if (show) static_cast<engine::ui::Image*>(widget)->setSprite(sprite);
  }
  if (!isLoacl) SaveTextureToDisk(url, name);
}

// Writes the decoded pixels instead of the received bytes, so the file is a PNG, as its name says,
// whatever format was downloaded.
void ImageLoadManager::SaveTextureToDisk(const std::string& url, const std::string& textureName) {
  const std::optional<std::string> folder = GetDiskTexturePath();
  engine::ui::SpriteStore* store = Store();
  if (!folder || !store) return;
  const engine::ui::Texture* texture = store->textures().get(store->textures().find(textureName));
  if (!texture) return;
  const std::string error =
      engine::sdl::writePng(fs::path(*folder) / (Key(url) + ".png"),
                            engine::sdl::PixelImage{texture->width, texture->height, texture->rgba});
  if (!error.empty()) warn(">>>>>【图片】写入磁盘图片文件失败 " + error);
}

// The client goes first, so no transfer is running while the folder is measured. Above the limit
// the whole folder is removed, not just the oldest files; a size equal to the limit is kept.
void ImageLoadManager::onDestroy() {
  client_.reset();
  if (cacheFolder().empty()) return;
  const fs::path folder = cacheFolder() / "images";
  if (GetDirectoriesSize(folder) > static_cast<std::uintmax_t>(rs_max_disk_save)) {
    std::error_code error;
    fs::remove_all(folder, error);
    if (error) warn("picture cache: " + folder.string() + " not removed: " + error.message());
  }
}

}  // namespace bingo::host
