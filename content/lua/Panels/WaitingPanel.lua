WaitingPanel = Define.NewPanel("WaitingPanel")

function WaitingPanel.OpenUI()
  WaitingPanel.Show()
end

return WaitingPanel
