#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/web_request.h"
#include "host/manager.h"

namespace bingo::engine::ui {
class Image;
class RawImage;
class SpriteStore;
struct Sprite;
}  // namespace bingo::engine::ui

namespace bingo::host {

enum class SpriteCachingStratege : std::int32_t { networking = 0, memory = 1, memoryDisk = 2 };

// Pictures addressed by URL for the scripted screens: downloaded, shown in an image or raw-image
// widget, kept in memory for the run and as PNG files in the cache folder's "images/" across
// runs. At exit a disk cache above 200 MiB is wiped whole. Only http(s) addresses are fetched,
// a picture above 10 MiB or one that does not decode is dropped with a log line.
class ImageLoadManager final : public Manager {
 public:
  static constexpr std::int64_t rs_max_disk_save = 209715200;
  static constexpr std::size_t kMaxPictureBytes = 10u * 1024u * 1024u;

  // The one manager of the world, made on a persistent object of its own on first use.
  static ImageLoadManager& Instance(engine::World& world);

  // The app's temporary cache folder (the disk cache lives in its "images/").
  static void SetCacheFolder(std::filesystem::path folder);
  // Where the decoded pictures go; the resource manager's store unless set.
  void SetSpriteStore(engine::ui::SpriteStore* store) { store_ = store; }
  // Which addresses may be fetched (the build's rules unless set; before the first load).
  void SetWebSecurity(engine::WebSecurity security) { security_ = std::move(security); }

  void SetUrlSprite(engine::ui::Image* image, const std::string& url,
                    std::shared_ptr<const engine::ui::Sprite> deft, SpriteCachingStratege stratege);
  void SetUrlTexture(engine::ui::RawImage* image, const std::string& url, const std::string& deft,
                     SpriteCachingStratege stratege);
  void CacheTextureToMemory(const std::string& url);
  // The folder with a trailing slash, created when missing; none when it cannot be.
  std::optional<std::string> GetDiskTexturePath() const;
  static std::uintmax_t GetDirectoriesSize(const std::filesystem::path& dirPath);
  static std::string Key(const std::string& url);

  std::shared_ptr<const engine::ui::Sprite> CachedSprite(const std::string& url) const;
  bool HasCachedTexture(const std::string& url) const { return rs_cache_texture.contains(Key(url)); }

 protected:
  void onDestroy() override;

 private:
  struct Target;
  void Load(std::shared_ptr<Target> target, std::string url, bool isLoacl);
  void Loaded(const std::shared_ptr<Target>& target, const std::string& url, bool isLoacl, std::string bytes);
  void SaveTextureToDisk(const std::string& url, const std::string& textureName);
  engine::ui::SpriteStore* Store();
  engine::WebClient& Client();

  std::map<std::string, std::shared_ptr<const engine::ui::Sprite>> rs_cache_sprite;
  std::map<std::string, std::string> rs_cache_texture;  // key -> texture name in the store
  engine::ui::SpriteStore* store_ = nullptr;
  engine::WebSecurity security_ = engine::defaultWebSecurity();
  std::unique_ptr<engine::WebClient> client_;
};

}  // namespace bingo::host
