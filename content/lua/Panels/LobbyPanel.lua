LobbyPanel = Define.NewPanel("LobbyPanel")
LobbyPanel.changes = 0

-- The player's organic verdict changed: rebuild the lobby's tabs.
function LobbyPanel.ChangeToPanel()
  LobbyPanel.changes = LobbyPanel.changes + 1
end

return LobbyPanel
