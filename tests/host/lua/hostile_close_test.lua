-- LuaManager:Close() from a timer callback: the callback runs to its end in a state that is
-- still whole, the client calls nothing more into it, and it is freed once the callback returned.
local checks = require("check")
local check = checks.ok

Probe = { calls = 0 }
function Probe.Count() Probe.calls = Probe.calls + 1 return Probe.calls end
check(Util.CallFunction("Probe", "Count") == 1, "calls reach the scripts before the close")

local gameMain = SceneObject.Find("GameMain")
local timerManager
for i = 0, gameMain.componentCount - 1 do
  local c = gameMain:GetComponentAt(i)
  if tostring(c):find("^TimerManager") then timerManager = c end
end
assert(timerManager, "no TimerManager on GameMain")

local closer = {}
function closer:TimerUpdate()
  LuaManager.instance:Close()
  -- The state is still whole under this frame: allocate, collect, call bindings.
  local t = {}
  for i = 1, 20000 do t[i] = { i, tostring(i) } end
  collectgarbage()
  check(#t == 20000 and t[20000][2] == "20000", "the closing state still works")
  check(Util.Md5("abc") == "900150983cd24fb0d6963f7d28e17f72", "bindings still work")
  -- The client calls nothing more into a closed state.
  check(Util.CallFunction("Probe", "Count") == nil, "a call after the close finds nothing")
  check(Probe.calls == 1, "the closed state ran no call")
  local started, err = pcall(ScriptTask.Start, function() ScriptTask.NextFrame() end)
  check(not started and tostring(err):find("no script tasks", 1, true), "a closed state starts no task: " .. tostring(err))
  checks.finish()
end
timerManager:AddTimerEvent(TimerInfo.New("Closer", closer))
