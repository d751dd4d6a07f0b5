-- The score panel: shows the result record of a finished round.
ScorePanel = Define.NewPanel("ScorePanel")

function ScorePanel.OpenUI(resultJson)
  local result = json.decode(resultJson)
  if type(result) ~= "table" then
    Util.LogError("ScorePanel: the result is not JSON")
    return
  end
  local go = ScorePanel.Show()
  local score = type(result.score) == "table" and result.score or {}
  local total = tonumber(score.total) or 0
  ScorePanel.total = total
  ScorePanel.text = QString.Format(LuaLanguageManager.GetString("score_total"), NumberTool.IntToString(total))
  go.name = "ScorePanel"
  Game.AddFinishedRound()
end

return ScorePanel
