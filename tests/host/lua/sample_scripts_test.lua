-- The shipped scripts answer the calls the compiled client makes.
local failures = 0
local function eq(actual, expected, what)
  if actual ~= expected then
    failures = failures + 1
    io.stderr:write(string.format("FAIL %s: expected %s, got %s\n", what, tostring(expected), tostring(actual)))
  end
end

eq(Game.started, true, "Game.OnInitOK ran at start-up")
eq(Game.PlayerGameEndCount(), "0", "no finished rounds yet")
eq(LuaLanguageManager.GetString("dialog_title_timesup"), "Time's up", "language text")
eq(LuaLanguageManager.GetString("no_such_id"), nil, "unknown language id")

LuaABManager.SetGroups('{"bot_1014":"B","auto_bingo":"A","ignore_used_number":"B"}')
eq(LuaABManager.IsBCGroup("bot_1014"), true, "B group")
eq(LuaABManager.IsBCGroup("auto_bingo"), false, "A group")
eq(LuaABManager.IsBCGroup("unknown"), false, "no group")
eq(LuaABManager.IsGroup("auto_bingo", "A"), true, "IsGroup")
eq(Game.IsIgnoreUsedNumber(), true, "IsIgnoreUsedNumber follows its test")
LuaABManager.SetGroups("not json")
eq(LuaABManager.IsBCGroup("bot_1014"), false, "damaged groups read as none")

ScorePanel.OpenUI('{"score":{"total":40492}}')
eq(ScorePanel.total, 40492, "score panel total")
eq(ScorePanel.text, "Total 40,492", "score panel text")
eq(ScorePanel.IsOpen(), true, "score panel open")
eq(Game.PlayerGameEndCount(), "1", "a finished round counted")
ScorePanel.OpenUI("{broken")
ScorePanel.CloseUI()
eq(ScorePanel.IsOpen(), false, "score panel closed")

PausePanel.OpenUI(65)
eq(PausePanel.text, "Time left 01:05", "pause panel text")
ScriptTask.Start(function()
  ScriptTask.WaitUnscaled(2.05)
  eq(PausePanel.secondsLeft, 63, "the pause panel counts down")
  eq(PausePanel.text, "Time left 01:03", "pause panel text after two seconds")
  PausePanel.CloseUI()
  eq(LuaRedPointManager.GetRedPointNumber("menu/faq"), "0", "no red points")
  LuaRedPointManager.SetMenuFaqBtnCount("4")
  eq(LuaRedPointManager.GetRedPointNumber("menu/faq"), "4", "red points set")
  eq(Game.GetSupportChatParams(""), "", "no support chat")
  os.exit(failures == 0 and 0 or 1)
end)
