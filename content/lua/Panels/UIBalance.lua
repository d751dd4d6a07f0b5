-- Text widgets that show the player's balances.
UIBalance = { moneyBonusTexts = {}, chipsTexts = {} }

function UIBalance.AddMoneyBonusText(text)
  table.insert(UIBalance.moneyBonusTexts, text)
end

function UIBalance.AddChipsText(text)
  table.insert(UIBalance.chipsTexts, text)
end

return UIBalance
