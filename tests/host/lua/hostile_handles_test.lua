-- Object handles are known by their metatables, which scripts can neither read nor change: a
-- userdata of the script's own never passes as a handle, and no script can run a handle's
-- finalizer itself.
local checks = require("check")
local check = checks.ok
local fails = checks.fails

-- A foreign userdata whose metatable claims to be a handle's.
local fileMeta = getmetatable(io.stdout)
fileMeta.__bingo_handle = true
local gameMain = SceneObject.Find("GameMain")
fails(function() return gameMain:GetComponentAt(0) == nil or Util.Child(io.stdout, "x") end,
      "Util.Child: argument 1 (go): SceneObject expected, got userdata", "a file is no scene object")
fails(function() return Text.Get(io.stdout) end, "SceneObject expected, got userdata", "a file passed as an object")
local proxy = newproxy(true)
getmetatable(proxy).__index = function() return true end
fails(function() return Util.Child(proxy, "x") end, "SceneObject expected, got userdata", "a proxy passed as an object")
fileMeta.__bingo_handle = nil

-- Locked metatables: reading gives the class name, and the finalizer is out of reach.
check(getmetatable(gameMain) == "SceneObject", "a handle's metatable reads as its class name: " .. tostring(getmetatable(gameMain)))
check(type(getmetatable(gameMain)) ~= "table", "the metatable itself stays hidden")
fails(function() return gameMain.__gc(gameMain) end, "", "no __gc through the handle")
check(debug.getmetatable == nil and debug.setmetatable == nil and debug.getregistry == nil,
      "debug cannot reach metatables or the registry")
check(debug.getupvalue == nil and debug.setupvalue == nil and debug.upvaluejoin == nil,
      "debug cannot reach the bindings' upvalues")
check(type(debug.traceback) == "function" and type(debug.getinfo) == "function", "the rest of debug stays")

-- Handles still behave: same object same handle, names, class checks, finalizers at collection.
check(SceneObject.Find("GameMain") == gameMain, "the same handle for the same object")
check(tostring(gameMain) == "SceneObject: GameMain", "tostring: " .. tostring(gameMain))
fails(function() return Button.Get(gameMain):Press() end, "", "a method on nil")
local component = gameMain:GetComponentAt(0)
fails(function() return gameMain.GetComponentAt(component, 0) end, "SceneObject expected, got", "a component is no scene object")
for _ = 1, 3 do
  local made = {}
  for i = 1, 200 do made[i] = TimerInfo.New("Garbage" .. i, { TimerUpdate = function() end }) end
  made = nil
  collectgarbage()
end
check(SceneObject.Find("GameMain").name == "GameMain", "handles work after their garbage was collected")

checks.finish()
