-- Script tasks across frames, the one-second timer and delayed script calls.
local check = require("check")
local eq = check.eq

local startFrame = Time.frameCount
local log = {}

-- Timer: joins with a table; stop keeps its tick, resume does not restart it.
local timers = LuaHelper.GetType("TimerManager")
local counter = { runs = 0 }
function counter:TimerUpdate() self.runs = self.runs + 1 end
local info = TimerInfo.New("Counter", counter)

-- The timer manager is a registered manager; reach it through GameMain's components.
local gameMain = SceneObject.Find("GameMain")
local timerManager
for i = 0, gameMain.componentCount - 1 do
  local c = gameMain:GetComponentAt(i)
  if tostring(c):find("^TimerManager") then timerManager = c end
end
assert(timerManager, "no TimerManager on GameMain")
timerManager:AddTimerEvent(info)

local delayed = false
GameTool.DelayActionForLua(function() delayed = true end, 0.5)

local waitedUntil = false
local stopped = ScriptTask.Start(function()
  ScriptTask.Wait(100)
  log.stoppedTaskRan = true
end)

ScriptTask.Start(function(tag)
  eq(tag, "hello", "task argument")
  table.insert(log, "start")
  ScriptTask.NextFrame()
  eq(Time.frameCount, startFrame + 1, "resumed in the next frame")
  eq(timerManager.Interval, 1, "TimerManager.Interval once its first frame has run")
  ScriptTask.Wait(1)
  local afterWait = Time.frameCount - startFrame
  assert(afterWait >= 60 and afterWait <= 62, "one second of frames: " .. afterWait)
  eq(delayed, true, "DelayActionForLua fired after half a second")
  ScriptTask.Stop(stopped)
  eq(ScriptTask.Running(stopped), false, "stopped task")
  ScriptTask.WaitUntil(function() return counter.runs >= 3 end)
  eq(counter.runs, 3, "timer ran at 0, 1 and 2 seconds")
  timerManager:StopTimerEvent(info)
  timerManager:ResumeTimerEvent(info)
  local tick = info.tick
  ScriptTask.Wait(2.5)
  eq(info.tick, tick, "a stopped entry keeps its tick after resume")
  Time.timeScale = 0
  local frame = Time.frameCount
  ScriptTask.WaitUnscaled(0.25)
  assert(Time.frameCount - frame >= 15, "unscaled wait runs while time is frozen")
  Time.timeScale = 1
  eq(log.stoppedTaskRan, nil, "a stopped task never resumes")
  -- A failing task ends alone; the probe counts it as a script error, so it is not made here.
  check.finish()
end, "hello")
eq(log[1], "start", "a task runs at once up to its first wait")
