-- The screen model as the scripts use it: a screen built from a description, pointer input
-- through the screen model, widget events, pointer triggers and the GameTool helpers.
local check = require("check")
local eq, fails = check.eq, check.fails

-- The canvas is 1080 x 1920 on a screen of that size: the screen point (540, 960) is the
-- canvas's centre, and y grows downwards on the screen.
local function screenPoint(x, y) return Screen.width / 2 + x, Screen.height / 2 - y end

local description, err = ScreenDescription.FromText("tests/panel.screen.json", [[
{
  "format": "bingo-screen", "version": 1,
  "root": {
    "name": "TestPanel",
    "components": {"Canvas": {"sortingOrder": 5}},
    "children": [
      {"name": "title", "rect": {"position": [0, 700], "size": [600, 100]},
       "components": {"Text": {"text": "Hello", "raycastTarget": false}}},
      {"name": "btn_ok", "rect": {"position": [0, 0], "size": [200, 100]},
       "components": {"Image": {}, "Button": {}},
       "children": [{"name": "label", "components": {"Text": {"text": "OK", "raycastTarget": false}}}]},
      {"name": "hot", "rect": {"position": [0, 400], "size": [100, 100]}, "components": {"Image": {}}},
      {"name": "options", "rect": {"position": [0, -200], "size": [800, 120]},
       "components": {"ToggleGroup": {}},
       "children": [
         {"name": "tgl_a", "rect": {"position": [-300, 0], "size": [120, 120]},
          "components": {"Image": {}, "Toggle": {"isOn": true, "group": "options"}}},
         {"name": "tgl_b", "rect": {"position": [300, 0], "size": [120, 120]},
          "components": {"Image": {}, "Toggle": {"isOn": false, "group": "options"}}}
       ]},
      {"name": "input_name", "rect": {"position": [0, -500], "size": [400, 80]},
       "components": {"Image": {}, "InputField": {"characterLimit": 5, "textComponent": "input_name/txt"}},
       "children": [{"name": "txt", "components": {"Text": {"raycastTarget": false}}}]}
    ]
  }
}
]])
assert(description, err)
eq(description.name, "tests/panel.screen.json", "description name")
eq(description.objectCount, 10, "objects in the description")

-- A bad description: nothing, and an error naming the member's path.
local bad, badErr = ScreenDescription.FromText("bad", [[{"format": "bingo-screen", "version": 1,
  "root": {"name": "r", "children": [{"name": "c", "components": {"Image": {"fill": "full"}}}]}}]])
eq(bad, nil, "a bad description gives nothing")
eq(tostring(badErr):find("root/c: Image.fill", 1, true) ~= nil, true, "the error names the path: " .. tostring(badErr))

-- Instantiated twice: two separate trees.
local spare = description:Instantiate()
local root = description:Instantiate()
assert(root and spare and root ~= spare, "two trees")
eq(root.name, "TestPanel", "root name")
local canvas = Canvas.Get(root)
eq(canvas.sortingOrder, 5, "canvas sorting order")
eq(canvas.logicalSize.x, 1080, "canvas width")
eq(GameTool.ScreenWidth, Canvas.main.logicalSize.x, "GameTool.ScreenWidth")
eq(GameTool.ScreenHeight, Canvas.main.logicalSize.y, "GameTool.ScreenHeight")
SceneObject.Destroy(spare)

-- Reading and writing a text.
local title = Text.Get(root:Find("title"))
eq(title.text, "Hello", "text from the description")
title.text = "<b>Bye</b>"
eq(title.characterCount, 3, "markup is not counted")
title.color = {r = 1, g = 0, b = 0}
eq(title.color.a, 1, "alpha defaults to 1")
eq(Button.Get(root:Find("title")), nil, "no button on the title")

-- A click through the screen model's pointer input.
local okObject = root:Find("btn_ok")
local ok = Button.Get(okObject)
local clicks = 0
local id = ok:AddOnClick(function() clicks = clicks + 1 end)
eq(PointerInput.ObjectAt(screenPoint(0, 0)), okObject, "hit test finds the button")
eq(PointerInput.Click(screenPoint(0, 0)), true, "the click was taken")
eq(clicks, 1, "one click")
PointerInput.Click(screenPoint(0, 300))  -- beside the button
eq(clicks, 1, "a click elsewhere")
ok.interactable = false
PointerInput.Click(screenPoint(0, 0))
eq(clicks, 1, "a button that is not interactable")
ok.interactable = true
ok:RemoveOnClick(id)
PointerInput.Click(screenPoint(0, 0))
eq(clicks, 1, "a removed listener")
fails(function() ok:AddOnClick() end, "Button.AddOnClick: argument 2 (func): function expected", "listener check")

-- A pointer trigger added by GameTool.AddEventTrigger, with the event data.
local hot = root:Find("hot")
local downs, lastData = 0, nil
GameTool.AddEventTrigger(EventTriggerType.PointerDown, hot, function(data)
  downs = downs + 1
  lastData = data
end)
GameTool.AddEventTrigger(EventTriggerType.Submit, hot, function() error("never raised") end)
eq(PointerTrigger.Get(hot) ~= nil, true, "the object has a trigger")
local hx, hy = screenPoint(10, 400)
PointerInput.Down(3, hx, hy)
PointerInput.Up(3, hx, hy)
eq(downs, 1, "the trigger ran once")
eq(lastData and lastData.pointerId, 3, "event data: pointer id")
eq(lastData and lastData.position.x, hx, "event data: screen position")
eq(lastData and lastData.currentObject, hot, "event data: the object under the pointer")
PointerInput.Click(screenPoint(0, 0))  -- the button's click does not reach the trigger
eq(downs, 1, "the trigger only for its object")

-- Toggles in a group.
local a = Toggle.Get(root:Find("options/tgl_a"))
local b = Toggle.Get(root:Find("options/tgl_b"))
local changes = {}
a:AddOnValueChanged(function(on) changes[#changes + 1] = on end)
PointerInput.Click(screenPoint(300, -200))
eq(b.isOn, true, "the clicked toggle is on")
eq(a.isOn, false, "the other toggle of the group went off")
eq(changes[1], false, "its listener got the new value")
eq(#ToggleGroup.Get(root:Find("options")).toggles, 2, "the group's toggles")

-- An input field: focused by a click, typed into, cut at its limit.
local field = InputField.Get(root:Find("input_name"))
local typed
field:AddOnValueChanged(function(text) typed = text end)
PointerInput.Click(screenPoint(0, -500))
eq(field.isFocused, true, "a click focuses the field")
PointerInput.TypeText("abcdefg")
eq(field.text, "abcde", "the character limit")
eq(typed, "abcde", "the change listener")
eq(Text.Get(root:Find("input_name/txt")).text, "abcde", "the shown text")

-- Rectangles.
local rt = RectTransform.Get(okObject)
rt.anchoredPosition = {x = 10, y = 20}
eq(rt.anchoredPosition.y, 20, "anchored position")
GameTool.SetRectTransformSize(rt, {300, 50})
eq(rt.size.x, 300, "SetRectTransformSize width")
eq(rt.size.y, 50, "SetRectTransformSize height")
eq(rt:Find("label") ~= nil, true, "a child rectangle by path")
eq(rt.parentRect, RectTransform.Get(root), "the parent rectangle")

-- Handles of destroyed widgets.
SceneObject.Destroy(root)
ScriptTask.Start(function()
  ScriptTask.NextFrame()
  ScriptTask.NextFrame()
  fails(function() return ok.interactable end, "object destroyed", "destroyed button")
  fails(function() title.text = "x" end, "object destroyed", "destroyed text")
  check.finish()
end)
