/*
 * Creates panels under the main canvas from prefab bundles, and destroys or closes them there.
 * CreatePanel derives the template name and passes on to CreatePanelCustomized, which requests the
 * prefab; Created then builds the panel when the load reports back. The object name, folder plus
 * "Panel", is the key for both the duplicate check and DestroyPanel. The callback runs only after
 * a panel has been built, so a duplicate or failed request leaves it uncalled.
 */
#include "host/panel_manager.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_description.h"
#include "engine/world.h"
#include "host/base_panel.h"
#include "host/lua_behaviour.h"
#include "host/resource_manager.h"

namespace bingo::host {

engine::SceneObject* PanelManager::MainParent() {
  if (parent_main && *parent_main) return *parent_main;
  engine::World& scene = object().world();
  for (std::size_t i = 0; i < scene.rootCount(); ++i) {
    engine::SceneObject* root = scene.root(i);
    // A canvas already marked for destruction is passed over, so a replacement with the same name
    // can be picked and cached.
    if (root->name() == kMainCanvas && !root->destroyPending()) {
      parent_main = root->aliveCell();
      return root;
    }
  }
  return nullptr;
}

void PanelManager::CreatePanel(const std::string& folder_name, PanelCallback func) {
  CreatePanelCustomized(folder_name, folder_name + "Panel", std::move(func));
}

// Folder "Shop" with template "ShopSmall" loads "ShopSmall" from "shop.vbund" and names the object
// "ShopPanel", so one folder has at most one panel whatever its template.
void PanelManager::CreatePanelCustomized(const std::string& folder_name, const std::string& template_name,
                                         PanelCallback func) {
  const std::string panelName = folder_name + "Panel";
  engine::SceneObject* parent = MainParent();
  if (!parent) {
    engine::logLine(engine::LogLevel::Warning, "panels: no \"MainCanvas\" to create " + panelName + " under");
    return;
  }
  if (parent->child(panelName)) return;
  host::ResourceManager* resources = ResManager();
  if (!resources) return;
  std::string bundle = folder_name;
  // The unsigned char parameter matters: std::tolower is undefined for negative char values other
  // than EOF.
  std::transform(bundle.begin(), bundle.end(), bundle.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  engine::WeakRef<PanelManager> self(this);
  resources->LoadPrefab(
      bundle + ".vbund", template_name, [self, panelName, template_name, func](const AssetList& assets) {
        // An empty list becomes a null asset, which Created logs and drops.
        if (PanelManager* manager = self.get())
          manager->Created(panelName, template_name, assets.empty() ? nullptr : assets.front(), func);
      });
}

void PanelManager::Created(const std::string& panelName, const std::string& templateName,
                           const std::shared_ptr<const LoadedAsset>& asset, const PanelCallback& func) {
  if (!asset || asset->type != AssetType::Prefab || !asset->prefab) {
    engine::logLine(engine::LogLevel::Warning,
                    "panels: no screen template '" + templateName + "' for " + panelName);
    return;
  }
  engine::SceneObject* parent = MainParent();
  // A second request made before the template arrived finds the first one's panel here.
  if (!parent || parent->child(panelName)) return;
  host::ResourceManager* resources = ResManager();
  engine::ui::ScreenLibrary library(resources->Sprites(), {});
  engine::SceneObject* panel = library.instantiate(*asset->prefab, object().world(), parent);
  if (!panel) return;
  // Set before the callback runs, since later requests and DestroyPanel find the panel by this
  // name.
  panel->setName(panelName);
  if (auto* rect = panel->getComponent<engine::ui::RectTransform>()) {
    rect->setLocalScale(1.0f);
    rect->setLocalPosition({0.0f, 0.0f});
    rect->setRotation(0.0f);
  }
  // CloseAllPanel recognises panels by this component and skips canvas children without it.
  panel->addComponent<BasePanel>();
  panel->addComponent<LuaBehaviour>();
  engine::logLine(engine::LogLevel::Info, ">>>>>【界面】初始化完成: " + templateName);
  if (func) func(panel);
}

void PanelManager::DestroyPanel(const std::string& folder_name) {
  engine::SceneObject* parent = MainParent();
  if (!parent) return;
  // Takes the folder name, "Shop" and not "ShopPanel", because the suffix is added here.
  if (engine::SceneObject* panel = parent->child(folder_name + "Panel")) object().world().destroy(panel);
}

void PanelManager::CloseAllPanel() {
  engine::SceneObject* parent = MainParent();
  if (!parent) return;
  for (std::size_t i = 0; i < parent->childCount(); ++i) {
    auto* panel = parent->child(i)->getComponent<BasePanel>();
    if (panel && panel->IsOpen) panel->CloseUI(true, nullptr);
  }
}

}  // namespace bingo::host
