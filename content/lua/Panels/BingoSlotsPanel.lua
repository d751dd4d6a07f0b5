BingoSlotsPanel = Define.NewPanel("BingoSlotsPanel")

function BingoSlotsPanel.ShowBingoSlotsRewardUI(score)
  BingoSlotsPanel.reward = score
  BingoSlotsPanel.Show()
end

function BingoSlotsPanel.ShowBingoSlotsRankUI(rankJson)
  BingoSlotsPanel.rank = json.decode(rankJson)
  BingoSlotsPanel.Show()
end

return BingoSlotsPanel
