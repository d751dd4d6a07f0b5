/*
 * Turns node trees into live scene objects and live objects back into node trees. Building creates
 * the objects inactive and sets their plain values on the way down, then sets the references once
 * the whole tree exists, and last gives out the active flags. Capturing walks an object and its
 * descendants, writes object pointers as paths from the captured root and leaves out values equal
 * to a fresh component's. Cloning is a capture followed by a build, so a copy holds just what a
 * capture keeps.
 */
#include "engine/ui/screen_node.h"

#include <unordered_map>

#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_description.h"
#include "engine/world.h"

namespace bingo::engine::ui {

namespace {

// A reference to set after the whole tree is built. It owns nothing: `value` and `property` are
// borrowed from the node tree, which must stay alive and unchanged until the reference is set.
struct PendingReference {
  Component* component;
  const PropertyDef* property;
  SceneObject* root;
  const PropertyValue* value;  // with paths, in the node tree
};

void applyValues(Component& c, const ComponentNode& node, SceneObject* root,
                 std::vector<PendingReference>& refs) {
  for (const auto& [prop, value] : node.values) {
    // The target may be a later sibling or child that has not been created yet, so reference
    // values wait in `refs` while the others are set at once.
    if (holdsReferences(*prop)) {
      refs.push_back({&c, prop, root, &value});
    } else {
      prop->set(c, value);
    }
  }
}

// The records of a record list with each field's value converted; a field converted to none
// is left out.
template <class Convert>
std::vector<PropertyRecord> convertedFields(const PropertyDef& p, const PropertyValue& v, Convert convert) {
  std::vector<PropertyRecord> records;
  for (const PropertyRecord& r : std::get<std::vector<PropertyRecord>>(v)) {
    // The record is added before its fields are looked at, so one that loses all its fields stays
    // as an empty record and the list keeps its length and order. Fields whose name `p` does not
    // know are dropped too.
    PropertyRecord& out = records.emplace_back();
    for (const auto& [name, value] : r.values) {
      const PropertyDef* f = p.field(name);
      std::optional<PropertyValue> converted = f ? convert(*f, value) : std::nullopt;
      if (converted) out.set(name, std::move(*converted));
    }
  }
  return records;
}

SceneObject* objectAt(SceneObject* root, const std::string& path) {
  return path.empty() ? root : root->find(path);
}

// A value with its paths replaced by the objects they lead to.
PropertyValue resolved(const PropertyDef& p, const PropertyValue& v, SceneObject* root) {
  switch (p.type) {
    case PropertyType::Reference:
      return objectAt(root, std::get<std::string>(v));
    case PropertyType::ReferenceList: {
      std::vector<SceneObject*> objects;
      for (const std::string& path : std::get<std::vector<std::string>>(v))
        objects.push_back(objectAt(root, path));
      return objects;
    }
    case PropertyType::RecordList:
      // Each field is resolved by its own type from the same root, so references inside records
      // are set like those outside them.
      return convertedFields(p, v, [root](const PropertyDef& f, const PropertyValue& value) {
        return std::optional<PropertyValue>(resolved(f, value, root));
      });
    default:
      return v;
  }
}

// Builds one node; `scopeRoot` is the object that this node's references are relative to.
SceneObject* build(const ScreenNode& node, World& world, SceneObject* parent, SceneObject* scopeRoot,
                   std::vector<PendingReference>& refs, std::vector<std::pair<SceneObject*, bool>>& actives) {
  // The used tree is built with no scope root, so its own root becomes the start of its paths.
  // Components and children of this node itself are not built.
  if (node.use) {
    SceneObject* o = build(node.use->root(), world, parent, nullptr, refs, actives);
    o->setName(node.name);
    // The inner build has already recorded this object with the used root's flag. That entry is
    // overwritten, not added to, so the object keeps one entry: an inactive node that uses an
    // active root ends up inactive.
    for (auto& a : actives) {
      if (a.first == o) a.second = node.active;
    }
    // Set after the used root's own rectangle values, so this node's values win. Their paths start
    // from the outer scope, or from the object itself when there is none.
    if (auto* r = o->getComponent<RectTransform>())
      applyValues(*r, node.rect, scopeRoot ? scopeRoot : o, refs);
    return o;
  }
  SceneObject* o = world.createObject(node.name, parent);
  // Must come before the components are added, as they would otherwise be on an active object
  // before their values are set.
  o->setActive(false);
  // Parents are recorded before their children; the reverse pass in instantiateNode relies on this
  // order.
  actives.emplace_back(o, node.active);
  SceneObject* root = scopeRoot ? scopeRoot : o;
  auto* rect = o->addComponent<RectTransform>();
  applyValues(*rect, node.rect, root, refs);
  for (const ComponentNode& cn : node.components) {
    Component* c = cn.kind->add(*o);
    c->setEnabled(cn.enabled);
    applyValues(*c, cn, root, refs);
  }
  // Children get the scope's root, not `o`, so paths at any depth start from the same object.
  for (const ScreenNode& child : node.children) build(child, world, o, root, refs, actives);
  return o;
}

}  // namespace

SceneObject* instantiateNode(const ScreenNode& rootNode, World& world, SceneObject* parent) {
  std::vector<PendingReference> refs;
  std::vector<std::pair<SceneObject*, bool>> actives;
  SceneObject* root = build(rootNode, world, parent, nullptr, refs, actives);
  // Runs while the tree is still inactive, so components have their references before they wake
  // up.
  for (const PendingReference& r : refs)
    r.property->set(*r.component, resolved(*r.property, *r.value, r.root));
  // Children first, so that each object wakes up once, when its parent turns active.
  for (auto it = actives.rbegin(); it != actives.rend(); ++it) it->first->setActive(it->second);
  return root;
}

namespace {

// Climbs from the target to the root, then joins the names in reverse: for a button in a panel
// under the root the chain is button, panel and the path "panel/button". The root itself gives an
// empty path, which objectAt turns back into the root.
std::optional<std::string> relativePath(const SceneObject& root, const SceneObject* target) {
  std::vector<const SceneObject*> chain;
  for (const SceneObject* o = target; o != &root; o = o->parent()) {
    // Climbing past the topmost object without meeting the root means that the target lies outside
    // the tree.
    if (!o) return std::nullopt;
    chain.push_back(o);
  }
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += (path.empty() ? "" : "/") + (*it)->name();
  // A path that finds another object first (same-named siblings) would point elsewhere.
  if (!path.empty() && root.find(path) != target) return std::nullopt;
  return path;
}

// A value with its objects replaced by their paths; none for a reference that leads out of the
// tree or to no object (such items of a list are left out).
std::optional<PropertyValue> described(const PropertyDef& p, const PropertyValue& v,
                                       const SceneObject& root) {
  switch (p.type) {
    case PropertyType::Reference: {
      auto* target = std::get<SceneObject*>(v);
      if (!target) return std::nullopt;
      std::optional<std::string> path = relativePath(root, target);
      if (!path) return std::nullopt;
      return *path;
    }
    case PropertyType::ReferenceList: {
      std::vector<std::string> paths;
      for (SceneObject* target : std::get<std::vector<SceneObject*>>(v)) {
        std::optional<std::string> path = target ? relativePath(root, target) : std::nullopt;
        if (path) paths.push_back(*path);
      }
      return paths;
    }
    case PropertyType::RecordList:
      return convertedFields(p, v, [&root](const PropertyDef& f, const PropertyValue& value) {
        return described(f, value, root);
      });
    default:
      return v;
  }
}

void captureComponent(Component& c, const ComponentKind& kind, const SceneObject& root, ComponentNode& out) {
  out.kind = &kind;
  std::unique_ptr<Component> fresh = kind.makeDefault();
  for (const PropertyDef& p : kind.properties) {
    std::optional<PropertyValue> v = described(p, p.get(c), root);
    if (!v) continue;
    // A single reference is kept whenever it is set; a fresh component has none.
    if (p.type != PropertyType::Reference && *v == described(p, p.get(*fresh), root)) continue;
    out.values.emplace_back(&p, std::move(*v));
  }
}

void capture(SceneObject& o, const SceneObject& root, ScreenNode& out) {
  const ComponentKinds& kinds = ComponentKinds::builtIn();
  out.name = o.name();
  out.active = o.activeSelf();
  // Set even if the object has no RectTransform, as build adds one to each object and reads this
  // node for it.
  out.rect.kind = &kinds.rect();
  for (std::size_t i = 0; i < o.componentCount(); ++i) {
    Component* c = o.componentAt(i);
    if (c->destroyPending()) continue;
    if (kinds.rect().is(*c)) {
      captureComponent(*c, kinds.rect(), root, out.rect);
    } else if (const ComponentKind* k = kinds.kindOf(*c)) {
      // Components of a kind that the table does not know are passed over and so are missing from
      // a copy.
      out.components.emplace_back();
      captureComponent(*c, *k, root, out.components.back());
      out.components.back().enabled = c->enabled();
    }
  }
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    SceneObject* child = o.child(i);
    if (child->destroyPending()) continue;
    out.children.emplace_back();
    // The recursion grows the new child's own lists and not this one, so the reference to the
    // child stays valid.
    capture(*child, root, out.children.back());
  }
}

}  // namespace

// The object is also the base of its paths. `use` is never set here, so the result stands without
// other descriptions.
ScreenNode captureNode(SceneObject& root) {
  ScreenNode node;
  capture(root, root, node);
  return node;
}

// The captured tree is a temporary that lives until instantiateNode returns, which is as long as
// its pending references need it.
SceneObject* cloneObject(SceneObject& source, SceneObject* parent) {
  return instantiateNode(captureNode(source), source.world(), parent);
}

}  // namespace bingo::engine::ui
