/*
 * Loads a screen description into a world and makes its controls respond. The constructor installs
 * the input handler, the font metrics and the built-in sprites, all leading into this object, and
 * the destructor removes them. open() registers the motion data, builds the objects and walks them
 * with wire(), whose callbacks send a line of text through report().
 */
#include "app/screen_show.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/motion/animator.h"
#include "engine/motion/motion_assets.h"
#include "engine/motion/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/world.h"
#include "ui/bg_rich_text.h"
#include "ui/ui_kit_kinds.h"

namespace bingo::app {

namespace fs = std::filesystem;
namespace ui = engine::ui;

namespace {

constexpr const char* kClickSound = "sounds/click.wav";
// This is 4194304 bytes; loadMotion() passes over larger files without an error.
constexpr std::uintmax_t kMaxMotionFileBytes = 4u * 1024u * 1024u;

// A file that cannot be opened gives an empty string, which is then left to the parser to judge.
std::string readSmallFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Sample rows for the showcase's lists: whatever texts a row has of these names are filled in.
void fillSampleRow(engine::SceneObject& row, int index) {
  static constexpr const char* kNames[] = {"Lucky Lena", "Daub Master", "Bingo Bob", "Ace Amira", "Quick Kai",
                                           "Star Sofia", "Nine Noah", "Full House Fay", "Ivy Speed", "Otto Odds"};
  // A missing object or one without a Text is passed over, so rows of different layouts can share
  // this function.
  auto set = [&](const char* path, const std::string& value) {
    engine::SceneObject* o = row.find(path);
    if (ui::Text* t = o ? o->getComponent<ui::Text>() : nullptr) t->setText(value);
  };
  const int n = static_cast<int>(std::size(kNames));
  // The second remainder brings negative indexes into range too: with 10 names, 12 gives 2, and -1
  // gives -1 + 10 = 9.
  const int wrapped = ((index % n) + n) % n;
  set("badge/txt_rank", std::to_string(index + 1));
  // Gold, silver and bronze for the first three, the house purple below.
  static constexpr ui::Color kBadges[] = {{0.94f, 0.65f, 0.0f, 1.0f}, {0.63f, 0.63f, 0.72f, 1.0f},
                                          {0.79f, 0.45f, 0.23f, 1.0f}, {0.42f, 0.25f, 0.82f, 1.0f}};
  if (engine::SceneObject* badge = row.find("badge")) {
    // Indexes from 3 up share the last colour.
    if (auto* image = badge->getComponent<ui::Image>()) image->setColor(kBadges[std::clamp(index, 0, 3)]);
  }
  set("txt_name", kNames[wrapped]);
  set("txt_detail", std::to_string(3 + (wrapped * 7) % 5) + " bingos, " + std::to_string(40 + (wrapped * 13) % 50) +
                        " daubs");
  // Falls with the index and stops at zero. Row 1 gives 98500 - 1375 - 45 = 97080.
  int score = std::max(0, 98500 - index * 1375 - wrapped * 45);
  std::string digits = std::to_string(score);
  // Commas go in from the right, so an insertion does not shift the places still to come. "97080"
  // has 5 digits, so the only place is 2, giving "97,080".
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  set("txt_score", digits);
}

bool endsWith(const std::string& s, std::string_view suffix) {
  // The length is compared first; without that the unsigned subtraction would wrap for a text
  // shorter than the suffix.
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

ScreenShow::ScreenShow(engine::World& world, fs::path contentDir)
    : world_(world),
      contentDir_(std::move(contentDir)),
      library_(sprites_, ui::folderReader(contentDir_)),
      input_(world) {
  ui::FontMetrics::setCurrent(&fonts_);
  world_.setInputHandler([this](const engine::InputEvent& e) { handle(e); });
  // The extra component kinds are registered here so that they are known before open() loads a
  // description.
  bingo::ui::registerUiKitKinds();
  bingo::ui::registerRichTextKind();
  bingo::ui::BGRichText::setBuiltInSprites(&sprites_);
}

// Runs before the members are destroyed, so neither the world nor the global pointers are left
// leading to dead fonts, sprites or input.
ScreenShow::~ScreenShow() {
  world_.setInputHandler(nullptr);
  ui::FontMetrics::setCurrent(nullptr);
  bingo::ui::BGRichText::setBuiltInSprites(nullptr);
}

// Gives an empty text on success and otherwise the first error. Files registered before the
// failing one stay registered.
std::string ScreenShow::loadMotion() {
  std::error_code ec;
  fs::path folder = contentDir_ / "motion";
  // A content folder without motion data is valid and not an error.
  if (!fs::is_directory(folder, ec)) return {};
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && entry.file_size(ec) <= kMaxMotionFileBytes)
      files.push_back(entry.path());
  // Directory order is unspecified; sorting keeps the loading order, and so the first error
  // reported, the same on each run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::string name = "motion/" + file.filename().string();
    // The suffix chooses the parser, and files with other names are ignored. The skeleton parser
    // is given the name, while a clip's error gets it added here.
    if (endsWith(name, ".skeleton.json")) {
      auto result = engine::motion::SkeletonData::parse(name, readSmallFile(file));
      if (!result.data) return result.error;
      engine::motion::MotionAssets::addSkeleton(result.data);
    } else if (endsWith(name, ".clip.json")) {
      auto result = engine::motion::KeyframeClip::parse(readSmallFile(file));
      if (!result.clip) return name + ": " + result.error;
      engine::motion::MotionAssets::addClip(result.clip);
    }
  }
  return {};
}

std::string ScreenShow::open(std::string_view screenName) {
  if (std::string error = loadMotion(); !error.empty()) return error;
  ui::ScreenLoadResult loaded = library_.load(screenName);
  if (!loaded) return loaded.error;
  const ui::ScreenDescription& description = *loaded.description;
  // Only the root's own components are looked at; a Canvas on a child does not count, and the
  // screen then gets one as its parent.
  bool hasCanvas = false;
  for (const auto& c : description.root().components)
    if (c.kind && c.kind->name == "Canvas") hasCanvas = true;
  engine::SceneObject* parent = nullptr;
  if (!hasCanvas) {
    parent = world_.createObject("Canvas");
    parent->addComponent<ui::RectTransform>();
    parent->addComponent<ui::Canvas>();
  }
  engine::SceneObject* built = library_.instantiate(description, world_, parent);
  if (!built) return "the screen cannot be built";
  // The outermost object becomes the root, which is the canvas when one was made here, so wire()
  // covers the whole tree.
  root_ = parent ? parent : built;
  wire(*root_);
  return {};
}

// The text is kept in status_ even when the screen has no status text. The weak reference gives
// null once that text object is gone.
void ScreenShow::report(std::string text) {
  status_ = std::move(text);
  if (ui::Text* t = statusText_.get()) t->setText(status_);
}

void ScreenShow::wire(engine::SceneObject& object) {
  // This is a reference, but the callbacks below capture it by value, so each keeps its own copy
  // of the name.
  const std::string& name = object.name();
  if (auto* skeleton = object.getComponent<engine::motion::SkeletonAnimation>())
    skeleton->setSprites(&sprites_);
  if (auto* animator = object.getComponent<engine::motion::Animator>();
      animator && !animator->clips().empty())
    animator->play(0);
  if (auto* text = object.getComponent<ui::Text>(); text && name == "txt_status")
    statusText_ = engine::WeakRef<ui::Text>(text);
  if (auto* rich = object.getComponent<bingo::ui::BGRichText>())
    rich->onHrefClick().add([this](const std::string& link) { report("link: " + link); });
  if (auto* list = object.getComponent<ui::ListView>()) {
    // The list keeps the item count it already has; only the way its rows are made is supplied. A
    // null row is handed back unfilled.
    list->init(list->itemCount(), [](ui::ListView& l, int index) {
      engine::SceneObject* row = l.newItem();
      if (row) fillSampleRow(*row, index);
      return row;
    });
  }
  // The four controls form one chain, so an object carrying several is wired for the first match
  // only: field, dropdown, toggle, then button.
  if (auto* field = object.getComponent<ui::InputField>()) {
    field->onEndEdit().add([this, name](const std::string& typed) { report(name + ": \"" + typed + "\""); });
  } else if (auto* dropdown = object.getComponent<ui::Dropdown>()) {
    // A value outside the options is reported as its number: 7 with three options gives the name
    // followed by ": 7".
    dropdown->onValueChanged().add([this, name, dropdown](int value) {
      const auto& options = dropdown->options();
      report(name + ": " +
             (value >= 0 && static_cast<std::size_t>(value) < options.size()
                  ? options[static_cast<std::size_t>(value)].text
                  : std::to_string(value)));
    });
  } else if (auto* toggle = object.getComponent<ui::Toggle>()) {
    toggle->onValueChanged().add([this, name](bool on) {
      engine::Audio::current().playEffect(kClickSound);
      report(name + (on ? " on" : " off"));
    });
  } else if (auto* button = object.getComponent<ui::Button>()) {
    button->onClick().add([this, name] {
      engine::Audio::current().playEffect(kClickSound);
      report(name + " pressed");
    });
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) wire(*object.child(i));
}

// Back is used up here and does not reach the pointer input. With a field focused it ends the edit
// without changing the status itself; otherwise it reports "back".
void ScreenShow::handle(const engine::InputEvent& event) {
  if (event.kind == engine::InputEvent::Kind::Back) {
    if (ui::InputField* field = ui::InputField::focusedField()) {
      field->deactivateInputField();
    } else {
      report("back");
    }
    return;
  }
  input_.handle(event);
}

}  // namespace bingo::app
