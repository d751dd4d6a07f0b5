/*
 * Follows screen descriptions all the way round: a ScreenLibrary turns JSON text into a
 * description or an error, fetching atlases and nested descriptions through a reader; instantiate
 * builds live objects from the description, and saveScreen turns those back into JSON. Small
 * made-up files live in the fixture's files map and have to be there before the load that needs
 * them, while the how_to_play screen comes from the content folder. Errors are compared as whole
 * strings, so their wording and the path in them are part of what is checked.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/screen_description.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/picture_bytes.h"
#include "tests/engine/ui/ui_fixture.h"

namespace bingo::engine::ui {
namespace {

class ScreenDescriptions : public testing::UiFixture {
 protected:
  ScreenDescriptions()
      : content(folderReader(BINGO_CONTENT_DIR)),
        library(sprites, [this](std::string_view path) -> std::optional<std::string> {
          // The map comes first and the content folder second, so a test can add a file or put its
          // own in place of a real one.
          auto it = files.find(std::string(path));
          if (it != files.end()) return it->second;
          return content(path);
        }) {
    // Filled after the library got its reader, which works because the reader looks in the map
    // only when it is called. The atlas names its picture relative to its own folder: ui.png there
    // means pics/ui.png.
    files["pics/ui.png"] = testing::pictureBytes(32, 32);
    files["pics/ui.atlas.json"] =
        R"({"format": "bingo-atlas", "version": 1, "picture": "ui.png", "sprites": [{"name": "dot", "rect": [0, 0, 8, 8]}]})";
  }

  // A description around one root node.
  static std::string screen(const std::string& root, const std::string& extra = "") {
    // The extra text lands between two members, so a caller has to end it with a comma.
    return R"({"format": "bingo-screen", "version": 1, "atlases": ["pics/ui.atlas.json"], )" + extra +
           R"("root": )" + root + "}";
  }

  // Members are built in this order. The library comes last because it is given sprites and its
  // reader uses files and content.
  std::map<std::string, std::string> files;
  ContentReader content;
  SpriteStore sprites;
  ScreenLibrary library;
};

TEST_F(ScreenDescriptions, BadDescriptionsGiveTheirErrorWithThePathOfTheBadMember) {
  // A leaf wrapped kMaxDepth times makes one level too many: 65 for a limit of 64. deepPath names
  // the 64th level, so the expected error adds one more /n.
  std::string deep = R"({"name": "n"})";
  std::string deepPath = "root";
  for (int i = 1; i < ScreenDescription::kMaxDepth; ++i) deepPath += "/n";
  for (int i = 0; i < ScreenDescription::kMaxDepth; ++i)
    deep = R"({"name": "n", "children": [)" + deep + "]}";
  // One file uses itself, and a.json and b.json use each other. Each used file is also listed
  // under descriptions, since an unlisted one gives a different error.
  files["self.json"] = screen(R"({"name": "r", "children": [{"name": "x", "use": "self.json"}]})",
                              R"("descriptions": ["self.json"], )");
  files["a.json"] = screen(R"({"name": "a", "children": [{"name": "x", "use": "b.json"}]})",
                           R"("descriptions": ["b.json"], )");
  files["b.json"] = screen(R"({"name": "b", "children": [{"name": "y", "use": "a.json"}]})",
                           R"("descriptions": ["a.json"], )");
  files["uses_missing.json"] = screen(R"({"name": "r", "children": [{"name": "x", "use": "gone.json"}]})",
                                      R"("descriptions": ["gone.json"], )");

  struct Case {
    std::string bytes;
    std::string error;
  };
  // Two depth limits are met separately. The 200 brackets exceed the 160 levels allowed for raw
  // JSON. The deep case stays below that, as each node adds an object and a children array: its
  // 65th node sits at JSON level 2 * 65 = 130, so the limit of 64 nodes stops it instead. A child
  // that is no object has no name, so its path shows the index, as in root/children[0]. When a
  // used file fails, the path inside it follows the path of the use.
  const Case cases[] = {
      {"nonsense",
       "not JSON: parse error at line 1, column 2: syntax error while parsing value - invalid literal; "
       "last read: 'no'"},
      {std::string(200, '['), "nests deeper than 160 levels"},
      {"[]", "expected an object"},
      {R"({"format": "bingo-page", "version": 1, "root": {}})", R"(format: expected "bingo-screen")"},
      {R"({"format": "bingo-screen", "version": 2, "root": {}})", "version: 2 is not supported (expected 1)"},
      {R"({"format": "bingo-screen", "version": 1, "rooot": {}})", "unknown member 'rooot'"},
      {R"({"format": "bingo-screen", "version": 1})", "root: missing"},
      {R"({"format": "bingo-screen", "version": 1, "atlases": ["pics/none.atlas.json"], "root": {"name": "r"}})",
       "atlases[0]: pics/none.atlas.json: cannot be read"},
      {screen(R"({"name": ""})"), "root: name: expected a text"},
      {screen(R"({"name": "r", "children": [{"name": "a/b"}]})"), "root/a/b: name: must not contain '/'"},
      {screen(R"({"name": "r", "children": [{"name": "top_panel", "children": [{"name": "btn_how_to_play",
         "components": {"Image": {"fill": "half"}}}]}]})"),
       "root/top_panel/btn_how_to_play: Image.fill: expected a number"},
      {screen(R"({"name": "r", "children": [3]})"), "root/children[0]: expected an object"},
      {screen(R"({"name": "r", "children": [{"name": "a", "colour": 1}]})"),
       "root/a: unknown member 'colour'"},
      {screen(R"({"name": "r", "children": [{"name": "a", "components": {"Sparkle": {}}}]})"),
       "root/a: unknown component kind 'Sparkle'"},
      {screen(R"({"name": "r", "components": {"Image": {"filll": 1}}})"),
       "root: Image.filll: unknown property"},
      {screen(R"({"name": "r", "components": {"Image": {"enabled": 0}}})"),
       "root: Image.enabled: expected true or false"},
      {screen(R"({"name": "r", "rect": {"enabled": false}})"), "root: rect.enabled: unknown property"},
      {screen(R"({"name": "r", "components": {"Image": {"sprite": "nope"}}})"),
       "root: Image.sprite: unknown sprite 'nope'"},
      {screen(R"({"name": "r", "components": {"Image": {"type": "Tiled"}}})"),
       "root: Image.type: expected one of Simple, Sliced, Filled"},
      {screen(R"({"name": "r", "components": {"Image": {"color": "#12"}}})"),
       R"(root: Image.color: expected [r, g, b, a] or "#RRGGBBAA")"},
      {screen(R"({"name": "r", "components": {"Text": {"fontSize": 3000000000}}})"),
       "root: Text.fontSize: expected a whole number from -2147483648 to 2147483647"},
      {screen(R"({"name": "r", "components": {"Text": {"font": "Comic"}}})"),
       "root: Text.font: font 'Comic' is not listed in fonts"},
      {screen(R"({"name": "r", "rect": {"size": [1, "2"]}})"), "root: rect.size: expected [x, y]"},
      {screen(R"({"name": "r", "rect": {"position": [1e300, 0]}})"), "root: rect.position: expected [x, y]"},
      {screen(R"({"name": "r", "children": [{"name": "t", "components": {"Toggle": {"group": "g"}}}]})"),
       "root/t: Toggle.group: no object at 'g'"},
      {screen(
           R"({"name": "r", "children": [{"name": "g"}, {"name": "t", "components": {"Toggle": {"group": "g"}}}]})"),
       "root/t: Toggle.group: 'g' has no ToggleGroup"},
      {screen(R"({"name": "r", "children": [{"name": "cell", "use": "cell.json"}]})"),
       "root/cell: use: 'cell.json' is not listed in descriptions"},
      {screen(R"({"name": "r", "children": [{"name": "x", "use": "self.json", "children": []}]})",
              R"("descriptions": ["self.json"], )"),
       "root/x: use: a node that uses a description has no components or children of its own"},
      {files["self.json"], "root/x: use: 'self.json' -> 'self.json' is a cycle"},
      {files["a.json"], "root/x: use: in 'b.json': root/y: use: 'a.json' -> 'b.json' -> 'a.json' is a cycle"},
      {files["uses_missing.json"], "root/x: use: in 'gone.json': cannot be read"},
      {screen(deep), deepPath + "/n: nested deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    // Cut short, as the nested cases are long.
    SCOPED_TRACE(c.bytes.substr(0, 160));
    // Loaded under the name the cycle cases are known by.
    std::string name = c.bytes == files["self.json"] ? "self.json"
                       : c.bytes == files["a.json"]  ? "a.json"
                                                     : "case.json";
    // The name matters even though the bytes are passed in: the expected chain 'a.json' ->
    // 'b.json' -> 'a.json' starts with it.
    ScreenLoadResult r = library.loadFromBytes(name, c.bytes);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, c.error);
  }
}

TEST_F(ScreenDescriptions, NestedUsesMultiplyUpToTheObjectLimit) {
  // Each level uses the one below ten times: 1 + 10 + 100 + ... objects.
  files["l0.json"] = screen(R"({"name": "leaf"})");
  // A node with a use becomes the root of the used tree and is not counted twice, so a level holds
  // 1 + 10 times the objects of the level below: 1, 11, 111, 1111, 11111, 111111.
  for (int level = 1; level <= 5; ++level) {
    std::string children;
    for (int i = 0; i < 10; ++i) {
      children += std::string(i ? ", " : "") + R"({"name": "c)" + std::to_string(i) + R"(", "use": "l)" +
                  std::to_string(level - 1) + R"(.json"})";
    }
    files["l" + std::to_string(level) + ".json"] =
        screen(R"({"name": "n", "children": [)" + children + "]}",
               R"("descriptions": ["l)" + std::to_string(level - 1) + R"(.json"], )");
  }
  ScreenLoadResult four = library.load("l4.json");
  ASSERT_TRUE(four) << four.error;
  EXPECT_EQ(four.description->objectCount(), 11111u);
  ScreenLoadResult five = library.load("l5.json");
  // Nine uses bring l5 to 1 + 9 * 11111 = 100000, which the limit still allows, so the tenth, c9,
  // is the one reported.
  EXPECT_EQ(five.error, "root/c9: more than 100000 objects");  // the use that went over

  // Depth adds up over uses too: 40 levels whose leaf uses another 40 are too deep.
  auto chain = [](const std::string& leaf) {
    // The leaf and 39 wrappers make 40 levels.
    std::string node = leaf;
    for (int i = 1; i < 40; ++i) node = R"({"name": "n", "children": [)" + node + "]}";
    return node;
  };
  files["d40.json"] = screen(chain(R"({"name": "n"})"));
  files["d79.json"] =
      screen(chain(R"({"name": "n", "use": "d40.json"})"), R"("descriptions": ["d40.json"], )");
  std::string leafPath = "root";
  for (int i = 1; i < 40; ++i) leafPath += "/n";
  // The leaf with the use and the root of d40.json are one object, so the whole would be 40 + 40 -
  // 1 = 79 levels deep. The error names the node with the use, at level 40, and not the first
  // object that lies too deep.
  EXPECT_EQ(library.load("d79.json").error,
            leafPath + ": use: with the tree of 'd40.json' objects nest deeper than 64 levels");
  // d40.json was loaded only by way of d79.json, and it stays in the library although that load
  // failed.
  EXPECT_EQ(library.find("d40.json")->depth(), 40);
}

TEST_F(ScreenDescriptions, TheDocumentedExampleBuildsAWorkingScreen) {
  ScreenLoadResult r = library.load("screens/how_to_play.screen.json");
  ASSERT_TRUE(r) << r.error;
  // Built under the fixture's canvas object, as the taps below are sent to world positions of its
  // widgets.
  SceneObject* panel = library.instantiate(*r.description, world, canvasObject);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->name(), "HowToPlayPanel");
  auto* button = panel->find("top_panel/btn_how_to_play")->getComponent<Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->pressedColor, (Color{0.7f, 0.7f, 0.7f, 1}));
  // The button sits at the top panel's right end: its right edge 24 units in.
  auto* rect = button->object().getComponent<RectTransform>();
  EXPECT_EQ(rect->worldPosition(), (Vec2{540 - 24, 960 - 90}));
  EXPECT_EQ(panel->find("progress")->getComponent<Image>()->fillAmount(), 0.25f);
  EXPECT_EQ(panel->find("progress")->getComponent<Image>()->sprite()->name, "bar_green");

  // References resolve inside the new copy.
  auto* sound = panel->find("options/tgl_sound")->getComponent<Toggle>();
  auto* music = panel->find("options/tgl_music")->getComponent<Toggle>();
  EXPECT_EQ(sound->group(), panel->find("options")->getComponent<ToggleGroup>());
  EXPECT_EQ(music->group(), sound->group());
  int clicks = 0;
  button->onClick().add([&] { ++clicks; });
  tap(rect->worldPosition());
  EXPECT_EQ(clicks, 1);
  // Both toggles share one group, so switching music on has to leave sound off, and each check
  // mark follows its own toggle.
  tap(music->object().getComponent<RectTransform>()->worldPosition());
  EXPECT_TRUE(music->isOn());
  EXPECT_FALSE(sound->isOn());
  EXPECT_TRUE(panel->find("options/tgl_music/check")->getComponent<Image>()->enabled());
  EXPECT_FALSE(panel->find("options/tgl_sound/check")->getComponent<Image>()->enabled());

  // Nested descriptions come in under their own names with their own rectangles.
  auto* amount = panel->find("rewards/content/reward_2/txt_amount");
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->getComponent<Text>()->text(), "x1");
  EXPECT_EQ(panel->find("rewards/content/reward_2")->getComponent<RectTransform>()->anchoredPosition(),
            (Vec2{-200, 0}));
  EXPECT_EQ(panel->find("rewards")->getComponent<ScrollView>()->content(),
            panel->find("rewards/content")->getComponent<RectTransform>());
  auto* field = panel->find("input_name")->getComponent<InputField>();
  EXPECT_EQ(field->characterLimit(), 12);
  EXPECT_EQ(field->textComponent(), panel->find("input_name/txt")->getComponent<Text>());

  // A second copy is independent of the first.
  SceneObject* second = library.instantiate(*r.description, world, nullptr);
  second->find("progress")->getComponent<Image>()->setFillAmount(1);
  EXPECT_EQ(panel->find("progress")->getComponent<Image>()->fillAmount(), 0.25f);
  // Each copy's toggles point at the group in their own tree, so references are resolved for each
  // instantiate and not once for the description.
  EXPECT_NE(second->find("options/tgl_sound")->getComponent<Toggle>()->group(), sound->group());
}

TEST_F(ScreenDescriptions, ContentIsReadOnlyFromInsideItsFolder) {
  EXPECT_TRUE(content("screens/reward_item.screen.json"));
  // A "." step is accepted, as the path still stays inside the folder.
  EXPECT_TRUE(content("screens/./atlases/common.png"));
  // The refused paths climb out directly or by way of an existing folder, are absolute or empty,
  // or name a folder or a missing file. Each gives an empty result and not an exception, so a
  // caller needs just one check.
  for (const char* outside :
       {"../README.md", "screens/../../README.md", "/etc/passwd", "", "screens", "missing.json"}) {
    SCOPED_TRACE(outside);
    EXPECT_FALSE(content(outside));
  }
  // The file is listed under descriptions so that the load gets as far as reading it. Its name is
  // not in the map and falls through to the content folder, and the refusal is then reported like
  // an unreadable file, at the node with the use.
  files["escape.json"] = screen(R"({"name": "r", "children": [{"name": "x", "use": "../x.json"}]})",
                                R"("descriptions": ["../x.json"], )");
  EXPECT_EQ(library.load("escape.json").error, "root/x: use: in '../x.json': cannot be read");
}

TEST_F(ScreenDescriptions, SavedTreesLoadBackToTheSameTree) {
  ScreenLoadResult r = library.load("screens/how_to_play.screen.json");
  ASSERT_TRUE(r) << r.error;
  SceneObject* panel = library.instantiate(*r.description, world, canvasObject);
  // Changes made at run time are saved too.
  panel->find("progress")->getComponent<Image>()->setFillAmount(0.75f);
  panel->find("top_panel")->setActive(false);
  panel->find("input_name")->getComponent<InputField>()->setText("Ann");
  // Only the ScrollView is switched off; the Mask on the same object has to come back enabled.
  panel->find("rewards")->getComponent<ScrollView>()->setEnabled(false);

  // Saving, loading and saving again must give the same text, which shows that a property in the
  // first save survives the load. A property missing from both saves would go unnoticed, hence the
  // separate checks on the copy below.
  std::string first = saveScreenText(*panel);
  ScreenLoadResult again = library.loadFromBytes("saved.json", first);
  ASSERT_TRUE(again) << again.error;
  SceneObject* copy = library.instantiate(*again.description, world, canvasObject);
  EXPECT_EQ(saveScreenText(*copy), first);

  EXPECT_EQ(copy->find("progress")->getComponent<Image>()->fillAmount(), 0.75f);
  EXPECT_FALSE(copy->find("top_panel")->activeSelf());
  EXPECT_EQ(copy->find("input_name")->getComponent<InputField>()->text(), "Ann");
  EXPECT_FALSE(copy->find("rewards")->getComponent<ScrollView>()->enabled());
  EXPECT_TRUE(copy->find("rewards")->getComponent<Mask>()->enabled());
  EXPECT_EQ(copy->find("options/tgl_music")->getComponent<Toggle>()->group(),
            copy->find("options")->getComponent<ToggleGroup>());
  // The lookup passes through top_panel although that object is inactive.
  EXPECT_EQ(copy->find("top_panel/txt_title")->getComponent<Text>()->font(), "DejaVuSans-Bold");
  EXPECT_EQ(copy->find("rewards/content/reward_1/txt_amount")->getComponent<Text>()->fontSize(), 28);
  // Atlases and fonts stand at the top level of the document. The save has to list them, because a
  // load fails on a font that is not in fonts.
  auto doc = saveScreen(*copy);
  EXPECT_EQ(doc["atlases"], nlohmann::ordered_json::array({"screens/atlases/common.atlas.json"}));
  EXPECT_EQ(doc["fonts"], nlohmann::ordered_json::array({"DejaVuSans-Bold"}));
}

// A component with a record list whose records hold a sprite and a reference to an image.
struct Badge {
  // Null for no icon; otherwise the same sprite object that the store holds, not a copy.
  std::shared_ptr<const Sprite> icon;
  // Not owned: the image belongs to an object of the same tree.
  Image* target = nullptr;
};
class Badges : public Component {
 public:
  std::vector<Badge> badges;
};

// Tells the table of component kinds how to create, recognise, read and write a Badges component.
// Fields are matched by name, so the names in list.fields must agree with the strings used in get
// and set. This has to run before the first load that mentions Badges, as an unknown kind is an
// error.
void registerBadges() {
  ComponentKind k;
  k.name = "Badges";
  k.add = [](SceneObject& o) -> Component* { return o.addComponent<Badges>(); };
  k.makeDefault = [] { return std::make_unique<Badges>(); };
  // The cast accepts classes derived from Badges as well.
  k.is = [](const Component& c) { return dynamic_cast<const Badges*>(&c) != nullptr; };
  PropertyDef list;
  list.name = "badges";
  list.type = PropertyType::RecordList;
  // Sized first, because the fields are filled in by index.
  list.fields.resize(2);
  list.fields[0].name = "icon";
  list.fields[0].type = PropertyType::Sprite;
  list.fields[1].name = "target";
  list.fields[1].type = PropertyType::Reference;
  // Limits the reference to objects with an Image: the loader refuses others with "has no Image",
  // so set can count on getComponent finding one.
  list.fields[1].target = ReferenceTarget::Kind;
  list.fields[1].targetKind = "Image";
  list.get = [](Component& c) {
    std::vector<PropertyRecord> out;
    for (const Badge& b : static_cast<Badges&>(c).badges) {
      // This reference holds only until the next emplace_back on out, so it must not be kept
      // beyond one round of the loop.
      PropertyRecord& r = out.emplace_back();
      // A member that is not set is left out of the record, and so it does not appear in the saved
      // JSON either.
      if (b.icon) r.set("icon", SpriteValue{b.icon->name, b.icon});
      // A reference travels as the object and not as the component: get goes from the image to its
      // object, and set goes back again.
      if (b.target) r.set("target", &b.target->object());
    }
    return PropertyValue(std::move(out));
  };
  list.set = [](Component& c, const PropertyValue& v) {
    auto& badges = static_cast<Badges&>(c).badges;
    // std::get throws if the value holds another type, so the types used here have to match the
    // ones declared for the list and its fields.
    for (const PropertyRecord& r : std::get<std::vector<PropertyRecord>>(v)) {
      Badge& b = badges.emplace_back();
      // A field missing from the record is found as null, and the badge then keeps its empty
      // default.
      if (const PropertyValue* icon = r.find("icon")) b.icon = std::get<SpriteValue>(*icon).sprite;
      if (const PropertyValue* t = r.find("target"))
        b.target = std::get<SceneObject*>(*t)->getComponent<Image>();
    }
  };
  k.properties.push_back(std::move(list));
  ComponentKinds::registerKind(std::move(k));
}

TEST_F(ScreenDescriptions, RecordFieldsAreCheckedResolvedAndSavedLikeProperties) {
  registerBadges();
  // The root has an Image and a child x, so the cases can refer both to the root of a used tree
  // and to an object inside it.
  files["img.json"] = screen(R"({"name": "i", "components": {"Image": {}}, "children": [{"name": "x"}]})");
  auto tree = [](const std::string& badges) {
    return screen(R"({"name": "r", "components": {"Badges": {"badges": )" + badges + R"(}}, "children": [
        {"name": "img", "components": {"Image": {}}}, {"name": "plain"}, {"name": "used", "use": "img.json"}]})",
                  R"("descriptions": ["img.json"], )");
  };
  // References stop at a use: x exists in img.json but cannot be named from outside, while "used"
  // itself can, as the good case shows. An empty record is valid, so the second case fails at
  // index 1 and not at 0.
  const std::pair<std::string, std::string> bad[] = {
      {R"([{"target": "plain"}])", "root: Badges.badges[0].target: 'plain' has no Image"},
      {R"([{}, {"target": "used/x"}])", "root: Badges.badges[1].target: no object at 'used/x'"},
      {R"([{"icon": "nope"}])", "root: Badges.badges[0].icon: unknown sprite 'nope'"},
  };
  for (const auto& [badges, error] : bad)
    EXPECT_EQ(library.loadFromBytes("bad.json", tree(badges)).error, error);

  ScreenLoadResult r =
      library.loadFromBytes("badges.json", tree(R"([{"icon": "dot", "target": "img"}, {"target": "used"}])"));
  ASSERT_TRUE(r) << r.error;
  SceneObject* root = library.instantiate(*r.description, world, canvasObject);
  const auto& badges = root->getComponent<Badges>()->badges;
  ASSERT_EQ(badges.size(), 2u);
  EXPECT_EQ(badges[0].icon, sprites.find("dot"));
  EXPECT_EQ(badges[0].target, root->find("img")->getComponent<Image>());
  // This Image comes from the root of img.json, which the node with the use takes over.
  EXPECT_EQ(badges[1].target, root->find("used")->getComponent<Image>());
  // The record's sprite is the only one in the tree: its atlas is listed all the same.
  auto doc = saveScreen(*root);
  EXPECT_EQ(doc["atlases"], nlohmann::ordered_json::array({"pics/ui.atlas.json"}));
  // Targets are written as paths from the root of the tree, and the second record, which has no
  // icon, gets no icon member at all.
  EXPECT_EQ(doc["root"]["components"]["Badges"]["badges"],
            nlohmann::ordered_json::parse(R"([{"icon": "dot", "target": "img"}, {"target": "used"}])"));
  ScreenLoadResult again = library.loadFromBytes("saved.json", doc.dump());
  ASSERT_TRUE(again) << again.error;
  // The new tree is built from the saved document, so a record altered on its way through set and
  // get would make the two differ.
  EXPECT_EQ(saveScreen(*library.instantiate(*again.description, world, canvasObject)), doc);
}

}  // namespace
}  // namespace bingo::engine::ui
