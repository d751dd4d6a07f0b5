-- A script that allocates without end is stopped with the runtime's "not enough memory" error at
-- the state's memory cap (512 MiB); once the garbage is collected the state works on.
local checks = require("check")
local check = checks.ok

local held = 0
local ok, err = pcall(function()
  local chunks = {}
  for i = 1, 100000 do
    chunks[i] = string.rep("x", 2 ^ 20 - 64) .. i
    held = i
  end
end)
check(not ok and tostring(err):find("not enough memory", 1, true), "refused: " .. tostring(err))
check(held > 400 and held < 512, "stopped near the cap after " .. held .. " MiB")
collectgarbage()
check(collectgarbage("count") < 64 * 1024, "the garbage is collected: " .. collectgarbage("count") .. " KiB")
local after = {}
for i = 1, 1000 do after[i] = string.rep("y", 1024) end
check(#after == 1000, "the state allocates again")

checks.finish()
