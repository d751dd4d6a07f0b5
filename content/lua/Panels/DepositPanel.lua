DepositPanel = Define.NewPanel("DepositPanel")

function DepositPanel.OpenDepositUIByChargeID(chargeId)
  DepositPanel.chargeId = chargeId
  DepositPanel.Show()
end

return DepositPanel
