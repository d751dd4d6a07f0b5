-- A/B test groups, as the server assigned them (a JSON object of test name -> group letter).
LuaABManager = {}

local function groups()
  local stored = Preferences.GetString(Define.PrefAbGroups, "{}")
  local decoded = json.decode(stored)
  if type(decoded) ~= "table" then return {} end
  return decoded
end

function LuaABManager.SetGroups(jsonText)
  Preferences.SetString(Define.PrefAbGroups, jsonText)
end

-- In group B or C of the test named by key.
function LuaABManager.IsBCGroup(key)
  local g = groups()[key]
  return g == "B" or g == "C"
end

function LuaABManager.IsGroup(testName, letter)
  return groups()[testName] == letter
end

return LuaABManager
