-- The pause panel: shows the time left in the round and counts it down while open.
PausePanel = Define.NewPanel("PausePanel")

function PausePanel.OpenUI(secondsLeft)
  PausePanel.secondsLeft = math.max(0, math.floor(secondsLeft))
  PausePanel.Show()
  PausePanel.Refresh()
  if PausePanel.task then ScriptTask.Stop(PausePanel.task) end
  PausePanel.task = ScriptTask.Start(function()
    while PausePanel.IsOpen() and PausePanel.secondsLeft > 0 do
      ScriptTask.WaitUnscaled(1)
      PausePanel.secondsLeft = PausePanel.secondsLeft - 1
      PausePanel.Refresh()
    end
  end)
end

function PausePanel.Refresh()
  PausePanel.text = QString.Format(LuaLanguageManager.GetString("pause_time_left"),
    QString.TimeFormat_MS(PausePanel.secondsLeft))
end

return PausePanel
