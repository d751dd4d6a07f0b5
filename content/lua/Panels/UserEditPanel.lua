UserEditPanel = Define.NewPanel("UserEditPanel")

function UserEditPanel.PickerImageFinish(picture, base64)
  UserEditPanel.picture = picture
  UserEditPanel.pictureBytes = GameTool.Base64Decode(base64)
end

return UserEditPanel
