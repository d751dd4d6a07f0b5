#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/task.h"
#include "engine/ui/screen_description.h"
#include "engine/ui/sprite_store.h"
#include "host/bundle_archive.h"
#include "host/manager.h"

namespace bingo::host {

enum class AssetType { Prefab, Sprite, SpriteAtlas, AudioClip, Text, Manifest };

// One asset taken from a bundle. Prefabs are screen descriptions; sprite atlases give the names
// of their sprites; audio clips and texts keep their bytes; the manifest lists every bundle.
struct LoadedAsset {
  AssetType type = AssetType::Text;
  std::string name;
  std::shared_ptr<const engine::ui::ScreenDescription> prefab;
  std::shared_ptr<const engine::ui::Sprite> sprite;
  std::vector<std::string> names;  // an atlas's sprites, the manifest's bundles
  std::string bytes;
};
// In the order of the names asked for; an asset missing from its bundle is a null entry.
using AssetList = std::vector<std::shared_ptr<const LoadedAsset>>;
using AssetCallback = std::function<void(const AssetList&)>;

struct AssetBundleInfo {
  std::shared_ptr<const BundleArchive> m_assetBundle;
};

struct LoadAssetRequest {
  AssetType m_asset_type = AssetType::Prefab;
  std::vector<std::string> m_asset_names;
  AssetCallback m_lua_func;
  AssetCallback m_sharp_func;
};

// The asset-bundle loader: finds a bundle by its short name through the manifest, reads it once
// off the main thread, keeps it, and serves asset requests from it, merging the requests that
// arrive while it loads into one loader task.
class ResourceManager final : public Manager {
 public:
  static constexpr const char* kManifestAsset = "AssetBundleManifest";
  static constexpr const char* kManifestEntry = "manifest.json";

  void Initialize(const std::string& manifestName, std::function<void()> initOK);
  void LoadPrefab(const std::string& abName, const std::string& assetName, AssetCallback func);
  void LoadPrefab(const std::string& abName, std::vector<std::string> assetNames, AssetCallback func);
  void LoadPrefabScript(const std::string& abName, std::vector<std::string> assetNames, AssetCallback func);
  void LoadSprite(const std::string& abName, std::vector<std::string> assetNames, AssetCallback func);
  void LoadSpriteAtlas(const std::string& abName, std::vector<std::string> assetNames, AssetCallback func);
  void LoadAudioClip(const std::string& abName, const std::string& assetName, AssetCallback func);
  // The scripts' form: one or more clips, script callback.
  void LoadAudioClips(const std::string& abName, std::vector<std::string> assetNames, AssetCallback func);
  void LoadText(const std::string& abName, std::vector<std::string> assetNames, AssetCallback func);
  // Makes sure every named bundle is loaded, then calls func once (at once for no names).
  void LoadDependencies(const std::vector<std::string>& abNames, std::function<void()> func);
  void UnloadAssetBundle(const std::string& abName, bool isThorough);

  // "StreamingAssets" as it is; else lower case with ".vbund", and a short name looked up in
  // the manifest (empty when unknown or the manifest is not loaded yet).
  std::string GetRealAssetPath(const std::string& abName) const;
  bool IsLoaded(const std::string& abName) const;
  std::size_t LoadedCount() const;
  const std::vector<std::string>& Manifest() const { return m_caches_manifest; }
  engine::ui::SpriteStore& Sprites() { return sprites_; }
  // The bundle paths that a manifest bundle lists; none when it holds no readable manifest.
  static std::optional<std::vector<std::string>> ReadManifest(const BundleArchive& archive);

 private:
  struct Bundle;

  void LoadAsset(AssetType type, const std::string& abName, std::vector<std::string> names,
                 AssetCallback sharp, AssetCallback lua);
  engine::Task OnLoadAsset(std::string abName);
  engine::Task OnLoadAssetDependencies(std::string abName, std::function<void()> back);
  engine::Task OnLoadAssetBundle(std::string abName, bool dependency, std::shared_ptr<bool> done);
  std::shared_ptr<const LoadedAsset> LoadOne(const std::string& abName, AssetType type,
                                             const std::string& name);
  void LoadBundleFailed();
  void DebugLog(const std::string& text) const;
  bool AddCacheRequest(const std::string& name, LoadAssetRequest request);
  void RemoveCacheRequest(const std::string& name);
  void UnloadAssetBundleInternal(const std::string& abName, bool isThorough);

  std::vector<std::string> m_caches_manifest;
  mutable std::mutex abundlesLock_;
  std::map<std::string, AssetBundleInfo> m_caches_abundles;
  mutable std::mutex requestsLock_;
  std::map<std::string, std::vector<LoadAssetRequest>> m_caches_requests;
  engine::ui::SpriteStore sprites_;
  std::map<std::string, std::unique_ptr<engine::ui::ScreenLibrary>> screens_;
};

}  // namespace bingo::host
