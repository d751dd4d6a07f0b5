/*
 * Loads asset bundles from disk and hands their contents to callbacks. A request resolves its
 * name, joins the list waiting for that bundle, and the first one in starts a task that reads the
 * archive on another thread, caches it, then serves the list one asset per frame. Dependency loads
 * skip that list and share just the archive cache. The request lists and the archive cache each
 * have their own lock, and neither is held across a wait or a callback. Names without a folder
 * resolve through the manifest, so Initialize comes before them.
 */
#include "host/resource_manager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "foundation/qv_debug.h"
#include "host/app_const.h"
#include "host/game_manager.h"
#include "host/util.h"

namespace bingo::host {

namespace {

namespace fs = std::filesystem;

std::string lowerCase(std::string s) {
  // Taken as unsigned char because std::tolower is undefined for negative values, which the bytes
  // of non-ASCII text can be where char is signed.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool endsWith(const std::string& s, const std::string& tail) {
  // The length test comes first: with a shorter s the unsigned subtraction would wrap and compare
  // would throw.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Reads a bundle file whole; none when it is missing, unreadable or not an archive.
std::shared_ptr<const BundleArchive> readBundle(const fs::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return nullptr;
  }
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto archive = BundleArchive::OpenFromMemory(std::move(bytes), error);
  if (!archive) return nullptr;
  return std::make_shared<const BundleArchive>(std::move(*archive));
}

// Descriptions name their files relative to the content folder ("screens/atlases/x.json"); a
// bundle packed from that folder holds them without its first segment.
engine::ui::ContentReader bundleReader(std::shared_ptr<const BundleArchive> archive) {
  // The closure shares ownership of the archive, so a reader still works after the bundle has left
  // the cache. The full path is tried first: "screens/atlases/x.json", then "atlases/x.json".
  return [archive](std::string_view path) -> std::optional<std::string> {
    if (auto bytes = archive->Read(path)) return bytes;
    std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    return archive->Read(path.substr(slash + 1));
  };
}

}  // namespace

void ResourceManager::DebugLog(const std::string& text) const {
  foundation::QVDebug::LogAlwaysConcat(">>>>>【资源加载】", text);
}

// Turns a caller's name into the cache key and relative file path; empty means unresolved. A name
// with a folder is trusted as written apart from case and extension, while a bare one must match
// the last segment of a manifest entry: "Shop" becomes "shop" plus the extension and finds
// "ui/shop" plus the extension. If several folders hold that file name, the first entry wins.
std::string ResourceManager::GetRealAssetPath(const std::string& abName) const {
  // Returned before lower-casing and the manifest search, so this name resolves while the manifest
  // is still empty.
  if (abName == AppConst::AssetPath) return abName;
  std::string name = lowerCase(abName);
  if (!endsWith(name, AppConst::ExtName)) name += AppConst::ExtName;
  if (name.find('/') != std::string::npos) return name;
  if (m_caches_manifest.empty()) return {};
  for (const std::string& entry : m_caches_manifest) {
    std::size_t slash = entry.rfind('/');
    if ((slash == std::string::npos ? entry : entry.substr(slash + 1)) == name) return entry;
  }
  DebugLog("没有找到AB包 Error: " + name);
  return {};
}

bool ResourceManager::IsLoaded(const std::string& abName) const {
  std::lock_guard lock(abundlesLock_);
  return m_caches_abundles.count(abName) != 0;
}

std::size_t ResourceManager::LoadedCount() const {
  std::lock_guard lock(abundlesLock_);
  return m_caches_abundles.size();
}

void ResourceManager::Initialize(const std::string& manifestName, std::function<void()> initOK) {
  DebugLog("AB包开始初始化");
  // Goes through the ordinary request path, so on a first start manifestName must be
  // AppConst::AssetPath or contain a folder; a bare name would need the list that is being loaded
  // here.
  LoadAsset(AssetType::Manifest, manifestName, {kManifestAsset},
            [this, initOK = std::move(initOK)](const AssetList& assets) {
              // An unreadable list leaves the earlier names in place and initOK still runs. If the
              // bundle itself fails to load, this callback is not reached.
              if (!assets.empty() && assets[0]) m_caches_manifest = assets[0]->names;
              if (initOK) initOK();
            },
            {});
}

// The loaders below differ in the asset type and in which callback slot they fill; this one uses
// the sharp slot.
void ResourceManager::LoadPrefab(const std::string& abName, const std::string& assetName,
                                 AssetCallback func) {
  LoadAsset(AssetType::Prefab, abName, {assetName}, std::move(func), {});
}
void ResourceManager::LoadPrefab(const std::string& abName, std::vector<std::string> names,
                                 AssetCallback func) {
  LoadAsset(AssetType::Prefab, abName, std::move(names), std::move(func), {});
}
// Fills the lua slot instead, which OnLoadAsset calls after the sharp one of the same request.
void ResourceManager::LoadPrefabScript(const std::string& abName, std::vector<std::string> names,
                                       AssetCallback func) {
  LoadAsset(AssetType::Prefab, abName, std::move(names), {}, std::move(func));
}
void ResourceManager::LoadSprite(const std::string& abName, std::vector<std::string> names,
                                 AssetCallback func) {
  LoadAsset(AssetType::Sprite, abName, std::move(names), {}, std::move(func));
}
void ResourceManager::LoadSpriteAtlas(const std::string& abName, std::vector<std::string> names,
                                      AssetCallback func) {
  LoadAsset(AssetType::SpriteAtlas, abName, std::move(names), {}, std::move(func));
}
void ResourceManager::LoadAudioClip(const std::string& abName, const std::string& assetName,
                                    AssetCallback func) {
  LoadAsset(AssetType::AudioClip, abName, {assetName}, std::move(func), {});
}
void ResourceManager::LoadAudioClips(const std::string& abName, std::vector<std::string> names,
                                     AssetCallback func) {
  LoadAsset(AssetType::AudioClip, abName, std::move(names), {}, std::move(func));
}
void ResourceManager::LoadText(const std::string& abName, std::vector<std::string> names,
                               AssetCallback func) {
  LoadAsset(AssetType::Text, abName, std::move(names), std::move(func), {});
}

void ResourceManager::LoadAsset(AssetType type, const std::string& abName, std::vector<std::string> names,
                                AssetCallback sharp, AssetCallback lua) {
  const std::string name = GetRealAssetPath(abName);
  // An unresolved name ends here without either callback being called.
  if (name.empty()) return;
  // The request takes the lua callback before the sharp one, the reverse of this function's
  // parameters.
  LoadAssetRequest request{type, std::move(names), std::move(lua), std::move(sharp)};
  // One task runs per bundle name: the request that creates the list starts it, and later ones are
  // picked up by that task.
  if (AddCacheRequest(name, std::move(request))) {
    startTask(OnLoadAsset(name));
  } else {
    DebugLog("AB包正在加载:" + name);
  }
}

bool ResourceManager::AddCacheRequest(const std::string& name, LoadAssetRequest request) {
  std::lock_guard lock(requestsLock_);
  // try_emplace reports whether the list is new, so testing and creating it are one step under the
  // lock.
  auto [it, created] = m_caches_requests.try_emplace(name);
  it->second.push_back(std::move(request));
  return created;
}

void ResourceManager::RemoveCacheRequest(const std::string& name) {
  std::lock_guard lock(requestsLock_);
  m_caches_requests.erase(name);
}

// The name is taken by value because the coroutine outlives the call, and a reference could dangle
// after the first wait.
engine::Task ResourceManager::OnLoadAsset(std::string abName) {
  if (!IsLoaded(abName)) {
    auto done = std::make_shared<bool>(false);
    startTask(OnLoadAssetBundle(abName, false, done));
    while (!*done) co_await engine::nextFrame();
    // The flag says that the attempt ended, not that it succeeded; the cache tells which.
    if (!IsLoaded(abName)) {
      DebugLog("AB包加载失败了:" + abName);
      // Without this the leftover list would make later requests join a task that has ended. The
      // callbacks waiting in it are dropped uncalled.
      RemoveCacheRequest(abName);
      LoadBundleFailed();
      co_return;
    }
  }
  // The list is looked up and measured again on each pass, since requests may arrive during the
  // waits and callbacks. If the callback of request 0 asks for the same bundle, the size becomes 2
  // and k = 1 serves it.
  for (std::size_t k = 0;; ++k) {
    LoadAssetRequest request;
    {
      std::lock_guard lock(requestsLock_);
      auto it = m_caches_requests.find(abName);
      if (it == m_caches_requests.end() || k >= it->second.size()) break;
      // Copied so that the lock can be released before waiting, and because a push_back meanwhile
      // may move the list's elements.
      request = it->second[k];
    }
    AssetList results;
    for (const std::string& name : request.m_asset_names) {
      // A failed asset leaves a null in its place, so results[i] belongs to the i-th requested
      // name. Three names take three frames.
      results.push_back(LoadOne(abName, request.m_asset_type, name));
      co_await engine::nextFrame();
    }
    // One failing callback neither stops the others nor leaves the request list behind.
    for (AssetCallback* callback : {&request.m_sharp_func, &request.m_lua_func}) {
      if (!*callback) continue;
      try {
        (*callback)(results);
      } catch (const std::exception& e) {
        engine::logLine(engine::LogLevel::Error,
                        std::string(">>>>>【资源加载】callback failed: ") + e.what());
      }
      *callback = nullptr;
    }
  }
  // The list stays until here, so an unload of this bundle asked for by one of the callbacks is
  // ignored.
  RemoveCacheRequest(abName);
}

// The dependency flag changes the log wording alone. Success and failure both set done, which lets
// the waiting task go on and look in the cache.
engine::Task ResourceManager::OnLoadAssetBundle(std::string abName, bool dependency,
                                                std::shared_ptr<bool> done) {
  const std::string kind = dependency ? "AB包依赖" : "AB包";
  DebugLog(kind + "开始加载: " + abName);
  const fs::path file = fs::path(Util::GetRelativePathFile()) / abName;
  std::error_code ec;
  // A missing file costs one extra frame and is then reported by the read itself. The error_code
  // form keeps exists from throwing.
  if (!fs::exists(file, ec)) co_await engine::nextFrame();
  auto reading = std::make_shared<std::future<std::pair<std::shared_ptr<const BundleArchive>, std::string>>>(
      std::async(std::launch::async, [file] {
        std::string error;
        auto archive = readBundle(file, error);
        return std::make_pair(archive, error);
      }));
  // A zero wait just polls, so frames keep running and the later get() does not block.
  while (reading->wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    co_await engine::nextFrame();
  std::pair<std::shared_ptr<const BundleArchive>, std::string> result = reading->get();
  const auto& archive = result.first;
  const auto& error = result.second;
  {
    std::lock_guard lock(abundlesLock_);
    // Tested before this read's own result: if another task has cached the bundle, the outcome is
    // a loaded bundle even when this read failed.
    if (m_caches_abundles.count(abName)) {
      // Another task loaded it meanwhile: this copy is dropped, the first one stays.
      DebugLog(kind + "加载重复: " + abName);
    } else if (archive) {
      m_caches_abundles[abName] = AssetBundleInfo{archive};
      DebugLog(kind + "加载成功: " + abName);
    } else {
      DebugLog(kind + "加载失败: " + abName + " (" + error + ")");
    }
  }
  *done = true;
}

std::shared_ptr<const LoadedAsset> ResourceManager::LoadOne(const std::string& abName, AssetType type,
                                                            const std::string& name) {
  std::shared_ptr<const BundleArchive> archive;
  {
    std::lock_guard lock(abundlesLock_);
    auto it = m_caches_abundles.find(abName);
    if (it == m_caches_abundles.end()) return nullptr;
    // Sharing ownership lets the lock go before the slow work below, and an unload cannot free the
    // archive under it.
    archive = it->second.m_assetBundle;
  }
  auto asset = std::make_shared<LoadedAsset>();
  asset->type = type;
  asset->name = name;
  auto reader = bundleReader(archive);
  auto firstEntry = [&](std::initializer_list<std::string> candidates) -> std::optional<std::string> {
    for (const std::string& c : candidates)
      if (archive->Contains(c)) return c;
    return std::nullopt;
  };
  switch (type) {
    case AssetType::Manifest: {
      // A manifest bundle answers to this one asset name.
      if (name != kManifestAsset) return nullptr;
      auto bundles = ReadManifest(*archive);
      if (!bundles) return nullptr;
      asset->names = std::move(*bundles);
      return asset;
    }
    case AssetType::Prefab: {
      // The exact entry name wins over the suffixed one: "ShopPanel" is tried as it stands, then
      // as "ShopPanel.screen.json".
      auto entry = firstEntry({name, name + ".screen.json"});
      if (!entry) return nullptr;
      // One library per bundle, made at its first prefab and kept until a thorough unload.
      auto& library = screens_[abName];
      if (!library) library = std::make_unique<engine::ui::ScreenLibrary>(sprites_, reader);
      auto loaded = library->load(*entry);
      if (!loaded) {
        DebugLog("asset " + name + " of " + abName + ": " + loaded.error);
        return nullptr;
      }
      asset->prefab = loaded.description;
      return asset;
    }
    case AssetType::Sprite: {
      // The request names a sprite, not its atlas, so every atlas of the bundle that is not yet
      // loaded is loaded before searching. The search covers sprites_ as a whole, so an atlas from
      // another bundle can also supply the name.
      for (const std::string& entry : archive->Entries()) {
        if (endsWith(entry, ".atlas.json") && !sprites_.hasAtlas(entry))
          sprites_.loadAtlasFromBytes(entry, archive->Read(entry).value_or(""), reader);
      }
      asset->sprite = sprites_.find(name);
      return asset->sprite ? asset : nullptr;
    }
    case AssetType::SpriteAtlas: {
      auto entry = firstEntry({name, name + ".atlas.json"});
      if (!entry) return nullptr;
      asset->bytes = archive->Read(*entry).value_or("");
      // With exceptions off, malformed text yields a discarded value that fails is_object, leaving
      // the name list empty.
      auto json = nlohmann::json::parse(asset->bytes, nullptr, false);
      if (json.is_object() && json.contains("sprites") && json["sprites"].is_array())
        for (const auto& s : json["sprites"])
          if (s.is_object()) asset->names.push_back(s.value("name", ""));
      // Sprite names are global: an atlas that a screen description loaded already is served.
      const bool known = !asset->names.empty() &&
                         std::all_of(asset->names.begin(), asset->names.end(),
                                     [this](const std::string& n) { return sprites_.find(n) != nullptr; });
      // An empty list does not count as known, because all_of is true for no elements. With three
      // names of which two are found, the atlas is loaded unless its entry already is.
      if (!known && !sprites_.hasAtlas(*entry)) {
        if (std::string error = sprites_.loadAtlasFromBytes(*entry, asset->bytes, reader); !error.empty()) {
          DebugLog("atlas " + name + " of " + abName + ": " + error);
          return nullptr;
        }
      }
      return asset;
    }
    case AssetType::AudioClip:
    case AssetType::Text: {
      // No suffix is tried here: the name must be the exact entry, and its bytes are handed on
      // undecoded.
      auto bytes = archive->Read(name);
      if (!bytes) return nullptr;
      asset->bytes = std::move(*bytes);
      return asset;
    }
  }
  return nullptr;
}

// None means a missing or malformed list, unlike a valid list with no bundles, which gives an
// empty vector. Items that are not objects or lack a name are skipped: [{"name":"a"}, {}, 5] gives
// just "a".
std::optional<std::vector<std::string>> ResourceManager::ReadManifest(const BundleArchive& archive) {
  auto bytes = archive.Read(kManifestEntry);
  auto json = nlohmann::json::parse(bytes.value_or(""), nullptr, false);
  if (!json.is_object() || !json.contains("bundles") || !json["bundles"].is_array()) return std::nullopt;
  std::vector<std::string> names;
  for (const auto& b : json["bundles"])
    if (b.is_object() && b.value("name", "") != "") names.push_back(b.value("name", ""));
  return names;
}

// Calls func once, after every listed bundle is in the cache; an empty list calls it at once. A
// bundle that fails does not count, so func is then not called and LoadBundleFailed runs instead.
void ResourceManager::LoadDependencies(const std::vector<std::string>& abNames, std::function<void()> func) {
  if (abNames.empty()) {
    if (func) func();
    return;
  }
  // Counter and callback are shared because the tasks can outlive this call. A name listed twice
  // starts two tasks and counts twice, matching total.
  auto counter = std::make_shared<std::size_t>(0);
  auto callback = std::make_shared<std::function<void()>>(std::move(func));
  const std::size_t total = abNames.size();
  for (const std::string& name : abNames) {
    startTask(OnLoadAssetDependencies(GetRealAssetPath(name), [counter, callback, total] {
      if (++*counter == total && *callback) {
        // Moved out before the call, so the shared slot no longer holds the callback while it
        // runs.
        auto call = std::move(*callback);
        *callback = nullptr;
        call();
      }
    }));
  }
}

engine::Task ResourceManager::OnLoadAssetDependencies(std::string abName, std::function<void()> back) {
  // An unknown name (already logged) is a missing dependency, not a wait without end.
  if (!abName.empty() && !IsLoaded(abName)) {
    auto done = std::make_shared<bool>(false);
    // Bypasses the request list, so the same bundle may be read by OnLoadAsset at the same time;
    // OnLoadAssetBundle keeps whichever copy arrives first.
    startTask(OnLoadAssetBundle(abName, true, done));
    while (!*done) co_await engine::nextFrame();
  }
  if (abName.empty() || !IsLoaded(abName)) {
    DebugLog("AB包依赖加载失败了:" + abName);
    LoadBundleFailed();
    co_return;
  }
  back();
}

// Runs when a whole bundle cannot be loaded; a single asset missing from a loaded bundle gives its
// callback a null instead.
void ResourceManager::LoadBundleFailed() {
  // The lost-connection handling closes the open panels only while the scripts count as running.
  GameManager::LostConnect();
  GameManager::initialize = false;
}

void ResourceManager::UnloadAssetBundle(const std::string& abName, bool isThorough) {
  UnloadAssetBundleInternal(GetRealAssetPath(abName), isThorough);
  // LoadedCount takes abundlesLock_ itself, so it is called after the internal unload has released
  // it.
  DebugLog("AB包剩余数量: " + std::to_string(LoadedCount()));
}

void ResourceManager::UnloadAssetBundleInternal(const std::string& abName, bool isThorough) {
  {
    std::lock_guard lock(requestsLock_);
    // A bundle with a request list is still being loaded or served, so the unload is skipped, not
    // postponed. This lock is released before the next is taken.
    if (m_caches_requests.count(abName)) return;
  }
  std::lock_guard lock(abundlesLock_);
  auto it = m_caches_abundles.find(abName);
  if (it == m_caches_abundles.end()) return;
  DebugLog("AB包开始卸载: " + abName);
  // Assets already handed out keep their own copies; a thorough unload also forgets the
  // descriptions built from this bundle.
  if (isThorough) screens_.erase(abName);
  m_caches_abundles.erase(it);
  DebugLog("AB包卸载成功: " + abName);
}

}  // namespace bingo::host
