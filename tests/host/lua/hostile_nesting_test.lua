-- Calls that come back into the scripts through the client (Util.CallFunction, a click handler
-- pressing its own button, LuaHelper.OnJsonCallFunc, a task starting itself) nest only so deep:
-- past the bound the call raises a Lua error instead of overflowing the C stack.
local checks = require("check")
local check = checks.ok
local function refused(err) return tostring(err):find("too many nested calls", 1, true) ~= nil end

-- Each case recurses through one binding; the deepest level catches the refusal.
local function recurse(start)
  local deepest, refusal = 0, nil
  local function level(n, again)
    deepest = n
    local ok, err = pcall(again, n + 1)
    if not ok then refusal = err end
  end
  start(level)
  return deepest, refusal
end

Loop = {}
local cases = {
  ["Util.CallFunction"] = function(level)
    function Loop.Again(n) level(n, function(m) Util.CallFunction("Loop", "Again", m) end) end
    Loop.Again(1)
  end,
  ["LuaHelper.OnJsonCallFunc"] = function(level)
    local function again(n) LuaHelper.OnJsonCallFunc(tostring(n), function(text) level(tonumber(text), again) end) end
    again(1)
  end,
  ["ScriptTask.Start"] = function(level)
    local function again(n) ScriptTask.Start(function(m) level(m, again) end, n) end
    again(1)
  end,
  ["Button.Press"] = function(level)
    local description = assert(ScreenDescription.FromText("nesting", [[{"format": "bingo-screen", "version": 1,
      "root": {"name": "NestingPanel", "components": {"Canvas": {}},
               "children": [{"name": "btn", "components": {"Image": {}, "Button": {}}}]}}]]))
    local button = Button.Get(description:Instantiate():Find("btn"))
    local n = 0
    button:AddOnClick(function()
      n = n + 1
      level(n, function() button:Press() end)
    end)
    button:Press()
  end,
}
for name, start in pairs(cases) do
  local deepest, refusal = recurse(start)
  check(refused(refusal), name .. ": refused with a Lua error, got " .. tostring(refusal))
  check(deepest > 100, name .. ": nested " .. deepest .. " deep before the refusal")
end

-- Once the calls have unwound, the full depth is there again.
local deepest, refusal = recurse(cases["Util.CallFunction"])
check(refused(refusal) and deepest > 100, "a second recursion nests as deep: " .. deepest)

-- Plain Lua recursion is the runtime's own "stack overflow".
local function forever(n) return 1 + forever(n + 1) end
local ok, err = pcall(forever, 1)
check(not ok and tostring(err):find("stack overflow", 1, true), "plain recursion: " .. tostring(err))

checks.finish()
