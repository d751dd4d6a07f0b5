#pragma once

namespace bingo::host {

// The names managers are registered under.
struct ManagerName {
  static constexpr const char* Lua = "LuaManager";
  static constexpr const char* Game = "GameManager";
  static constexpr const char* Timer = "TimeManager";
  static constexpr const char* Sound = "SoundManager";
  static constexpr const char* Panel = "PanelManager";
  static constexpr const char* Network = "NetworkManager";  // never registered
  static constexpr const char* Resource = "ResourceManager";
  static constexpr const char* ObjectPool = "ObjectPoolManager";  // never registered
  static constexpr const char* HttpApi = "HttpAPIManager";
};

// Framework constants.
struct AppConst {
  static constexpr int TimerInterval = 1;
  static constexpr int GameFrameRate = 60;
  static constexpr const char* LuaPath = "Lua/";
  static constexpr const char* ExtName = ".vbund";
  static constexpr const char* AppName = "Vesper_Framework";
  static constexpr const char* AppPrefix = "Vesper_Framework_";
  static constexpr const char* AssetPath = "StreamingAssets";
  // Scripts are always read from the script bundle, never from loose files.
  static constexpr bool GetLuaBundleMode() { return true; }
};

// Settings of the script runtime.
struct LuaConst {
  static constexpr bool openLuaSocket = true;
  static constexpr bool openLuaDebugger = false;
  static constexpr bool isEmptyApp = false;
  static constexpr const char* os_dir = "Android";
};

}  // namespace bingo::host
