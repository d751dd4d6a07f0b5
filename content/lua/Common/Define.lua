-- Keys and constants the scripts share.
local Define = {}

Define.PrefGameEndCount = "int_lua_game_end_count"
Define.PrefAbGroups = "str_lua_ab_groups"
Define.PrefLanguage = "str_lua_language"

-- Makes a panel module: a table whose object is created on OpenUI and destroyed on CloseUI.
function Define.NewPanel(name)
  local panel = { name = name, go = nil }

  function panel.Show()
    if panel.go == nil or not pcall(function() return panel.go.name end) then
      local host = SceneObject.Find("GameMain")
      panel.go = SceneObject.New(name, host)
    end
    panel.go:SetActive(true)
    return panel.go
  end

  function panel.CloseUI()
    if panel.go ~= nil and pcall(function() return panel.go.name end) then
      SceneObject.Destroy(panel.go)
    end
    panel.go = nil
  end

  function panel.IsOpen()
    return panel.go ~= nil and pcall(function() return panel.go.activeSelf end) and panel.go.activeSelf
  end

  return panel
end

return Define
