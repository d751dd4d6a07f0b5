#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace bingo::testing {

// A world with one canvas on a 1080 x 1920 screen (so one canvas unit is one pixel, and screen
// point (540, 960) is the canvas's centre), and helpers to place rectangles.
class UiScene {
 public:
  using Vec2 = engine::ui::Vec2;

  UiScene() : input(world) {
    engine::ui::Screen::setSize(1080, 1920);
    engine::ui::Screen::setSafeAreaTop(0);
    canvasObject = world.createObject("canvas");
    canvasObject->addComponent<engine::ui::RectTransform>();
    canvas = canvasObject->addComponent<engine::ui::Canvas>();
  }

  // A rectangle of a size with its centre at a point of its parent (anchors and pivot centred).
  engine::ui::RectTransform* box(const std::string& name, engine::SceneObject* parent, Vec2 center,
                                 Vec2 size) {
    engine::SceneObject* o = world.createObject(name, parent ? parent : canvasObject);
    auto* r = o->addComponent<engine::ui::RectTransform>();
    r->setAnchoredPosition(center);
    r->setSizeDelta(size);
    return r;
  }
  // The same with an image that takes pointer input.
  engine::ui::RectTransform* imageBox(const std::string& name, engine::SceneObject* parent, Vec2 center,
                                      Vec2 size) {
    auto* r = box(name, parent, center, size);
    r->object().addComponent<engine::ui::Image>();
    return r;
  }
  // Screen pixels of a canvas point (y up from the centre).
  static Vec2 screenOf(Vec2 canvasPoint) { return Vec2{540 + canvasPoint.x, 960 - canvasPoint.y}; }

  std::string hitName(Vec2 canvasPoint) {
    engine::SceneObject* o = input.objectAt(screenOf(canvasPoint));
    return o ? o->name() : std::string("-");
  }

  void post(engine::InputEvent::Kind kind, Vec2 canvasPoint, int pointer = 0) {
    Vec2 s = screenOf(canvasPoint);
    input.handle(engine::InputEvent{kind, pointer, s.x, s.y, 0, {}});
  }
  void tap(Vec2 canvasPoint, int pointer = 0) {
    post(engine::InputEvent::Kind::PointerDown, canvasPoint, pointer);
    post(engine::InputEvent::Kind::PointerUp, canvasPoint, pointer);
  }

  engine::World world;
  engine::ui::PointerInput input;
  engine::SceneObject* canvasObject = nullptr;
  engine::ui::Canvas* canvas = nullptr;
};

class UiFixture : public ::testing::Test, public UiScene {};

}  // namespace bingo::testing
