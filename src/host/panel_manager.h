#pragma once

#include <functional>
#include <string>

#include "engine/weak_ref.h"
#include "host/manager.h"

namespace bingo::engine {
class SceneObject;
}

namespace bingo::host {

// Creates the scripted panels under the main canvas from their templates in the panel
// bundles (folder F: panel "FPanel", bundle "f.vbund"), once per name; destroys one panel and
// closes every open one.
class PanelManager final : public Manager {
 public:
  static constexpr const char* kMainCanvas = "MainCanvas";
  using PanelCallback = std::function<void(engine::SceneObject* panel)>;

  // The scene root named "MainCanvas", cached while it lives; null when there is none.
  engine::SceneObject* MainParent();
  void CreatePanel(const std::string& folder_name, PanelCallback func);
  void CreatePanelCustomized(const std::string& folder_name, const std::string& template_name,
                             PanelCallback func);
  void DestroyPanel(const std::string& folder_name);
  void CloseAllPanel();
  void LoadPrefab() {}

 private:
  void Created(const std::string& panelName, const std::string& templateName,
               const std::shared_ptr<const struct LoadedAsset>& asset, const PanelCallback& func);

  std::shared_ptr<engine::SceneObject* const> parent_main;
};

}  // namespace bingo::host
