NewsPanel = Define.NewPanel("NewsPanel")

function NewsPanel.OpenUI(params)
  NewsPanel.params = json.decode(params)
  NewsPanel.Show()
end

return NewsPanel
