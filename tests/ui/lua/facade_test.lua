-- The scripts' global functions through the client's Lua state: a dialog and its mends, tips in
-- order, a reward list that ends once, objects checked, and a round started, ended and
-- started again.
local check = require("check")
local eq, fails = check.eq, check.fails

-- Dialogs: the first form closes itself and runs onOK once.
local pressed = {}
GameGlobleExtansion.ShowDialog("Notice", "Short body", "Go", function() pressed.ok = (pressed.ok or 0) + 1 end,
  function() pressed.close = (pressed.close or 0) + 1 end)
eq(GameGlobleExtansion.HasDialog(), true, "dialog shown")
local body, title, button = DialogPanel.Content()
eq(body .. "|" .. title .. "|" .. button, "Short body|Notice|Go", "dialog texts")
DialogPanel.PressConfirm()
eq(pressed.ok, 1, "onOK ran once")
eq(pressed.close, nil, "onClose did not run")
eq(GameGlobleExtansion.HasDialog(), false, "the dialog closed itself")

-- The form without a close button reads "OK"; one that does not close itself stays.
GameGlobleExtansion.ShowDialog("", "No title here", function() end)
body, title, button = DialogPanel.Content()
eq(title .. "|" .. button, "|OK", "no title, default button")
GameGlobleExtansion.ShowDialogNotClose("Stay", "Until told", "Fine", nil, function() pressed.stay = true end)
DialogPanel.PressClose()
eq(pressed.stay, true, "close ran")
eq(GameGlobleExtansion.HasDialog(), true, "a dialog that does not close itself stays")

-- The lost-connection dialog runs nothing of the dialog before it, and closes on Reconnect.
GameGlobleExtansion.ShowDialogNotClose("Old", "Old body", "Old", function() pressed.old = true end,
  function() pressed.old = true end)
GameGlobleExtansion.LostConnect()
body, title, button = DialogPanel.Content()
eq(title .. "|" .. button, "Lost connection|Reconnect", "lost-connection texts")
eq(LoadPanel.IsLoadPanelOpen(), true, "the loading bar is shown under it")
DialogPanel.PressConfirm()
eq(pressed.old, nil, "no earlier action ran on Reconnect")
eq(GameGlobleExtansion.HasDialog(), false, "Reconnect closed the dialog")
LoadPanel.CloseLoadPanel()

-- Objects from the scripts: nil is refused by name, never used.
fails(function() GameGlobleExtansion.ClearTransform(nil) end, "GameGlobleExtansion.ClearTransform: argument 1",
  "nil object refused")
local go = SceneObject.New("probe_object")
eq(GameGlobleExtansion.IsNull(go), false, "a live object")
eq(GameGlobleExtansion.IsNull(nil), true, "nil")
eq(GameGlobleExtansion.EvaluateJavaScript("not base64!"), false, "bad Base64 refused, not thrown")
eq(GameGlobleExtansion.OpenHFiveGame(101, "{broken"), false, "bad JSON refused, not thrown")

-- The round's six entry strings, read from the shipped sample.
local here = debug.getinfo(1, "S").source:sub(2):match("^(.*)/")
local file = assert(io.open(here .. "/../../../content/rounds/sample_round.json", "rb"))
local round = json.decode(file:read("*a"))
file:close()
local function startRound()
  return GameGlobleExtansion.InitGame(round.gameCfg, round.queue, round.chessboard, round.skill,
    round.memory_skill, round.room_extra_cfg)
end

local flights, brokenFlights = 0, 0
ScriptTask.Start(function()
  -- Three tips, one after another.
  GameGlobleExtansion.ShowTips("one", 0.5)
  GameGlobleExtansion.ShowTips("two", 0.5)
  GameGlobleExtansion.ShowTips("three", 0.5)
  local tip = Text.Get(SceneObject.Find("StaticUI/EffectPanel/tips/txt_tips"))
  local seen = {}
  for _ = 1, 600 do
    if seen[#seen] ~= tip.text then seen[#seen + 1] = tip.text end
    ScriptTask.NextFrame()
  end
  eq(table.concat(seen, ","), "one,two,three", "tips in order")

  -- A reward list flies and ends once; an unreadable one ends at once, also once.
  GameGlobleExtansion.PlayRewardListFlyEffect('{"1": 3, "21": 2}', nil, nil, function() flights = flights + 1 end)
  GameGlobleExtansion.PlayRewardListFlyEffect('{"1": ', nil, nil, function() brokenFlights = brokenFlights + 1 end)
  eq(brokenFlights, 1, "unreadable list ended at once")
  ScriptTask.Wait(3)
  eq(flights, 0, "the first list's function was replaced by the second's")
  eq(brokenFlights, 1, "and is called once, also when the first list ends")
  GameGlobleExtansion.PlayRewardListFlyEffect('{"2": 50, "22": 1}', nil, nil, function() flights = flights + 1 end)
  ScriptTask.Wait(3)
  eq(flights, 1, "a reward list ends once")

  -- A round through the façade: started, refused while it runs, ended, then a new one.
  local ok, why = startRound()
  eq(ok, true, "the round starts: " .. tostring(why))
  ok, why = startRound()
  eq(ok, false, "a second round waits for the first")
  eq(type(why), "string", "with its reason")
  GameGlobleExtansion.GameEndNow()
  ScriptTask.Wait(13)
  ok, why = GameGlobleExtansion.InitGame("{", round.queue, round.chessboard, round.skill, round.memory_skill, "")
  eq(ok, false, "a broken configuration is refused")
  eq(type(why) == "string" and why ~= "", true, "with its reason")
  eq(startRound(), true, "after the end a new round starts")
  check.finish()
end)
