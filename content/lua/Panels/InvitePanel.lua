InvitePanel = Define.NewPanel("InvitePanel")

function InvitePanel.RefreshInviteData(data)
  InvitePanel.data = json.decode(data)
end

return InvitePanel
