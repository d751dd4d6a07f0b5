-- Precompiled chunks are refused by every way in (load, loadstring, the reader form, an explicit
-- mode), ffi is not there, and io and os stay.
local checks = require("check")
local check = checks.ok

local dumped = string.dump(function() return 42 end)
local function refusedBinary(f, err)
  return f == nil and tostring(err):find("wrong mode", 1, true) ~= nil
end
check(refusedBinary(loadstring(dumped)), "loadstring of bytecode")
check(refusedBinary(load(dumped)), "load of bytecode")
check(refusedBinary(load(dumped, "chunk", "b")), "load of bytecode in mode b")
check(refusedBinary(load(dumped, "chunk", "bt")), "load of bytecode in mode bt")
local sent = false
check(refusedBinary(load(function()
  if sent then return nil end
  sent = true
  return dumped
end)), "load of bytecode through a reader")

-- Text still loads, with its name, and load's environment argument works.
local f, err = loadstring("return 1 + 1", "=sum")
check(f and f() == 2, "loadstring of text: " .. tostring(err))
local g = load("return x", "=env", "t", { x = 7 })
check(g and g() == 7, "load with an environment")
local bad, badErr = loadstring("return +", "=broken")
check(bad == nil and tostring(badErr):find("broken", 1, true), "a syntax error names the chunk: " .. tostring(badErr))

-- No ffi; io and os are there.
local ok = pcall(require, "ffi")
check(not ok and package.preload.ffi == nil and package.loaded.ffi == nil, "no ffi")
check(type(io.open) == "function" and type(os.time) == "function", "io and os stay")

checks.finish()
