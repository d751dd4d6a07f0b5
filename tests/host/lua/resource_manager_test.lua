-- The bundle loader as the scripts call it, over the client's own shipped bundles.
local res = LuaHelper.GetResManager()
assert(res, "no ResourceManager")
local got = nil
local deps = 0
res:LoadDependencies({}, function() deps = deps + 1 end)
assert(deps == 1, "an empty dependency list calls back at once")
res:LoadDependencies({"lua"}, function() deps = deps + 1 end)
res:LoadPrefab("lua", {"Main.lua", "no_such_prefab"}, function(assets) got = assets end)
ScriptTask.Start(function()
  -- The probe's frames take no real time, but bundles are read on a thread of their own.
  for _ = 1, 2000 do
    if got and deps == 2 then break end
    local t = os.clock()
    while os.clock() - t < 0.001 do end
    ScriptTask.Wait(0.01)
  end
  assert(deps == 2, "dependencies loaded: " .. deps)
  assert(got, "no prefab callback")
  assert(got[2] == false, "a missing asset is false")
  res:UnloadAssetBundle("lua", true)
  os.exit(0)
end)
