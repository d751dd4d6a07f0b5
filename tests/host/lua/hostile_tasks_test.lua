-- Script tasks started where the client does not expect them: from a finalizer (during a
-- collection and at the state's close), and a task whose coroutine the script resumes itself.
local checks = require("check")
local check = checks.ok

-- A finalizer starts a task that waits across frames.
local finalizerTask = { started = false, resumed = 0 }
do
  local proxy = newproxy(true)
  getmetatable(proxy).__gc = function()
    finalizerTask.id = ScriptTask.Start(function()
      finalizerTask.started = true
      for _ = 1, 3 do
        ScriptTask.NextFrame()
        finalizerTask.resumed = finalizerTask.resumed + 1
      end
      ScriptTask.Wait(0.1)
      finalizerTask.done = true
    end)
  end
end
collectgarbage()
collectgarbage()
check(finalizerTask.started, "the finalizer's task ran up to its first wait")

-- Kept alive until the state closes: its finalizer starts a task then (none is started).
_G.keepUntilClose = newproxy(true)
getmetatable(_G.keepUntilClose).__gc = function()
  ScriptTask.Start(function() ScriptTask.NextFrame() end)
end

-- A task whose coroutine the script resumes to its end itself.
local own = {}
own.id = ScriptTask.Start(function()
  own.co = coroutine.running()
  ScriptTask.Wait(5)
  own.after = true
end)
check(coroutine.status(own.co) == "suspended", "the task waits")
check(coroutine.resume(own.co) == true and own.after, "the script resumed the task to its end")
check(coroutine.status(own.co) == "dead", "its coroutine is dead")
check(not ScriptTask.Running(own.id), "a task whose coroutine ended is not running")

-- A task that resumes itself from inside gets the runtime's error.
local selfResume = {}
ScriptTask.Start(function()
  local ok, err = coroutine.resume(coroutine.running())
  selfResume.ok, selfResume.err = ok, err
end)
check(selfResume.ok == false and tostring(selfResume.err):find("cannot resume", 1, true), "resuming a running task: " .. tostring(selfResume.err))

ScriptTask.Start(function()
  for _ = 1, 20 do ScriptTask.NextFrame() end
  check(finalizerTask.resumed == 3 and finalizerTask.done, "the finalizer's task was resumed to its end")
  checks.finish()
end)
