-- require, loadfile and dofile from inside a coroutine and a script task read the script bundle
-- as they do on the main thread.
local checks = require("check")
local check = checks.ok

local function loadAll(tag)
  package.loaded["Logic.LuaRedPointManager"] = nil
  local module = require("Logic.LuaRedPointManager")
  check(module ~= nil and module == package.loaded["Logic.LuaRedPointManager"], tag .. ": require")
  local chunk, err = loadfile("Logic/LuaRedPointManager")
  check(type(chunk) == "function", tag .. ": loadfile: " .. tostring(err))
  local missing, missingErr = loadfile("Logic/NoSuchFile")
  check(missing == nil and tostring(missingErr):find("NoSuchFile", 1, true), tag .. ": loadfile of a missing file")
  local ran, result = pcall(dofile, "Logic/LuaRedPointManager")
  check(ran and result ~= nil, tag .. ": dofile: " .. tostring(result))
  local ok, requireErr = pcall(require, "Logic.NoSuchModule")
  check(not ok and tostring(requireErr):find("NoSuchModule", 1, true), tag .. ": require of a missing module")
end

loadAll("main thread")
local co = coroutine.create(function() loadAll("coroutine") end)
local ok, err = coroutine.resume(co)
check(ok, "the coroutine ran: " .. tostring(err))

ScriptTask.Start(function()
  ScriptTask.NextFrame()
  loadAll("script task")
  checks.finish()
end)
