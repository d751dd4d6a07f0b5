HowToPlayPanel = Define.NewPanel("HowToPlayPanel")

function HowToPlayPanel.OpenUIInGame(secondsLeft)
  HowToPlayPanel.secondsLeft = secondsLeft
  HowToPlayPanel.Show()
end

return HowToPlayPanel
