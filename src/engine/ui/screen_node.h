#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene_object.h"
#include "engine/ui/component_kinds.h"

namespace bingo::engine::ui {

class ScreenDescription;

// One component of a described object with the properties it sets (references as paths from
// the description's root, "" for the root itself).
struct ComponentNode {
  const ComponentKind* kind = nullptr;
  std::vector<std::pair<const PropertyDef*, PropertyValue>> values;
  bool enabled = true;
};

// One object of a screen description. A node that uses another description takes that one's
// tree, with this node's name, active flag and rectangle values on its root.
struct ScreenNode {
  std::string name;
  bool active = true;
  ComponentNode rect;
  std::vector<ComponentNode> components;
  std::vector<ScreenNode> children;
  std::shared_ptr<const ScreenDescription> use;
  std::string useName;
};

// Builds the objects of a node tree under `parent` (a scene root when null). The tree is built
// inactive and then given its active flags, so that components wake up fully configured.
SceneObject* instantiateNode(const ScreenNode& root, World& world, SceneObject* parent);
// The node tree of an object and its descendants, with the properties that differ from a fresh
// component's and references inside the tree (references outside it are dropped).
ScreenNode captureNode(SceneObject& root);
// A copy of an object's tree under `parent`.
SceneObject* cloneObject(SceneObject& source, SceneObject* parent);

}  // namespace bingo::engine::ui
