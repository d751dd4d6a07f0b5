/*
 * Builds the overlays in two passes. Create() first instantiates the templates under one root, in
 * drawing order, then adds the panel components and binds them to their widgets. A failure in
 * either pass destroys the root and returns a text naming the template; an empty string means
 * success. The manager component is added between the passes and holds the panel pointers.
 */
#include "ui/static_ui_manager.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui/dialog_panel.h"
#include "ui/effect_panel.h"
#include "ui/load_panel.h"
#include "ui/login_panel.h"
#ifdef BINGO_SERVER_PANEL
#include "ui/server_panel.h"
#endif

namespace bingo::ui {

namespace {

// On failure returns null and fills error; on success error is untouched.
engine::SceneObject* build(engine::World& world, engine::ui::ScreenLibrary& library, const char* name,
                           engine::SceneObject* parent, std::string& error) {
  engine::ui::ScreenLoadResult loaded = library.load(name);
  if (!loaded) {
    error = std::string(name) + ": " + loaded.error;
    return nullptr;
  }
  engine::SceneObject* built = library.instantiate(*loaded.description, world, parent);
  if (!built) error = std::string(name) + ": cannot be built";
  return built;
}

}  // namespace

std::string StaticUIManager::Create(engine::World& world, engine::ui::ScreenLibrary& library) {
  if (Instance()) return "the overlays exist already";
  engine::SceneObject* root = world.createObject(kRootName);
  auto* rect = root->addComponent<engine::ui::RectTransform>();
  rect->setAnchors({0, 0}, {1, 1});
  root->addComponent<engine::ui::Canvas>()->setSortingOrder(kSortingOrder);
  std::string error;
  engine::SceneObject* load = build(world, library, kLoadTemplate, root, error);
#ifdef BINGO_SERVER_PANEL
  engine::SceneObject* server = load ? build(world, library, kServerTemplate, root, error) : nullptr;
  engine::SceneObject* beforeLogin = server;
#else
  engine::SceneObject* beforeLogin = load;
#endif
  // Each build needs the one before it, so after a failure nothing more is built and error keeps
  // the first cause; a null dialog thus stands for a failure anywhere in the chain.
  engine::SceneObject* login = beforeLogin ? build(world, library, kLoginTemplate, root, error) : nullptr;
  engine::SceneObject* effect = login ? build(world, library, kEffectTemplate, root, error) : nullptr;
  engine::SceneObject* dialog = effect ? build(world, library, kDialogTemplate, root, error) : nullptr;
  if (!dialog) {
    world.destroy(root);
    return error;
  }
  auto* manager = root->addComponent<StaticUIManager>();
  manager->panel_load = load->addComponent<LoadPanel>();
  manager->panel_effect = effect->addComponent<EffectPanel>();
  manager->panel_dialog = dialog->addComponent<DialogPanel>();
  manager->panel_login = login->addComponent<LoginPanel>();
  // The chain stops at the first Bind() that fails: if dialog and login both lack a widget, the
  // dialog is named and the login is not bound.
  const char* missing = !manager->panel_load->Bind()     ? kLoadTemplate
                        : !manager->panel_effect->Bind(&library.sprites()) ? kEffectTemplate
                        : !manager->panel_dialog->Bind() ? kDialogTemplate
                        : !manager->panel_login->Bind()  ? kLoginTemplate
                                                         : nullptr;
#ifdef BINGO_SERVER_PANEL
  manager->panel_server = server->addComponent<ServerPanel>();
  if (!missing && !manager->panel_server->Bind()) missing = kServerTemplate;
#endif
  if (missing) {
    world.destroy(root);
    manager->panel_load = nullptr;
    manager->panel_effect = nullptr;
    manager->panel_dialog = nullptr;
    manager->panel_login = nullptr;
    manager->panel_server = nullptr;
    return std::string(missing) + ": a widget the overlay needs is missing";
  }
  return {};
}

void StaticUIManager::onDestroy() {
  // A caller that still holds the manager at this point reads null instead of a destroyed panel.
  panel_load = nullptr;
  panel_dialog = nullptr;
  panel_effect = nullptr;
  panel_login = nullptr;
  panel_server = nullptr;
}

}  // namespace bingo::ui
