-- The probe ends with 4 when the script closes its own state without calling os.exit.
LuaManager.instance:Close()
local t = {}
for i = 1, 10000 do t[i] = { i } end
collectgarbage()
