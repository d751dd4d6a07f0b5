/*
 * Drives the widgets with made-up pointer, text and key events and checks what they report. A test
 * builds its boxes, posts events by position and pointer id, and then compares a log, a counter or
 * the state of a widget. Triggers set up by record all write to the fixture's one log, and whole
 * logs are compared, so the order of events counts. Boxes are placed by their centre with y
 * pointing up: a 100 by 100 box at {0, 0} reaches from -50 to 50 both ways.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_trigger.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

namespace bingo::engine::ui {
namespace {

using Kind = InputEvent::Kind;
using testing::UiFixture;

// The enum's value is the index, so this list has to keep the enum's order and length; a new kind
// without a name here would read past the array.
const char* kindName(PointerEventKind k) {
  static const char* names[] = {"down", "up", "click", "enter", "exit", "begin-drag", "drag", "end-drag"};
  return names[static_cast<int>(k)];
}

class PointerEvents : public UiFixture {
 protected:
  // A trigger recording every kind of event as "name:kind".
  PointerTrigger* record(RectTransform* r) {
    auto* t = r->object().addComponent<PointerTrigger>();
    // One handler per kind, all writing to the same log, so the log shows the order across kinds
    // and across objects.
    for (int k = 0; k < kPointerEventKindCount; ++k) {
      auto kind = static_cast<PointerEventKind>(k);
      // Copied into each handler, which lives on after this function returns.
      std::string name = r->object().name();
      t->add(kind,
             [this, name, kind](const PointerEventData&) { log.push_back(name + ":" + kindName(kind)); });
    }
    return t;
  }
  std::vector<std::string> log;
};

TEST_F(PointerEvents, TapIsDownUpClickAndLeavingBeforeReleaseCancelsTheClick) {
  auto* a = imageBox("a", nullptr, {0, 0}, {100, 100});
  auto* b = imageBox("b", nullptr, {300, 0}, {100, 100});
  record(a);
  record(b);
  // A finger does not hover: pointer 1 enters with the press and exits after the release.
  tap({0, 0}, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:down", "a:up", "a:click", "a:exit"}));
  log.clear();
  // Pressed on a, moved onto b, released there: a gets its up, nobody a click; a drag runs.
  post(Kind::PointerDown, {0, 0}, 1);
  post(Kind::PointerMove, {300, 0}, 1);
  // The pressed box keeps the gesture: a gets the up and the end-drag although the pointer is over
  // b, which sees only enter and exit.
  post(Kind::PointerUp, {300, 0}, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:down", "a:exit", "b:enter", "a:begin-drag", "a:drag",
                                           "a:up", "a:end-drag", "b:exit"}));
  log.clear();
  // A small movement within the drag threshold still clicks.
  post(Kind::PointerDown, {0, 0}, 1);
  // About 7 units from the press, so no begin-drag appears and the click survives.
  post(Kind::PointerMove, {5, 5}, 1);
  post(Kind::PointerUp, {5, 5}, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:down", "a:up", "a:click", "a:exit"}));
}

TEST_F(PointerEvents, ButtonClicksOnlyWhenInteractableAndItsTintFollowsThePointer) {
  auto* r = imageBox("btn", nullptr, {0, 0}, {200, 100});
  auto* button = r->object().addComponent<Button>();
  auto* image = r->object().getComponent<Image>();
  int clicks = 0;
  button->onClick().add([&] { ++clicks; });

  tap({10, 10});
  EXPECT_EQ(clicks, 1);

  post(Kind::PointerDown, {0, 0});
  EXPECT_EQ(button->state(), SelectableState::Pressed);
  EXPECT_EQ(image->tint(), button->pressedColor);
  post(Kind::PointerMove, {500, 0});  // leaves the button
  // The pressed look goes as soon as the pointer leaves, before the release, and the release
  // outside then counts as no click.
  EXPECT_EQ(button->state(), SelectableState::Normal);
  post(Kind::PointerUp, {500, 0});
  EXPECT_EQ(clicks, 1);

  button->setInteractable(false);
  EXPECT_EQ(image->tint(), button->disabledColor);
  tap({0, 0});
  EXPECT_EQ(clicks, 1);
  // Made interactable again first, so that the canvas group alone accounts for the ignored tap and
  // the Disabled state.
  button->setInteractable(true);
  r->object().addComponent<CanvasGroup>()->setInteractable(false);
  tap({0, 0});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->state(), SelectableState::Disabled);
}

TEST_F(PointerEvents, ClicksBubbleToTheNearestHandlerAndPointersAreIndependent) {
  auto* r = imageBox("btn", nullptr, {0, 0}, {200, 200});
  auto* button = r->object().addComponent<Button>();
  // Covers the button's centre from -25 to 25, so a tap at {0, 0} hits the icon and the click has
  // to pass up to its parent.
  imageBox("icon", &r->object(), {0, 0}, {50, 50});
  auto* other = imageBox("other", nullptr, {400, 0}, {100, 100});
  record(other);
  int clicks = 0;
  button->onClick().add([&] { ++clicks; });
  tap({0, 0});  // on the icon, a child without handlers
  EXPECT_EQ(clicks, 1);

  // Two fingers: one on the button, one on the other box; each click lands on its own widget.
  post(Kind::PointerDown, {0, 0}, 1);
  post(Kind::PointerDown, {400, 0}, 2);
  // The releases come in the opposite order to the presses, so a single pressed object shared by
  // all pointers would lose a click.
  post(Kind::PointerUp, {400, 0}, 2);
  post(Kind::PointerUp, {0, 0}, 1);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(log,
            (std::vector<std::string>{"other:enter", "other:down", "other:up", "other:click", "other:exit"}));
}

TEST_F(PointerEvents, MouseHoverEntersAndExitsWithoutAPress) {
  auto* a = imageBox("a", nullptr, {0, 0}, {100, 100});
  record(a);
  // Pointer -1 is the mouse, which can enter without a press.
  post(Kind::PointerMove, {0, 0}, -1);
  // Still inside a, so no second enter may appear.
  post(Kind::PointerMove, {10, 0}, -1);
  post(Kind::PointerMove, {400, 0}, -1);
  EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:exit"}));
}

TEST_F(PointerEvents, DraggingAScrollViewMovesItsContentWithinBoundsAndCancelsTheClick) {
  auto* view = imageBox("view", nullptr, {0, 0}, {400, 400});
  view->object().addComponent<Mask>();
  // 1200 of content in a view of 400 leaves 800 to scroll. With anchors and pivot at the top, the
  // content's anchored y is the distance scrolled: 0 shows the top, 800 the bottom.
  auto* content = box("content", &view->object(), {0, 0}, {400, 1200});
  content->setAnchors({0.5f, 1}, {0.5f, 1});
  content->setPivot({0.5f, 1});
  // Hung 100 below the content's top, the item is centred at 200 - 100 = 100, just where the first
  // press lands. The drag therefore starts on a button and must still reach the scroll view.
  auto* item = imageBox("item", &content->object(), {0, -100}, {400, 100});
  item->setAnchors({0.5f, 1}, {0.5f, 1});
  auto* itemButton = item->object().addComponent<Button>();
  auto* scroll = view->object().addComponent<ScrollView>();
  scroll->setContent(content);
  scroll->setHorizontal(false);
  int clicks = 0;
  int begins = 0;
  int ends = 0;
  itemButton->onClick().add([&] { ++clicks; });
  scroll->onBeginDrag().add([&](const PointerEventData&) { ++begins; });
  scroll->onEndDrag().add([&](const PointerEventData&) { ++ends; });

  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // top of the content shown
  // Drag up by 300: the content follows.
  post(Kind::PointerDown, {0, 100});
  post(Kind::PointerMove, {0, 200});
  // Movement counts from the press, including the step that started the drag: 400 - 100 = 300,
  // which leaves a normalized position of 1 - 300 / 800 = 0.625.
  post(Kind::PointerMove, {0, 400});
  post(Kind::PointerUp, {0, 400});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f - 300.0f / 800.0f);
  // Far past the end: the content stops at its bottom.
  post(Kind::PointerDown, {0, -100});
  // Another 1600 on top of the 300 would make 1900; it is held at 800.
  post(Kind::PointerMove, {0, 1500});
  post(Kind::PointerUp, {0, 1500});
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 800);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
  scroll->setVerticalNormalizedPosition(1.0f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
  // The item, scrolled into view at the top, is clipped where it lies outside the viewport.
  EXPECT_EQ(hitName({0, 100}), "item");
  // Moves the item's centre to 100 + 200 = 300, so its box runs from 250 to 350, outside the mask.
  // The name "-" stands for nothing hit.
  content->setAnchoredPosition({0, 200});
  EXPECT_EQ(hitName({0, 250}), "-");  // item lies at 250 now, above the viewport's top (200)
}

TEST_F(PointerEvents, TogglesInAGroupKeepOneOnAndReportChanges) {
  auto* groupObject = box("group", nullptr, {0, 0}, {600, 200});
  auto* group = groupObject->object().addComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> changes;
  for (int i = 0; i < 3; ++i) {
    // The centres lie at x = -200, 0 and 200, so the taps at {0, 0} go to t1.
    auto* r = imageBox("t" + std::to_string(i), &groupObject->object(),
                       {-200.0f + 200.0f * static_cast<float>(i), 0}, {100, 100});
    auto* check = imageBox("check", &r->object(), {0, 0}, {10, 10});
    auto* t = r->object().addComponent<Toggle>();
    // Set before the listener is added, and without notifying, so the starting state leaves no
    // entry in changes.
    t->setIsOnWithoutNotify(i == 0);
    t->setGraphic(check->object().getComponent<Image>());
    t->setGroup(group);
    t->onValueChanged().add(
        [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
    toggles.push_back(t);
  }
  tap({0, 0});  // t1
  // The toggle that gives way reports off before the new one reports on.
  EXPECT_EQ(changes, (std::vector<std::string>{"0-", "1+"}));
  EXPECT_TRUE(toggles[1]->isOn());
  EXPECT_FALSE(toggles[0]->graphic()->enabled());
  EXPECT_TRUE(toggles[1]->graphic()->enabled());
  tap({0, 0});  // the only one on stays on
  EXPECT_TRUE(toggles[1]->isOn());
  // The same tap that had no effect a moment ago now turns t1 off and leaves the group with none
  // on.
  group->setAllowSwitchOff(true);
  tap({0, 0});
  EXPECT_FALSE(group->anyTogglesOn());
}

TEST_F(PointerEvents, InputFieldTakesTypedTextWhileFocusedAndEndsOnReturnOrAPressElsewhere) {
  auto* r = imageBox("field", nullptr, {0, 0}, {400, 80});
  auto* label = box("label", &r->object(), {0, 0}, {400, 80});
  auto* shown = label->object().addComponent<Text>();
  // The label covers the whole field; as it is no raycast target, taps go past it.
  shown->setRaycastTarget(false);
  auto* hint = box("hint", &r->object(), {0, 0}, {400, 80});
  auto* hintText = hint->object().addComponent<Text>();
  auto* field = r->object().addComponent<InputField>();
  field->setTextComponent(shown);
  field->setPlaceholder(hintText);
  field->setCharacterLimit(6);
  std::vector<std::string> ends;
  int changes = 0;
  field->onEndEdit().add([&](const std::string& t) { ends.push_back(t); });
  field->onValueChanged().add([&](const std::string&) { ++changes; });

  // Nothing has the focus yet, so this text is dropped and does not count in changes.
  input.handle(InputEvent{Kind::Text, 0, 0, 0, 0, "ignored"});
  EXPECT_EQ(field->text(), "");
  tap({0, 0});
  EXPECT_TRUE(field->isFocused());
  input.handle(InputEvent{Kind::Text, 0, 0, 0, 0, "héllo wörld"});
  // Six code points but seven bytes, as é takes two in UTF-8. Text over the limit is cut off; the
  // event is not refused as a whole.
  EXPECT_EQ(field->text(), "héllo ");  // the limit counts code points
  EXPECT_FALSE(hintText->enabled());
  // Each backspace takes one code point off the end: first the space, then the o.
  input.handle(InputEvent{Kind::Key, 0, 0, 0, InputField::kKeyBackspace, {}});
  input.handle(InputEvent{Kind::Key, 0, 0, 0, InputField::kKeyBackspace, {}});
  EXPECT_EQ(field->text(), "héll");
  input.handle(InputEvent{Kind::Key, 0, 0, 0, InputField::kKeyReturn, {}});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"héll"}));
  // One for the typed text and one for each backspace; Return changes no text.
  EXPECT_EQ(changes, 3);

  field->setContentType(InputContentType::Password);
  // One star per code point: four for "héll", which has five bytes.
  EXPECT_EQ(shown->text(), "****");
  tap({0, 0});
  tap({0, 500});  // a press elsewhere ends the edit
  // The end is reported for this edit too, although nothing was typed in it.
  EXPECT_EQ(ends.size(), 2u);

  field->setContentType(InputContentType::IntegerNumber);
  // The a and the point are dropped and the remaining digits join up, so nothing is rounded to
  // -123.
  field->setText("-12a3.5");
  EXPECT_EQ(field->text(), "-1235");
}

TEST_F(PointerEvents, DropdownOpensItsListFromTheTemplateAndReportsTheChoice) {
  auto* r = imageBox("dropdown", nullptr, {0, 0}, {300, 60});
  auto* caption = box("Label", &r->object(), {0, 0}, {300, 60})->object().addComponent<Text>();
  // The opened list appears under the name Dropdown List with the same Viewport/Content path below
  // it, so these names matter to the lookup further down.
  auto* tmpl = box("Template", &r->object(), {0, -200}, {300, 300});
  tmpl->object().addComponent<Image>();
  auto* viewport = box("Viewport", &tmpl->object(), {0, 0}, {300, 300});
  auto* content = box("Content", &viewport->object(), {0, 100}, {300, 60});
  auto* item = imageBox("Item", &content->object(), {0, 0}, {300, 60});
  auto* itemLabel = box("Item Label", &item->object(), {0, 0}, {300, 60})->object().addComponent<Text>();
  itemLabel->setRaycastTarget(false);
  item->object().addComponent<Toggle>();
  tmpl->object().setActive(false);

  auto* dropdown = r->object().addComponent<Dropdown>();
  dropdown->setTemplate(tmpl);
  dropdown->setCaptionText(caption);
  dropdown->setItemText(itemLabel);
  dropdown->setOptions({{"A", {}}, {"B", {}}, {"C", {}}});
  std::vector<int> values;
  dropdown->onValueChanged().add([&](int v) { values.push_back(v); });
  EXPECT_EQ(caption->text(), "A");

  tap({0, 0});
  ASSERT_TRUE(dropdown->isExpanded());
  SceneObject* listContent = r->object().find("Dropdown List/Viewport/Content");
  ASSERT_NE(listContent, nullptr);
  ASSERT_EQ(listContent->childCount(), 4u);  // the item template, then A, B, C
  EXPECT_FALSE(listContent->child(0)->activeSelf());
  EXPECT_EQ(listContent->child(2)->find("Item Label")->getComponent<Text>()->text(), "B");
  // Child 0 is the item template, so option i is child i + 1. A is on because it is the current
  // choice.
  EXPECT_TRUE(listContent->child(1)->getComponent<Toggle>()->isOn());
  EXPECT_FALSE(listContent->child(2)->getComponent<Toggle>()->isOn());

  // The rows lie below one another from the template's item; B is the second.
  tap({0, -200 + 100 - 60});
  // The template is at -200, its content 100 above that and the second row 60 further down: y =
  // -160 hits B, index 1.
  EXPECT_EQ(values, (std::vector<int>{1}));
  EXPECT_EQ(caption->text(), "B");
  // The closed state is checked only after a tick of the world, here one of zero length.
  world.tick(0.0f);
  EXPECT_FALSE(dropdown->isExpanded());
  // Only the separate Dropdown List was shown; the template is still inactive and can serve again.
  EXPECT_FALSE(tmpl->object().activeSelf());
}

}  // namespace
}  // namespace bingo::engine::ui
