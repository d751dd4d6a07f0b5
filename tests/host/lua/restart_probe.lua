-- The probe ends with 4 when the start-up restarts the scripts under the probe's script: here a
-- new hot-update check ends in a fresh script state.
local gameMain = SceneObject.Find("GameMain")
for i = 0, gameMain.componentCount - 1 do
  local c = gameMain:GetComponentAt(i)
  if tostring(c):find("^GameManager") then c:CheckExtractResource() end
end
